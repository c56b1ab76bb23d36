/*
 * Decodes the header, INDEXes and Top DICT of a CFF font program into tables that name glyphs and
 * character codes. The CffInfo constructor does all the parsing: it walks the INDEXes in file
 * order, takes offsets from the Top DICT, then fills the charset and, for name-keyed fonts, the
 * encoding. The encoding step calls glyphName, which reads charset_ and strings_, so both must be
 * filled before it. valid_ turns true once the CharStrings INDEX is readable, so a damaged charset
 * or encoding leaves gaps and does not make the font invalid.
 */
#include "font/cff.h"

#include <sstream>

#include "font/byte_reader.h"
#include "font/expert_sets.h"
#include "font/glyph_data.h"

namespace pdf {

namespace {

constexpr uint32_t kStandardStrings = 391;
// Predefined charset 0 is SIDs 1..228; its names are the standard strings of those SIDs.
constexpr uint32_t kCharset0LastSid = 228;
// Entries of one INDEX we accept; real fonts have < 65536 glyphs and a few thousand strings.
constexpr uint32_t kMaxIndexCount = 65536;
// Operands on the DICT stack before an operator (the format allows 48).
constexpr std::size_t kMaxOperands = 48;

// SIDs 1..228: the standard-encoded glyphs in code order, then the ISO Latin-1 extras.
const char kStdStrings[] =
    ".notdef space exclam quotedbl numbersign dollar percent ampersand quoteright parenleft parenright "
    "asterisk plus comma hyphen period slash zero one two three four five six seven eight nine colon "
    "semicolon less equal greater question at A B C D E F G H I J K L M N O P Q R S T U V W X Y Z "
    "bracketleft backslash bracketright asciicircum underscore quoteleft a b c d e f g h i j k l m n o p q "
    "r s t u v w x y z braceleft bar braceright asciitilde exclamdown cent sterling fraction yen florin "
    "section currency quotesingle quotedblleft guillemotleft guilsinglleft guilsinglright fi fl endash "
    "dagger daggerdbl periodcentered paragraph bullet quotesinglbase quotedblbase quotedblright "
    "guillemotright ellipsis perthousand questiondown grave acute circumflex tilde macron breve dotaccent "
    "dieresis ring cedilla hungarumlaut ogonek caron emdash AE ordfeminine Lslash Oslash OE ordmasculine "
    "ae dotlessi lslash oslash oe germandbls onesuperior logicalnot mu trademark Eth onehalf plusminus "
    "Thorn onequarter divide brokenbar degree thorn threequarters twosuperior registered minus eth "
    "multiply threesuperior copyright Aacute Acircumflex Adieresis Agrave Aring Atilde Ccedilla Eacute "
    "Ecircumflex Edieresis Egrave Iacute Icircumflex Idieresis Igrave Ntilde Oacute Ocircumflex "
    "Odieresis Ograve Otilde Scaron Uacute Ucircumflex Udieresis Ugrave Yacute Ydieresis Zcaron aacute "
    "acircumflex adieresis agrave aring atilde ccedilla eacute ecircumflex edieresis egrave iacute "
    "icircumflex idieresis igrave ntilde oacute ocircumflex odieresis ograve otilde scaron uacute "
    "ucircumflex udieresis ugrave yacute ydieresis zcaron";
// SIDs 379..390.
const char kTailStrings[] = "001.000 001.001 001.002 001.003 Black Bold Book Light Medium Regular Roman Semibold";

// A word's position in the result is its SID relative to the list's first one, so the order of the
// words in the literals matters: ".notdef" is 0, "space" is 1.
std::vector<std::string> split(const char* s) {
    std::vector<std::string> v;
    std::istringstream in(s);
    std::string w;
    while (in >> w) v.push_back(w);
    return v;
}

// Item i spans offsets[i] up to offsets[i + 1], hence the extra entry. An empty INDEX leaves
// offsets empty.
struct Index {
    uint32_t count = 0;
    std::size_t dataStart = 0, end = 0;
    std::vector<std::size_t> offsets;   // absolute, count + 1 entries
};

// Reads an INDEX at `at`; returns false on damage. `end` is where the next structure starts.
bool readIndex(ByteReader& r, std::size_t at, Index& idx) {
    idx.count = r.u16(at);
    if (!r.ok()) return false;
    // An empty INDEX is only its two-byte count, with no offset size or offset array after it.
    if (idx.count == 0) { idx.end = at + 2; return true; }
    if (idx.count > kMaxIndexCount) return false;
    uint32_t offSize = r.u8(at + 2);
    if (offSize < 1 || offSize > 4) return false;
    std::size_t offArray = at + 3;
    // Stored offsets count from the byte before the data, so the first one is 1. With at = 10,
    // count = 2 and offSize = 1, the offsets fill bytes 13 to 15, dataStart is 15 and offset 1
    // lands on byte 16.
    idx.dataStart = offArray + (std::size_t(idx.count) + 1) * offSize - 1;
    idx.offsets.resize(idx.count + 1);
    for (uint32_t i = 0; i <= idx.count; ++i) {
        uint32_t o = r.uN(offArray + i * offSize, static_cast<int>(offSize));
        idx.offsets[i] = idx.dataStart + o;
        // Offsets must lie inside the data and never decrease, or the length subtraction in
        // indexItem would wrap around.
        if (!r.ok() || !r.has(idx.offsets[i], 0) || (i && idx.offsets[i] < idx.offsets[i - 1])) return false;
    }
    idx.end = idx.offsets[idx.count];
    return true;
}

std::string indexItem(ByteReader& r, const Index& idx, uint32_t i) {
    if (i >= idx.count) return {};
    return std::string(reinterpret_cast<const char*>(r.ptr(idx.offsets[i])), idx.offsets[i + 1] - idx.offsets[i]);
}

struct TopDict {
    uint32_t charset = 0, encoding = 0, charStrings = 0;
    bool ros = false;
};

// Operands collect in ops until an operator byte (0 to 21) arrives; it uses the last operand and
// empties the stack. Operators that are absent keep the defaults of TopDict.
TopDict readTopDict(const std::string& d) {
    TopDict t;
    ByteReader r(d);
    std::vector<double> ops;
    std::size_t i = 0;
    while (i < d.size()) {
        uint32_t b = r.u8(i);
        if (b <= 21) {
            uint32_t op = b;
            // Byte 12 announces a two-byte operator, folded into one number: 12 30 becomes 1230,
            // which marks a CID-keyed font.
            if (b == 12) { op = 1200 + r.u8(i + 1); ++i; }
            ++i;
            // An operator without operands reads as 0, and so does a negative one, because
            // converting a negative double to an unsigned type is undefined.
            auto arg = [&]() { return ops.empty() ? 0u : static_cast<uint32_t>(ops.back() < 0 ? 0 : ops.back()); };
            if (op == 15) t.charset = arg();
            else if (op == 16) t.encoding = arg();
            else if (op == 17) t.charStrings = arg();
            else if (op == 1230) t.ros = true;
            ops.clear();
            continue;
        }
        // The first byte selects the operand's form and size, and i must advance by exactly that
        // size to stay on token starts. Byte 139 alone is 0, 247 0 is 108 and 251 0 is -108.
        double v = 0;
        if (b == 28) { v = r.s16(i + 1); i += 3; }
        else if (b == 29) { v = static_cast<int32_t>(r.u32(i + 1)); i += 5; }
        else if (b == 30) {   // real: nibbles until 0xf; the value does not matter for our operators
            ++i;
            while (i < d.size()) { uint32_t n = r.u8(i++); if ((n & 0x0F) == 0x0F || (n >> 4) == 0x0F) break; }
        }
        else if (b >= 32 && b <= 246) { v = int(b) - 139; ++i; }
        else if (b >= 247 && b <= 250) { v = (int(b) - 247) * 256 + int(r.u8(i + 1)) + 108; i += 2; }
        else if (b >= 251 && b <= 254) { v = -(int(b) - 251) * 256 - int(r.u8(i + 1)) - 108; i += 2; }
        else { ++i; continue; }   // reserved byte
        if (ops.size() < kMaxOperands) ops.push_back(v);
    }
    return t;
}

}  // namespace

// The lists are split once, on the first call, and live until the program ends, so the returned
// pointers stay valid. SIDs beyond the first list go to the expert strings, then to the tail.
const char* cffStandardString(uint32_t sid) {
    static const std::vector<std::string> head = split(kStdStrings), tail = split(kTailStrings);
    if (sid < head.size()) return head[sid].c_str();
    if (const char* expert = cffExpertString(sid)) return expert;
    if (sid >= 379 && sid - 379 < tail.size()) return tail[sid - 379].c_str();
    return "";
}

// The font's own strings follow the standard ones, so SID 391 is strings_[0] and SID 393 is
// strings_[2].
std::string CffInfo::sidName(uint32_t sid) const {
    if (sid < kStandardStrings) return cffStandardString(sid);
    return sid - kStandardStrings < strings_.size() ? strings_[sid - kStandardStrings] : std::string();
}

// In a CID-keyed font charset_ holds CIDs, which must not be looked up as SIDs.
std::string CffInfo::glyphName(uint32_t gid) const {
    if (cidKeyed_ || gid >= charset_.size()) return {};
    return sidName(charset_[gid]);
}

CffInfo::CffInfo(const std::string& data) {
    ByteReader r(data);
    if (data.size() < 4 || r.u8(0) != 1) return;
    Index names, top, strings;
    std::size_t at = r.u8(2);
    // Each INDEX starts where the one before it ends, so they have to be read in this order and
    // one failure stops the chain.
    if (!readIndex(r, at, names) || !readIndex(r, names.end, top) || !readIndex(r, top.end, strings) || top.count == 0) return;
    fontName_ = indexItem(r, names, 0);
    for (uint32_t i = 0; i < strings.count; ++i) strings_.push_back(indexItem(r, strings, i));
    TopDict td = readTopDict(indexItem(r, top, 0));
    cidKeyed_ = td.ros;
    Index cs;
    // The CharStrings INDEX has one item per glyph, so its count sizes the charset. On failure
    // fontName_ and strings_ stay filled while valid_ stays false.
    if (!td.charStrings || !readIndex(r, td.charStrings, cs)) return;
    uint32_t n = cs.count;
    valid_ = true;

    // charset: gid -> SID (CID for CID-keyed fonts); gid 0 is .notdef.
    charset_.assign(n, 0);
    // Charset values 0, 1 and 2 select predefined charsets; larger ones are offsets into the font
    // data.
    if (td.charset == 0 && !cidKeyed_) {
        for (uint32_t g = 1; g < n; ++g) charset_[g] = static_cast<uint16_t>(g <= kCharset0LastSid ? g : 0);
    } else if ((td.charset == 1 || td.charset == 2) && !cidKeyed_) {
        const CffCharsetTable t = td.charset == 1 ? cffExpertCharset() : cffExpertSubsetCharset();
        for (uint32_t g = 1; g < n && g < t.count; ++g) charset_[g] = t.sids[g];
    } else if (td.charset > 2) {
        std::size_t p = td.charset;
        uint32_t format = r.u8(p++);
        // Stored charsets leave out glyph 0, so filling starts at 1. Glyphs the data does not
        // reach keep 0.
        uint32_t g = 1;
        if (format == 0) {
            for (; g < n && r.has(p, 2); ++g, p += 2) charset_[g] = static_cast<uint16_t>(r.u16(p));
        } else if (format == 1 || format == 2) {
            while (g < n && r.has(p, format == 1 ? 3 : 4)) {
                // A range gives its first id and how many follow it: first = 34 and left = 25
                // cover 26 glyphs with ids 34 to 59.
                uint32_t first = r.u16(p);
                uint32_t left = format == 1 ? r.u8(p + 2) : r.u16(p + 2);
                p += format == 1 ? 3 : 4;
                for (uint32_t k = 0; k <= left && g < n; ++k, ++g) charset_[g] = static_cast<uint16_t>(first + k);
            }
        }
    } else if (cidKeyed_) {
        // A CID-keyed font without a stored charset uses glyph ids as CIDs.
        for (uint32_t g = 0; g < n; ++g) charset_[g] = static_cast<uint16_t>(g);
    }
    // CID-keyed fonts get no built-in encoding; encoding_ stays empty here and does not have 256
    // entries.
    if (cidKeyed_) return;

    encoding_.assign(256, std::string());
    if (td.encoding == 0) {
        for (int c = 0; c < 256; ++c)
            if (glyphdata::kStandardEncoding[c]) encoding_[c] = glyphdata::kStandardEncoding[c];
    } else if (td.encoding == 1) {
        const char* const* expert = cffExpertEncoding();
        for (int c = 0; c < 256; ++c)
            if (expert[c]) encoding_[c] = expert[c];
    } else if (td.encoding > 1) {
        std::size_t p = td.encoding;
        uint32_t format = r.u8(p++);
        // The low seven bits are the format, the top bit says that supplements follow.
        if ((format & 0x7F) == 0) {
            uint32_t nCodes = r.u8(p++);
            // The i-th code belongs to glyph i + 1, as .notdef has no code.
            for (uint32_t i = 0; i < nCodes && i + 1 < n && r.has(p, 1); ++i) encoding_[r.u8(p++)] = glyphName(i + 1);
        } else if ((format & 0x7F) == 1) {
            uint32_t nRanges = r.u8(p++);
            uint32_t g = 1;
            for (uint32_t i = 0; i < nRanges && r.has(p, 2); ++i, p += 2) {
                uint32_t first = r.u8(p), left = r.u8(p + 1);
                // With first = 65, left = 2 and g = 10, codes 65 to 67 go to glyphs 10 to 12. The
                // check against 256 keeps the index inside encoding_.
                for (uint32_t k = 0; k <= left && g < n && first + k < 256; ++k, ++g) encoding_[first + k] = glyphName(g);
            }
        }
        if (format & 0x80) {   // supplements: extra codes for glyphs already encoded
            uint32_t nSups = r.u8(p++);
            // A supplement holds a code and a SID, not a glyph id, so the name comes from sidName
            // directly.
            for (uint32_t i = 0; i < nSups && r.has(p, 3); ++i, p += 3) encoding_[r.u8(p)] = sidName(r.u16(p + 1));
        }
    }
}

}  // namespace pdf
