/*
 * Reads character identity out of a TrueType or OpenType program: which glyph a code selects and
 * what the glyphs are called. The constructor walks the table directory once and hands cmap and
 * post to their readers, which fill cmaps_ and names_; the lookups then only read those. Subtables
 * go through parseCmapSubtable, which leaves the pairs sorted with one entry per code, as the
 * binary search in glyph() needs. Glyph id 0 means unmapped throughout. findSfntTable is a
 * separate path that copies out one raw table.
 */
#include "font/truetype.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "font/byte_reader.h"

namespace pdf {

namespace {

// Table directories list a few dozen tables; more is damage.
constexpr uint32_t kMaxTables = 256;
// cmap headers list a handful of subtables.
constexpr uint32_t kMaxSubtables = 64;
// Mappings kept from one subtable: a full Unicode font maps < 100k codes; a hostile format 12
// group could claim 2^32.
constexpr std::size_t kMaxCmapEntries = 1u << 18;

// Glyph names of the standard Macintosh order, used by post formats 1 and 2.
const char kMacGlyphNames[] =
    ".notdef .null nonmarkingreturn space exclam quotedbl numbersign dollar percent ampersand quotesingle "
    "parenleft parenright asterisk plus comma hyphen period slash zero one two three four five six seven "
    "eight nine colon semicolon less equal greater question at A B C D E F G H I J K L M N O P Q R S T U V "
    "W X Y Z bracketleft backslash bracketright asciicircum underscore grave a b c d e f g h i j k l m n o p "
    "q r s t u v w x y z braceleft bar braceright asciitilde Adieresis Aring Ccedilla Eacute Ntilde "
    "Odieresis Udieresis aacute agrave acircumflex adieresis atilde aring ccedilla eacute egrave ecircumflex "
    "edieresis iacute igrave icircumflex idieresis ntilde oacute ograve ocircumflex odieresis otilde uacute "
    "ugrave ucircumflex udieresis dagger degree cent sterling section bullet paragraph germandbls registered "
    "copyright trademark acute dieresis notequal AE Oslash infinity plusminus lessequal greaterequal yen mu "
    "partialdiff summation product pi integral ordfeminine ordmasculine Omega ae oslash questiondown "
    "exclamdown logicalnot radical florin approxequal Delta guillemotleft guillemotright ellipsis "
    "nonbreakingspace Agrave Atilde Otilde OE oe endash emdash quotedblleft quotedblright quoteleft "
    "quoteright divide lozenge ydieresis Ydieresis fraction currency guilsinglleft guilsinglright fi fl "
    "daggerdbl periodcentered quotesinglbase quotedblbase perthousand Acircumflex Ecircumflex Aacute "
    "Edieresis Egrave Iacute Icircumflex Idieresis Igrave Oacute Ocircumflex apple Ograve Uacute "
    "Ucircumflex Ugrave dotlessi circumflex tilde macron breve dotaccent ring cedilla hungarumlaut ogonek "
    "caron Lslash lslash Scaron scaron Zcaron zcaron brokenbar Eth eth Yacute yacute Thorn thorn minus "
    "multiply onesuperior twosuperior threesuperior onehalf onequarter threequarters franc Gbreve gbreve "
    "Idotaccent Scedilla scedilla Cacute cacute Ccaron ccaron dcroat";

// Split once on first use. A name's position in the string is its index in the post table, so the
// order must not change: 0 is .notdef and 3 is space.
const std::vector<std::string>& macGlyphNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        std::istringstream in(kMacGlyphNames);
        std::string s;
        while (in >> s) v.push_back(s);
        return v;
    }();
    return names;
}

// Drops glyph 0, so a code mapped to .notdef and a code that is absent look the same to glyph().
// The cap counts the whole vector, not one segment or group.
void add(std::vector<std::pair<uint32_t, uint16_t>>& out, uint32_t code, uint32_t gid) {
    if (gid != 0 && out.size() < kMaxCmapEntries) out.emplace_back(code, static_cast<uint16_t>(gid));
}

}  // namespace

bool parseCmapSubtable(const unsigned char* data, std::size_t size, std::vector<std::pair<uint32_t, uint16_t>>& out) {
    ByteReader r(data, size);
    uint32_t format = r.u16(0);
    switch (format) {
    case 0:
        if (!r.has(6, 256)) return false;
        for (uint32_t c = 0; c < 256; ++c) add(out, c, r.u8(6 + c));
        break;
    case 4: {
        uint32_t segX2 = r.u16(6);
        uint32_t segs = segX2 / 2;
        // Four parallel arrays of segX2 bytes follow the 14-byte header, with 2 bytes of padding
        // after the end codes. For 3 segments segX2 is 6, which puts ends at 14, starts at 22,
        // deltas at 28 and offsets at 34. The offsets array is last, so the one bounds check
        // covers all four.
        std::size_t ends = 14, starts = ends + segX2 + 2, deltas = starts + segX2, offsets = deltas + segX2;
        if (!r.has(offsets, segX2)) return false;
        for (uint32_t s = 0; s < segs; ++s) {
            uint32_t end = r.u16(ends + 2 * s), start = r.u16(starts + 2 * s);
            uint32_t delta = r.u16(deltas + 2 * s), ro = r.u16(offsets + 2 * s);
            if (start > end) continue;
            // The counter is wider than 16 bits, so a segment that ends at 0xFFFF terminates
            // instead of wrapping to 0.
            for (uint32_t c = start; c <= end && out.size() < kMaxCmapEntries; ++c) {
                uint32_t gid;
                if (ro == 0) {
                    // Adding modulo 65536 lets the delta act as a negative number: code 0x41 with
                    // delta 0xFFC3 gives glyph 4.
                    gid = (c + delta) & 0xFFFF;
                } else {
                    // ro counts bytes from its own slot in the offsets array. With offsets at 34,
                    // s = 1, ro = 4 and c two past start, the glyph id sits at 34 + 2 + 4 + 4 =
                    // 44.
                    std::size_t at = offsets + 2 * s + ro + 2 * (c - start);
                    if (!r.has(at, 2)) break;
                    gid = r.u16(at);
                    // A stored 0 means no glyph and has to stay 0; adding the delta would turn it
                    // into some real glyph.
                    if (gid) gid = (gid + delta) & 0xFFFF;
                }
                add(out, c, gid);
            }
        }
        break;
    }
    case 6: {
        uint32_t first = r.u16(6), count = r.u16(8);
        // The code is first plus the index. When the data ends before count entries, those that
        // fit are kept.
        for (uint32_t i = 0; i < count && r.has(10 + 2 * i, 2); ++i) add(out, first + i, r.u16(10 + 2 * i));
        break;
    }
    case 12: {
        uint32_t groups = r.u32(12);
        for (uint32_t g = 0; g < groups && r.has(16 + 12 * std::size_t(g), 12); ++g) {
            std::size_t at = 16 + 12 * std::size_t(g);
            uint32_t start = r.u32(at), end = r.u32(at + 4), gid = r.u32(at + 8);
            if (start > end || end > 0x10FFFF) continue;
            // Glyph ids step with the codes: a group starting at 0x4E00 with gid 100 maps 0x4E02
            // to 102.
            for (uint64_t c = start; c <= end && out.size() < kMaxCmapEntries; ++c) add(out, static_cast<uint32_t>(c), gid + static_cast<uint32_t>(c - start));
        }
        break;
    }
    default:
        return false;
    }
    // Pairs sort by code, then glyph id, so for a code mapped twice the lowest glyph id survives:
    // (65, 9) and (65, 4) leave (65, 4).
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first == b.first; }), out.end());
    // Mappings already gathered are kept even if the reader has failed; an empty result passes
    // only while it is ok.
    return r.ok() || !out.empty();
}

uint16_t TrueTypeInfo::Cmap::glyph(uint32_t code) const {
    // Glyph id 0 makes the probe sort no later than the entry for this code, so lower_bound lands
    // on that entry if it exists.
    auto it = std::lower_bound(map.begin(), map.end(), std::make_pair(code, uint16_t(0)));
    return (it != map.end() && it->first == code) ? it->second : 0;
}

TrueTypeInfo::TrueTypeInfo(const std::string& data) {
    ByteReader r(data);
    std::size_t base = 0;
    if (data.size() >= 12 && std::memcmp(data.data(), "ttcf", 4) == 0) base = r.u32(12);   // first font of a collection
    uint32_t numTables = r.u16(base + 4);
    if (!r.ok() || numTables > kMaxTables) return;
    // Set once the directory header is readable; a table that later fails to parse does not clear
    // it.
    valid_ = true;
    for (uint32_t i = 0; i < numTables; ++i) {
        std::size_t rec = base + 12 + 16 * std::size_t(i);
        if (!r.has(rec, 16)) break;
        std::string tag(reinterpret_cast<const char*>(r.ptr(rec)), 4);
        uint32_t off = r.u32(rec + 8), len = r.u32(rec + 12);
        // An offset outside the data drops the table, while a length that overruns is only cut: at
        // offset 900 of 1000 bytes, 400 becomes 100. The check must come first, or the subtraction
        // could underflow.
        if (!r.has(off, 0)) continue;
        len = static_cast<uint32_t>(std::min<std::size_t>(len, data.size() - off));
        if (tag == "cmap") readCmap(data, off, len);
        else if (tag == "post") readPost(data, off, len);
        else if (tag == "maxp" && len >= 6) numGlyphs_ = r.u16(off + 4);
    }
}

void TrueTypeInfo::readCmap(const std::string& data, uint32_t off, uint32_t len) {
    ByteReader r(reinterpret_cast<const unsigned char*>(data.data()) + off, len);
    uint32_t n = std::min(r.u16(2), kMaxSubtables);
    for (uint32_t i = 0; i < n && r.has(4 + 8 * i, 8); ++i) {
        Cmap c;
        c.platform = static_cast<uint16_t>(r.u16(4 + 8 * i));
        c.encoding = static_cast<uint16_t>(r.u16(6 + 8 * i));
        uint32_t sub = r.u32(8 + 8 * i);
        if (sub >= len) continue;
        // The first subtable stored for a platform and encoding wins. One that failed to parse was
        // not stored, so a later duplicate can still take its place.
        if (cmap(c.platform, c.encoding)) continue;
        // The size passed is all that remains of the cmap table, because the subtable's own length
        // field is not consulted.
        if (parseCmapSubtable(r.ptr(sub), len - sub, c.map)) cmaps_.push_back(std::move(c));
    }
}

void TrueTypeInfo::readPost(const std::string& data, uint32_t off, uint32_t len) {
    ByteReader r(reinterpret_cast<const unsigned char*>(data.data()) + off, len);
    uint32_t version = r.u32(0);
    const auto& mac = macGlyphNames();
    if (version == 0x00010000) {
        names_ = mac;
    } else if (version == 0x00020000) {
        uint32_t n = r.u16(32);
        std::vector<std::string> extra;
        // The strings begin after 34 bytes of header and count plus n two-byte indices; n = 10
        // puts them at 54.
        std::size_t at = 34 + 2 * std::size_t(n);
        while (r.has(at, 1)) {  // Pascal strings after the index array
            uint32_t l = r.u8(at);
            if (!r.has(at + 1, l)) break;
            extra.emplace_back(reinterpret_cast<const char*>(r.ptr(at + 1)), l);
            at += 1 + l;
        }
        names_.resize(n);
        for (uint32_t g = 0; g < n && r.has(34 + 2 * g, 2); ++g) {
            // Indices within the Macintosh list name a standard glyph; the first one past it picks
            // extra[0]. An index beyond both leaves the name empty.
            uint32_t idx = r.u16(34 + 2 * g);
            if (idx < mac.size()) names_[g] = mac[idx];
            else if (idx - mac.size() < extra.size()) names_[g] = extra[idx - mac.size()];
        }
    }
}

const TrueTypeInfo::Cmap* TrueTypeInfo::cmap(uint16_t platform, uint16_t encoding) const {
    for (const Cmap& c : cmaps_)
        if (c.platform == platform && c.encoding == encoding) return &c;
    return nullptr;
}

const TrueTypeInfo::Cmap* TrueTypeInfo::unicodeCmap() const {
    // (3,10) goes first because it can hold codes above 0xFFFF, which (3,1) cannot.
    if (const Cmap* c = cmap(3, 10)) return c;
    if (const Cmap* c = cmap(3, 1)) return c;
    for (const Cmap& c : cmaps_)
        if (c.platform == 0) return &c;
    return nullptr;
}

uint16_t TrueTypeInfo::glyphByName(const std::string& name) const {
    // Starts at 1 because 0 is the answer for unknown. The scan is linear, and the lowest glyph id
    // wins when a name repeats.
    for (std::size_t g = 1; g < names_.size(); ++g)
        if (names_[g] == name) return static_cast<uint16_t>(g);
    return 0;
}

}  // namespace pdf

namespace pdf {
bool findSfntTable(const std::string& data, const char* tag, std::string& out) {
    ByteReader r(data);
    uint32_t n = r.u16(4);
    for (uint32_t i = 0; i < n && i < kMaxTables && r.has(12 + 16 * std::size_t(i), 16); ++i) {
        std::size_t rec = 12 + 16 * std::size_t(i);
        if (std::memcmp(r.ptr(rec), tag, 4) != 0) continue;
        uint32_t off = r.u32(rec + 8), len = r.u32(rec + 12);
        // A table that overruns the data counts as absent here, not shortened as in the
        // constructor, and out is left untouched.
        if (!r.has(off, len)) return false;
        out.assign(data, off, len);
        return true;
    }
    return false;
}
}  // namespace pdf
