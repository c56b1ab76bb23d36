// Embedded font programs: TrueType cmap subtables and post names, CFF charset and encoding, and
// the Type 1 clear-text encoding, from small hand-built byte arrays; then damaged copies of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/document.h"
#include "font/cff.h"
#include "font/truetype.h"
#include "font/type1.h"
#include "pdf_builder.h"

using namespace pdf;

namespace {

using Bytes = std::string;

// Builders for big-endian data, the byte order of sfnt and CFF alike. u16 and u32 are made of u8,
// which keeps the low eight bits, so a value too wide for its field is cut off without notice.
void u8(Bytes& b, uint32_t v) { b.push_back(static_cast<char>(v & 0xFF)); }
void u16(Bytes& b, uint32_t v) { u8(b, v >> 8); u8(b, v); }
void u32(Bytes& b, uint32_t v) { u16(b, v >> 16); u16(b, v); }

using Map = std::vector<std::pair<uint32_t, uint16_t>>;

// Returns the mappings in the order the parser leaves them; a table it can't use gives an empty
// list. The format test compares these lists whole, so order and extra entries count too.
Map parse(const Bytes& b) {
    Map m;
    parseCmapSubtable(reinterpret_cast<const unsigned char*>(b.data()), b.size(), m);
    return m;
}

Bytes format0() {
    Bytes b;
    // Format, length and language; 262 is the 6-byte header plus 256 one-byte glyph ids. Codes
    // with glyph 0 are absent from the expected map, because glyph 0 means no glyph.
    u16(b, 0); u16(b, 262); u16(b, 0);
    for (int c = 0; c < 256; ++c) u8(b, c == 0x41 ? 5 : c == 0x42 ? 6 : 0);
    return b;
}

// Segments: 41..43 by delta (glyphs 1..3), 61..62 through the glyph array (10, 11), FFFF end.
Bytes format4() {
    Bytes b;
    const uint32_t segs = 3;
    // Length and language are left at 0, so the parser has to take the end of the table from the
    // size it is given. After the doubled segment count 6 come the search fields for three
    // segments: 4, 1 and 2.
    u16(b, 4); u16(b, 0); u16(b, 0); u16(b, segs * 2); u16(b, 4); u16(b, 1); u16(b, 2);
    u16(b, 0x43); u16(b, 0x62); u16(b, 0xFFFF);   // end codes
    u16(b, 0);                                     // pad
    u16(b, 0x41); u16(b, 0x61); u16(b, 0xFFFF);   // start codes
    // Deltas are added modulo 65536: 1 - 0x41 is stored as 0xFFC0, and 0x41 + 0xFFC0 = 0x10001,
    // which leaves glyph 1. The last segment maps FFFF with delta 1 to glyph 0, so it adds no
    // mapping.
    u16(b, static_cast<uint16_t>(1 - 0x41)); u16(b, 0); u16(b, 1);   // deltas
    // A range offset counts bytes from its own slot. From the slot of segment 1 the glyph array is
    // 4 bytes on, past this slot and that of the end segment, so 0x61 reads 10 and 0x62 reads 11.
    u16(b, 0); u16(b, 4); u16(b, 0);              // range offsets: segment 1 -> glyph array
    u16(b, 10); u16(b, 11);                       // glyph array
    return b;
}

Bytes format6() {
    Bytes b;
    // First code 0x30 and a count of 3. The middle entry is glyph 0, so 0x31 has to be missing
    // from the result.
    u16(b, 6); u16(b, 0); u16(b, 0); u16(b, 0x30); u16(b, 3);
    u16(b, 7); u16(b, 0); u16(b, 9);
    return b;
}

Bytes format12() {
    Bytes b;
    // Two groups of first code, last code and first glyph; within a group the glyph rises with the
    // code, so 0x1F601 gives 21. The groups stand in falling order of code, yet the test expects
    // the mappings sorted.
    u16(b, 12); u16(b, 0); u32(b, 0); u32(b, 0); u32(b, 2);
    u32(b, 0x1F600); u32(b, 0x1F602); u32(b, 20);
    u32(b, 0x41); u32(b, 0x41); u32(b, 30);
    return b;
}

struct CmapCase {
    const char* name;
    Bytes table;
    Map expected;
};

TEST(FontTrueTypeCmap, Formats) {
    const CmapCase cases[] = {
        {"format 0", format0(), {{0x41, 5}, {0x42, 6}}},
        {"format 4", format4(), {{0x41, 1}, {0x42, 2}, {0x43, 3}, {0x61, 10}, {0x62, 11}}},
        {"format 6", format6(), {{0x30, 7}, {0x32, 9}}},
        {"format 12", format12(), {{0x41, 30}, {0x1F600, 20}, {0x1F601, 21}, {0x1F602, 22}}},
    };
    for (const auto& c : cases) EXPECT_EQ(parse(c.table), c.expected) << c.name;
}

TEST(FontTrueTypeCmap, DamagedTablesStayInBounds) {
    // Every truncation of every format: no read past the end, and never a mapping invented.
    for (const Bytes& full : {format0(), format4(), format6(), format12()}) {
        // The mappings of the undamaged table are the reference: a truncated one may yield fewer,
        // but each must be among these.
        Map whole = parse(full);
        for (std::size_t n = 0; n < full.size(); ++n) {
            Bytes cut = full.substr(0, n);
            Map m = parse(cut);
            for (const auto& e : m) {
                bool known = false;
                for (const auto& w : whole) known |= (w == e);
                EXPECT_TRUE(known) << "format " << int(full[1]) << " cut at " << n;
            }
        }
    }
    Bytes unknown;
    u16(unknown, 8);
    EXPECT_TRUE(parse(unknown).empty());
    // A format 12 group claiming the whole code space is capped.
    Bytes huge;
    // One group from 0 to 0x10FFFF asks for 0x110000 mappings from 28 bytes of data. The test
    // demands some mappings but fewer than claimed, without fixing the limit.
    u16(huge, 12); u16(huge, 0); u32(huge, 0); u32(huge, 0); u32(huge, 1);
    u32(huge, 0); u32(huge, 0x10FFFF); u32(huge, 1);
    Map m = parse(huge);
    EXPECT_GT(m.size(), 0u);
    EXPECT_LT(m.size(), 0x110000u);
}

// A minimal sfnt with cmap (3,1) = format 4 and (3,0) = format 6 at F030, and post version 2.
Bytes tinyTrueType(const Bytes& unicodeSubtable = format4()) {
    Bytes cmap;
    u16(cmap, 0); u16(cmap, 2);
    const Bytes& f4 = unicodeSubtable;
    Bytes f6;
    u16(f6, 6); u16(f6, 0); u16(f6, 0); u16(f6, 0xF030); u16(f6, 2); u16(f6, 4); u16(f6, 12);
    // Subtable offsets count from the start of the cmap table: 4 bytes of header and two records
    // of 8 bytes put the first at 20, the second right after it. The subtables must be appended in
    // this order, or the offsets are wrong.
    u16(cmap, 3); u16(cmap, 1); u32(cmap, 4 + 16);
    u16(cmap, 3); u16(cmap, 0); u32(cmap, 4 + 16 + static_cast<uint32_t>(f4.size()));
    cmap += f4 + f6;
    Bytes post;
    u32(post, 0x00020000);
    for (int i = 0; i < 28; ++i) u8(post, 0);
    u16(post, 13);                                 // glyphs
    // Indices below 258 pick from the standard Macintosh glyph order, where 0 is .notdef, 36 is A
    // and 68 is a. From 258 on they count the length-prefixed strings stored below: glyph 11 takes
    // the first, glyph 12 the second.
    const uint16_t idx[13] = {0, 36, 37, 38, 0, 0, 0, 0, 0, 0, 68, 258, 259};  // A B C ... a, custom
    for (uint16_t v : idx) u16(post, v);
    u8(post, 7); post += "uni4E00";
    u8(post, 2); post += "g7";
    Bytes maxp;
    u32(maxp, 0x00005000); u16(maxp, 13);

    Bytes font;
    u32(font, 0x00010000); u16(font, 3); u16(font, 32); u16(font, 1); u16(font, 16);
    // Data begins after the 12-byte header and the three 16-byte records, at byte 60. Another
    // table would mean changing the counts here and in the header. The tables are laid end to end,
    // with no padding, and their checksums stay 0.
    uint32_t off = 12 + 16 * 3;
    // Both loops below run over this list, so the records and the data keep the same order and the
    // offsets stay right.
    const std::pair<const char*, const Bytes*> tables[] = {{"cmap", &cmap}, {"maxp", &maxp}, {"post", &post}};
    for (const auto& t : tables) {
        font.append(t.first, 4);
        u32(font, 0);
        u32(font, off);
        u32(font, static_cast<uint32_t>(t.second->size()));
        off += static_cast<uint32_t>(t.second->size());
    }
    for (const auto& t : tables) font += *t.second;
    return font;
}

TEST(FontTrueTypeProgram, CmapsAndPostNames) {
    TrueTypeInfo tt(tinyTrueType());
    ASSERT_TRUE(tt.valid());
    EXPECT_EQ(tt.numGlyphs(), 13u);
    ASSERT_NE(tt.unicodeCmap(), nullptr);
    EXPECT_EQ(tt.unicodeCmap()->glyph(0x42), 2);
    ASSERT_NE(tt.cmap(3, 0), nullptr);
    EXPECT_EQ(tt.cmap(3, 0)->glyph(0xF031), 12);
    EXPECT_EQ(tt.cmap(1, 0), nullptr);
    ASSERT_EQ(tt.glyphNames().size(), 13u);
    EXPECT_EQ(tt.glyphNames()[1], "A");
    EXPECT_EQ(tt.glyphNames()[10], "a");
    EXPECT_EQ(tt.glyphNames()[11], "uni4E00");
    EXPECT_EQ(tt.glyphNames()[12], "g7");
    EXPECT_EQ(tt.glyphByName("uni4E00"), 11);
    EXPECT_EQ(tt.glyphByName("nosuch"), 0);
}

TEST(FontTrueTypeProgram, TruncatedAndGarbagePrograms) {
    Bytes full = tinyTrueType();
    for (std::size_t n = 0; n < full.size(); n += 3) {
        TrueTypeInfo tt(full.substr(0, n));   // must neither crash nor read out of bounds
        // Five is the number of mappings format4 holds (41 to 43, 61, 62); a cut program may lose
        // some but gain none.
        if (tt.unicodeCmap()) EXPECT_LE(tt.unicodeCmap()->map.size(), 5u);
    }
    Bytes bad = full;
    bad[4] = static_cast<char>(0x7F);   // numTables 0x7F03
    EXPECT_FALSE(TrueTypeInfo(bad).valid());
    Bytes wild = full;
    // A directory record is 16 bytes with its offset at byte 8, so i takes 20, 36 and 52, the top
    // bytes of the three offsets. With 0x7F there they point about two billion bytes past the
    // start of the file.
    for (std::size_t i = 12 + 8; i < 12 + 48; i += 16) wild[i] = static_cast<char>(0x7F);   // offsets far outside
    TrueTypeInfo w(wild);
    EXPECT_EQ(w.unicodeCmap(), nullptr);
    std::string table;
    EXPECT_TRUE(findSfntTable(full, "post", table));
    EXPECT_FALSE(findSfntTable(full, "glyf", table));
}

// A tiny name-keyed CFF: glyphs .notdef, A (SID 34), custom "mystery" (SID 391), eacute (SID 207);
// charset format 0; encoding format 0 (A at 0x41, mystery at 0x80) with a supplement 0x61 -> "a" (SID 66).
Bytes tinyCff(bool cidKeyed = false) {
    Bytes name;   // Name INDEX
    // An INDEX is a count, the size of an offset, the offsets and the data. Offsets start at 1 and
    // there is one more than the count, so 1 and 5 enclose the four letters of Tiny.
    u16(name, 1); u8(name, 1); u8(name, 1); u8(name, 5); name += "Tiny";
    Bytes strings;
    // The font's own strings are numbered after the 391 standard ones, 0 to 390, so this one is
    // SID 391.
    u16(strings, 1); u8(strings, 1); u8(strings, 1); u8(strings, 8); strings += "mystery";
    Bytes gsubrs;
    u16(gsubrs, 0);
    // Top DICT with fixed-size (5-byte) operands so offsets can be computed before they are known.
    auto topDict = [&](uint32_t charset, uint32_t encoding, uint32_t charStrings) {
        Bytes d;
        // 139 is the one-byte form of the number 0 and 12 30 is the ROS operator. It must come
        // first in the DICT and is what marks the font as keyed by CID.
        if (cidKeyed) { u8(d, 139); u8(d, 139); u8(d, 139); u8(d, 12); u8(d, 30); }   // ROS 0 0 0
        u8(d, 29); u32(d, charset); u8(d, 15);
        u8(d, 29); u32(d, encoding); u8(d, 16);
        u8(d, 29); u32(d, charStrings); u8(d, 17);
        return d;
    };
    std::size_t topLen = topDict(0, 0, 0).size();
    std::size_t headerLen = 4;
    std::size_t topIndexLen = 2 + 1 + 2 + topLen;
    // Where each part starts is worked out before the file is put together, so this sum must list
    // the parts in the order in which they are joined into out at the end.
    std::size_t charsetAt = headerLen + name.size() + topIndexLen + strings.size() + gsubrs.size();
    Bytes charset;
    u8(charset, 0); u16(charset, 34); u16(charset, 391); u16(charset, 207);
    std::size_t encodingAt = charsetAt + charset.size();
    Bytes encoding;
    // The top bit of the format byte says that supplements follow. The three codes belong to
    // glyphs 1 to 3 in turn; the supplement then gives the name a to code 0x61, though no glyph of
    // the font has it.
    u8(encoding, 0x80); u8(encoding, 3); u8(encoding, 0x41); u8(encoding, 0x80); u8(encoding, 0xE9);
    u8(encoding, 1); u8(encoding, 0x61); u16(encoding, 66);
    std::size_t charStringsAt = encodingAt + encoding.size();
    Bytes cs;
    u16(cs, 4); u8(cs, 1);
    for (int i = 1; i <= 5; ++i) u8(cs, i);
    for (int i = 0; i < 4; ++i) u8(cs, 14);   // endchar
    Bytes top;
    // The end offset is a single byte, so the DICT must stay under 255 bytes; it has 18, or 23
    // with ROS.
    u16(top, 1); u8(top, 1); u8(top, 1); u8(top, static_cast<uint32_t>(1 + topLen));
    top += topDict(static_cast<uint32_t>(charsetAt), static_cast<uint32_t>(encodingAt), static_cast<uint32_t>(charStringsAt));
    Bytes out;
    u8(out, 1); u8(out, 0); u8(out, 4); u8(out, 1);
    out += name + top + strings + gsubrs + charset + encoding + cs;
    return out;
}

TEST(FontCffProgram, CharsetStringsAndEncoding) {
    CffInfo cff(tinyCff());
    ASSERT_TRUE(cff.valid());
    EXPECT_FALSE(cff.cidKeyed());
    EXPECT_EQ(cff.fontName(), "Tiny");
    ASSERT_EQ(cff.numGlyphs(), 4u);
    EXPECT_EQ(cff.glyphName(0), ".notdef");
    EXPECT_EQ(cff.glyphName(1), "A");
    EXPECT_EQ(cff.glyphName(2), "mystery");
    EXPECT_EQ(cff.glyphName(3), "eacute");
    ASSERT_EQ(cff.encoding().size(), 256u);
    EXPECT_EQ(cff.encoding()[0x41], "A");
    EXPECT_EQ(cff.encoding()[0x80], "mystery");
    EXPECT_EQ(cff.encoding()[0xE9], "eacute");
    EXPECT_EQ(cff.encoding()[0x61], "a");   // supplement
    EXPECT_EQ(cff.encoding()[0x42], "");
}

TEST(FontCffProgram, CidKeyedCharsetIsCids) {
    CffInfo cff(tinyCff(true));
    ASSERT_TRUE(cff.valid());
    EXPECT_TRUE(cff.cidKeyed());
    // The bytes of the charset are unchanged; with ROS in front the same 34 and 391 are read as
    // CIDs, and the glyphs have no names.
    EXPECT_EQ(cff.cidOf(1), 34u);
    EXPECT_EQ(cff.cidOf(2), 391u);
    EXPECT_EQ(cff.glyphName(1), "");
}

// Checks both ends of the table, 0 and 390, and the first number past it, where an empty string
// comes back instead of a null pointer.
TEST(FontCffProgram, StandardStrings) {
    EXPECT_STREQ(cffStandardString(0), ".notdef");
    EXPECT_STREQ(cffStandardString(1), "space");
    EXPECT_STREQ(cffStandardString(34), "A");
    EXPECT_STREQ(cffStandardString(95), "asciitilde");
    EXPECT_STREQ(cffStandardString(96), "exclamdown");
    EXPECT_STREQ(cffStandardString(149), "germandbls");
    EXPECT_STREQ(cffStandardString(228), "zcaron");
    EXPECT_STREQ(cffStandardString(390), "Semibold");
    EXPECT_STREQ(cffStandardString(300), "colonmonetary");
    EXPECT_STREQ(cffStandardString(391), "");
}

TEST(FontCffProgram, TruncatedAndCorrupted) {
    Bytes full = tinyCff();
    for (std::size_t n = 0; n < full.size(); ++n) {
        CffInfo cff(full.substr(0, n));
        for (uint32_t g = 0; g < cff.numGlyphs(); ++g) (void)cff.glyphName(g);
    }
    // One byte at a time becomes 0xFF, so in turn the counts, offsets, operators and format
    // numbers are made absurd while the remaining bytes stay valid.
    for (std::size_t i = 0; i < full.size(); ++i) {
        Bytes b = full;
        b[i] = static_cast<char>(0xFF);
        CffInfo cff(b);
        for (uint32_t g = 0; g < cff.numGlyphs(); ++g) (void)cff.glyphName(g);
        EXPECT_LE(cff.numGlyphs(), 65536u);
    }
}

struct Type1Case {
    const char* name;
    std::string program;
    bool found;
    bool standard;
    int code;
    const char* glyph;
};

TEST(FontType1Program, ClearTextEncoding) {
    // Code 300 is outside the 256 names and must be skipped. The entry for 66 stands after eexec,
    // where the encrypted part begins, so reading on would add a B that isn't in the encoding.
    const std::string custom =
        "%!FontType1-1.0: Test\n/FontName /Test def\n/Encoding 256 array\n"
        "0 1 255 {1 index exch /.notdef put} for\ndup 65 /A put\ndup 97 /alpha put\n"
        "dup 300 /toobig put\nreadonly def\ncurrentfile eexec\n\x01\x02 dup 66 /B put";
    const Type1Case cases[] = {
        {"custom array", custom, true, false, 97, "alpha"},
        {"code before the for loop", custom, true, false, 65, "A"},
        {"nothing after eexec", custom, true, false, 66, ""},
        {"standard", "/FontName /X def /Encoding StandardEncoding def currentfile eexec", true, true, 65, ""},
        {"pfb header", std::string("\x80\x01\x20\x00\x00\x00/Encoding 256 array dup 33 /exclam put readonly def", 56), true, false, 33, "exclam"},
        {"no encoding", "/FontName /X def currentfile eexec /Encoding", false, false, 65, ""},
        {"truncated", "/Encoding 256 array dup 65", false, false, 65, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> names;
        bool standard = false;
        EXPECT_EQ(parseType1Encoding(c.program, names, standard), c.found) << c.name;
        EXPECT_EQ(standard, c.standard) << c.name;
        ASSERT_EQ(names.size(), 256u);
        EXPECT_EQ(names[c.code], c.glyph) << c.name;
    }
}

}  // namespace

namespace {

// What the drawing pass says each shown glyph is.
class ShapeSink : public ContentSink {
public:
    void shapedGlyph(const Glyph&, const GlyphShape& s) override { shapes.push_back(s); }
    std::vector<GlyphShape> shapes;
};

// Draws one page and collects a shape per shown glyph. The font becomes object 1, the program
// stream object 2 and extra, when there is one, object 3; the font texts of the cases rely on
// these numbers. The document is gone when this returns, so what the shapes point at has to live
// on without it.
std::vector<GlyphShape> drawnShapes(const std::string& font, const std::string& show, const std::string& program,
                                    const std::string& extra = "") {
    std::vector<std::string> objects = {font, pdftest::stream("", program)};
    if (!extra.empty()) objects.push_back(extra);
    auto opened = Document::openMemory(pdftest::simpleDocument(
        {{"BT /F1 10 Tf 10 50 Td " + show + " Tj ET", ""}}, "<< /Font << /F1 1 0 R >> >>", "[0 0 200 100]", objects));
    if (!opened) {
        // ASSERT can't be used in a function with a result, so the failure is recorded here; the
        // caller's check of the number of shapes then fails too.
        ADD_FAILURE() << opened.detail;
        return {};
    }
    ShapeSink sink;
    opened.value->drawPage(0, sink);
    return sink.shapes;
}

struct SelectionCase {
    const char* name;
    const char* font;     // object 1; object 2 is the program (tinyTrueType unless `type1`), 3 `extra`
    const char* show;     // the string operand
    bool type1 = false;
    const char* extra = "";
    std::vector<uint32_t> glyphs;  // expected GlyphShape::glyph per shown glyph
    std::vector<const char*> names = {};  // for Type 1: the names those indices give
};

class FontGlyphSelection : public ::testing::TestWithParam<SelectionCase> {};

// How a code finds its glyph depends on the font. With /Differences [65 /a] code 65 goes by name
// to U+0061 and glyph 10, while B stays glyph 2. A symbolic font finds code 0x30 at F030. The
// CIDToGIDMap 0000 0003 covers CIDs 0 and 1, so CID 1 gives 3 while 2 and 5 are past its end and
// give 0. In the Type 1 case the index is the code itself.
TEST_P(FontGlyphSelection, GlyphOfEachCode) {
    const SelectionCase& c = GetParam();
    const std::string program = c.type1 ? std::string("%!FontType1-1.0: Fixture\n/Encoding StandardEncoding def\n")
                                        : tinyTrueType();
    const auto shapes = drawnShapes(c.font, c.show, program, c.extra);
    ASSERT_EQ(shapes.size(), c.glyphs.size());
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(shapes[i].program, nullptr);
        EXPECT_EQ(*shapes[i].program->bytes, program);
        EXPECT_EQ(shapes[i].program, shapes[0].program);  // one shared program per font resource
        // A Type 1 program knows its glyphs by name, so there glyph is an index into glyphNames;
        // in the TrueType cases it is a glyph id.
        EXPECT_EQ(shapes[i].byName, c.type1);
        EXPECT_EQ(shapes[i].glyph, c.glyphs[i]);
        if (i < c.names.size()) {
            ASSERT_LT(shapes[i].glyph, shapes[i].program->glyphNames.size());
            EXPECT_EQ(shapes[i].program->glyphNames[shapes[i].glyph], c.names[i]);
        }
    }
    // 10 pt text at (10, 50) on a 100 pt tall page: ems scaled by 10, y turned down.
    if (!shapes.empty()) {
        EXPECT_FLOAT_EQ(shapes[0].m[0], 10);
        EXPECT_FLOAT_EQ(shapes[0].m[3], -10);
        EXPECT_FLOAT_EQ(shapes[0].m[4], 10);
        // 100 - 50 = 50: the baseline lies in the middle of the page, so this number alone
        // wouldn't show the flip; the sign of m[3] does.
        EXPECT_FLOAT_EQ(shapes[0].m[5], 50);
    }
}

// tinyTrueType: (3,1) maps A-C to glyphs 1-3, a and b to 10 and 11; (3,0) maps F030/F031 to 4 and 12.
INSTANTIATE_TEST_SUITE_P(
    Cases, FontGlyphSelection,
    ::testing::Values(
        SelectionCase{"NonsymbolicByUnicodeCmap",
                      "<< /Type /Font /Subtype /TrueType /BaseFont /T /Encoding /WinAnsiEncoding "
                      "/FontDescriptor << /Type /FontDescriptor /Flags 32 /FontFile2 2 0 R >> >>",
                      "(Ab)", false, "", {1, 11}},
        SelectionCase{"DifferencesNameThroughUnicode",
                      "<< /Type /Font /Subtype /TrueType /BaseFont /T /Encoding << /Differences [65 /a] >> "
                      "/FontDescriptor << /Type /FontDescriptor /Flags 32 /FontFile2 2 0 R >> >>",
                      "(AB)", false, "", {10, 2}},
        SelectionCase{"SymbolicBySymbolCmapAtF000",
                      "<< /Type /Font /Subtype /TrueType /BaseFont /T "
                      "/FontDescriptor << /Type /FontDescriptor /Flags 4 /FontFile2 2 0 R >> >>",
                      "(01)", false, "", {4, 12}},
        SelectionCase{"CidThroughCidToGidMapStream",
                      "<< /Type /Font /Subtype /Type0 /BaseFont /T /Encoding /Identity-H /DescendantFonts [<< "
                      "/Type /Font /Subtype /CIDFontType2 /BaseFont /T /CIDToGIDMap 3 0 R "
                      "/CIDSystemInfo << /Registry (Fixture) /Ordering (Test) /Supplement 0 >> "
                      "/FontDescriptor << /Type /FontDescriptor /Flags 4 /FontFile2 2 0 R >> >>] >>",
                      "<000100020005>", false,
                      "<< /Filter /ASCIIHexDecode /Length 9 >>\nstream\n00000003>\nendstream", {3, 0, 0}},
        SelectionCase{"CidIsGlyphWithIdentityMap",
                      "<< /Type /Font /Subtype /Type0 /BaseFont /T /Encoding /Identity-H /DescendantFonts [<< "
                      "/Type /Font /Subtype /CIDFontType2 /BaseFont /T /CIDToGIDMap /Identity "
                      "/CIDSystemInfo << /Registry (Fixture) /Ordering (Test) /Supplement 0 >> "
                      "/FontDescriptor << /Type /FontDescriptor /Flags 4 /FontFile2 2 0 R >> >>] >>",
                      "<0007000C>", false, "", {7, 12}},
        SelectionCase{"Type1ByEncodingAndDifferencesNames",
                      "<< /Type /Font /Subtype /Type1 /BaseFont /T "
                      "/Encoding << /BaseEncoding /WinAnsiEncoding /Differences [66 /box] >> "
                      "/FontDescriptor << /Type /FontDescriptor /Flags 32 /FontFile 2 0 R >> >>",
                      "(AB)", true, "", {65, 66}, {"A", "box"}}),
    [](const ::testing::TestParamInfo<SelectionCase>& i) { return std::string(i.param.name); });

// A symbolic TrueType program that files codes in its (3,0) cmap but names no glyph: the codes
// read as their text only when the font has no ToUnicode at all.
TEST(FontGlyphSelection, SymbolicCmapWithoutNamesGivesTheCodesText) {
    struct Case {
        const char* name;
        const char* extraFontEntries;
        std::u32string expected;
    };
    // Codes 0x30 and 0x31 are filed at F030 and F031. Without a ToUnicode they read as 0 and 1;
    // with one that has a codespace but no mapping the text stays empty, although the codes are
    // still found in the cmap.
    const Case cases[] = {
        {"no ToUnicode", "", U"01"},
        {"a ToUnicode that maps nothing", "/ToUnicode 3 0 R", U""},
    };
    for (const Case& c : cases) {
        const std::string font = std::string("<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+T ") +
                                 c.extraFontEntries +
                                 " /FontDescriptor << /Type /FontDescriptor /Flags 4 /FontFile2 2 0 R >> >>";
        auto opened = Document::openMemory(pdftest::simpleDocument(
            {{"BT /F1 10 Tf 10 50 Td (01) Tj ET", ""}}, "<< /Font << /F1 1 0 R >> >>", "[0 0 200 100]",
            {font, pdftest::stream("", tinyTrueType()),
             pdftest::stream("", "begincmap 1 begincodespacerange <00> <FF> endcodespacerange endcmap")}));
        ASSERT_TRUE(opened) << opened.detail;
        std::u32string got;
        // Adds nothing for a glyph without text, so an empty result means that neither glyph had
        // any.
        for (const Glyph& g : opened.value->pageContent(0).glyphs) got += g.text;
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

// An embedded TrueType CIDFont that names the CNS1 collection: its CIDs are the collection's only
// where the program's own cmap agrees; numbered by glyph, the program's cmap gives the text.
TEST(FontGlyphSelection, CollectionOfAnEmbeddedTrueTypeMustFitItsCmap) {
    // The map holds two big-endian bytes per CID and must reach CID 67, hence 68 entries. Entries
    // not set below stay 0, and the glyph ids used fit in the low byte.
    std::string gidMap(2 * 68, '\0');
    // tinyTrueType's glyphs A B C a b at the CNS1 CIDs of those letters; CID 1 (space) draws glyph 12.
    const std::pair<int, int> cidGid[] = {{34, 1}, {35, 2}, {36, 3}, {66, 10}, {67, 11}, {1, 12}};
    for (const auto& e : cidGid) gidMap[2 * e.first + 1] = static_cast<char>(e.second);
    struct Case {
        const char* name;
        const char* cidToGid;
        const char* show;
        std::u32string expected;
    };
    // In the first row CIDs 1 and 10 are glyphs A and a; read by the collection, CID 1 would be a
    // space. In the second, CID 34 (0x22) leads to glyph 1, which the program's cmap also calls A,
    // so the collection is believed, and CID 1 becomes a space although glyph 12 has no entry in
    // the Unicode cmap.
    const Case cases[] = {
        {"CIDs numbered by glyph", "/CIDToGIDMap /Identity", "<0001000A>", U"Aa"},
        {"CIDs of the collection", "/CIDToGIDMap 3 0 R", "<00220001>", U"A "},
    };
    for (const Case& c : cases) {
        const std::string font =
            std::string("<< /Type /Font /Subtype /Type0 /BaseFont /ABCDEF+T /Encoding /Identity-H /DescendantFonts [<< "
                        "/Type /Font /Subtype /CIDFontType2 /BaseFont /ABCDEF+T ") + c.cidToGid +
            " /CIDSystemInfo << /Registry (Fixture) /Ordering (CNS1) /Supplement 0 >> "
            "/FontDescriptor << /Type /FontDescriptor /Flags 4 /FontFile2 2 0 R >> >>] >>";
        auto opened = Document::openMemory(pdftest::simpleDocument(
            {{std::string("BT /F1 10 Tf 10 50 Td ") + c.show + " Tj ET", ""}}, "<< /Font << /F1 1 0 R >> >>",
            "[0 0 200 100]", {font, pdftest::stream("", tinyTrueType()), pdftest::stream("", gidMap)}));
        ASSERT_TRUE(opened) << opened.detail;
        std::u32string got;
        for (const Glyph& g : opened.value->pageContent(0).glyphs) got += g.text;
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

// A subset whose Unicode cmap files its glyphs at private-use code points: the post names say
// what the glyphs are, for simple and composite fonts alike; a glyph without a name keeps the cmap's.
TEST(FontGlyphSelection, PostNamesBeforePrivateUseCmapEntries) {
    Bytes pua;  // format 6 from U+E000: glyphs 1 (A), 10 (a), 11 (uni4E00), 5 (no name)
    // Puts glyphs 1, 10, 11 and 5 at E000 to E003. Their post names are A, a, uni4E00 and .notdef,
    // so only the last keeps its private-use character, U+E003.
    u16(pua, 6); u16(pua, 0); u16(pua, 0); u16(pua, 0xE000); u16(pua, 4);
    u16(pua, 1); u16(pua, 10); u16(pua, 11); u16(pua, 5);
    struct Case {
        const char* name;
        const char* font;
        const char* show;
    };
    // /g1, /g10, /g11 and /g5 name glyphs by number; the composite row reaches the same four
    // glyphs by CID, without a CIDToGIDMap. Both must give the same text.
    const Case cases[] = {
        {"simple font by glyph names", "<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+T "
         "/Encoding << /Differences [1 /g1 /g10 /g11 /g5] >> "
         "/FontDescriptor << /Type /FontDescriptor /Flags 32 /FontFile2 2 0 R >> >>", "<01020304>"},
        {"composite font by glyph ids", "<< /Type /Font /Subtype /Type0 /BaseFont /ABCDEF+T /Encoding /Identity-H "
         "/DescendantFonts [<< /Type /Font /Subtype /CIDFontType2 /BaseFont /ABCDEF+T "
         "/CIDSystemInfo << /Registry (Fixture) /Ordering (Identity) /Supplement 0 >> "
         "/FontDescriptor << /Type /FontDescriptor /Flags 4 /FontFile2 2 0 R >> >>] >>", "<0001000A000B0005>"},
    };
    for (const Case& c : cases) {
        auto opened = Document::openMemory(pdftest::simpleDocument(
            {{std::string("BT /F1 10 Tf 10 50 Td ") + c.show + " Tj ET", ""}}, "<< /Font << /F1 1 0 R >> >>",
            "[0 0 200 100]", {c.font, pdftest::stream("", tinyTrueType(pua))}));
        ASSERT_TRUE(opened) << opened.detail;
        std::u32string got;
        for (const Glyph& g : opened.value->pageContent(0).glyphs) got += g.text;
        EXPECT_EQ(got, U"Aa\u4E00\uE003") << c.name;
    }
}

// A Symbol or Wingdings CIDFont without ToUnicode: its glyphs are the face's characters at the
// codes its (3,0) cmap files them under (tinyTrueType: F030 and F031 for glyphs 4 and 12).
TEST(FontGlyphSelection, SymbolFaceCidFontThroughItsSymbolCmap) {
    struct Case {
        const char* baseFont;
        std::u32string expected;
    };
    // The CIDs shown are glyphs 4 and 12, filed at F030 and F031, so the codes in the face are
    // 0x30 and 0x31: digits in Symbol, pictures without a character in Wingdings. The third font
    // isn't a known symbol face, and its codes are not taken for text.
    const Case cases[] = {
        {"ABCDEF+SymbolMT", U"01"},
        {"ABCDEF+Wingdings-Regular", U""},   // folders: no character
        {"ABCDEF+Other", U""},
    };
    for (const Case& c : cases) {
        // The name of the face stands only in the Type 0 dictionary; the descendant is called X in
        // each row, so the name can't come from there.
        const std::string font =
            std::string("<< /Type /Font /Subtype /Type0 /BaseFont /") + c.baseFont +
            " /Encoding /Identity-H /DescendantFonts [<< /Type /Font /Subtype /CIDFontType2 /BaseFont /X "
            "/CIDSystemInfo << /Registry (Fixture) /Ordering (Identity) /Supplement 0 >> "
            "/FontDescriptor << /Type /FontDescriptor /Flags 4 /FontFile2 2 0 R >> >>] >>";
        auto opened = Document::openMemory(pdftest::simpleDocument(
            {{"BT /F1 10 Tf 10 50 Td <0004000C> Tj ET", ""}}, "<< /Font << /F1 1 0 R >> >>", "[0 0 200 100]",
            {font, pdftest::stream("", tinyTrueType())}));
        ASSERT_TRUE(opened) << opened.detail;
        std::u32string got;
        for (const Glyph& g : opened.value->pageContent(0).glyphs) got += g.text;
        EXPECT_EQ(got, c.expected) << c.baseFont;
    }
}

// Fonts without a usable program draw in a similar font: no program in their shapes.
TEST(FontGlyphSelection, NoProgramNoShape) {
    for (const char* font : {"<< /Type /Font /Subtype /Type1 /BaseFont /PlainFixture >>",
                             "<< /Type /Font /Subtype /TrueType /BaseFont /T /FontDescriptor << /Flags 32 "
                             "/FontFile2 2 0 R >> >>"}) {  // the program is not a TrueType font
        SCOPED_TRACE(font);
        const auto shapes = drawnShapes(font, "(A)", "garbage");
        ASSERT_EQ(shapes.size(), 1u);
        EXPECT_EQ(shapes[0].program, nullptr);
        ASSERT_NE(shapes[0].substitute, nullptr);  // what to draw instead
        EXPECT_EQ(shapes[0].code, 65u);
    }
}

// A font without a program is described for a view to draw it in an installed face: the kind of
// face, its weight and slant, and per code the glyph name and the character it stands for.
struct SubstituteCase {
    const char* name;
    const char* font;  // object 1
    const char* show;
    SubstituteFont::Style style;
    bool bold, italic;
    const char* glyph;   // the name of the shown code
    char32_t unicode;
    float width;         // ems
};

class FontSubstitutes : public ::testing::TestWithParam<SubstituteCase> {};

TEST_P(FontSubstitutes, Described) {
    const SubstituteCase& c = GetParam();
    const auto shapes = drawnShapes(c.font, c.show, "unused");
    ASSERT_EQ(shapes.size(), 1u);
    const GlyphShape& s = shapes[0];
    EXPECT_EQ(s.program, nullptr);
    ASSERT_NE(s.substitute, nullptr);
    const SubstituteFont& f = *s.substitute;
    EXPECT_EQ(f.style, c.style);
    EXPECT_EQ(f.bold, c.bold);
    EXPECT_EQ(f.italic, c.italic);
    ASSERT_EQ(f.glyphNames.size(), 256u);
    ASSERT_EQ(f.unicode.size(), 256u);
    ASSERT_LT(s.code, 256u);
    EXPECT_EQ(f.glyphNames[s.code], c.glyph);
    EXPECT_EQ(f.unicode[s.code], c.unicode);
    EXPECT_NEAR(s.width, c.width, 1e-4);
    EXPECT_NE(f.id, 0u);
}

// Flags add up: 33 is fixed pitch (1) and nonsymbolic (32), 98 is serif (2), nonsymbolic and
// italic (64). In the last case 34 says serif, but the known name wins and the style is Sans, with
// bold taken from the name. An explicit /Widths beats the standard metrics: H is 1.3 em, not
// Helvetica's 0.722.
INSTANTIATE_TEST_SUITE_P(
    Fonts, FontSubstitutes,
    ::testing::Values(
        SubstituteCase{"Helvetica", "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-BoldOblique >>", "(A)",
                       SubstituteFont::Style::Sans, true, true, "A", U'A', 0.722f},
        SubstituteCase{"Courier", "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>", "(A)",
                       SubstituteFont::Style::Mono, false, false, "A", U'A', 0.6f},
        SubstituteCase{"TimesBySubsetName", "<< /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+Times-Bold >>", "(A)",
                       SubstituteFont::Style::Serif, true, false, "A", U'A', 0.722f},
        SubstituteCase{"ZapfDingbats", "<< /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats >>", "(4)",
                       SubstituteFont::Style::Dingbats, false, false, "a20", U'\u2714', 0.846f},
        SubstituteCase{"Symbol", "<< /Type /Font /Subtype /Type1 /BaseFont /Symbol >>", "(a)",
                       SubstituteFont::Style::Symbol, false, false, "alpha", U'\u03B1', 0.631f},
        SubstituteCase{"WidthsOverStandard", "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 72 "
                       "/LastChar 72 /Widths [1300] >>", "(H)", SubstituteFont::Style::Sans, false, false, "H", U'H', 1.3f},
        SubstituteCase{"FixedPitchFlag", "<< /Type /Font /Subtype /TrueType /BaseFont /Plain /FirstChar 65 /LastChar 65 "
                       "/Widths [600] /FontDescriptor << /Flags 33 >> >>", "(A)",
                       SubstituteFont::Style::Mono, false, false, "A", U'A', 0.6f},
        SubstituteCase{"SerifItalicFlags", "<< /Type /Font /Subtype /TrueType /BaseFont /Plain /FirstChar 65 /LastChar 65 "
                       "/Widths [500] /FontDescriptor << /Flags 98 >> >>", "(A)",
                       SubstituteFont::Style::Serif, false, true, "A", U'A', 0.5f},
        SubstituteCase{"KnownNameOverFlags", "<< /Type /Font /Subtype /TrueType /BaseFont /Arial,Bold /FirstChar 65 "
                       "/LastChar 65 /Widths [722] /FontDescriptor << /Flags 34 >> >>", "(A)",
                       SubstituteFont::Style::Sans, true, false, "A", U'A', 0.722f}),
    [](const ::testing::TestParamInfo<SubstituteCase>& i) { return std::string(i.param.name); });

// A Type 3 glyph is drawn by its procedure: its shape says so, and has no program.
TEST(FontGlyphSelection, Type3GlyphsAreProcedures) {
    const auto shapes = drawnShapes("<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1 1] /FontMatrix [0.001 0 0 0.001 0 0] "
                                    "/CharProcs << /a 2 0 R >> /Encoding << /Differences [65 /a] >> /FirstChar 65 "
                                    "/LastChar 65 /Widths [1000] >>",
                                    "(A)", "0 0 1000 1000 re f");
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_TRUE(shapes[0].procedure);
    EXPECT_EQ(shapes[0].program, nullptr);
    // A font that merely lacks its program gets a substitute; here there is none, because the
    // procedure is enough to draw the glyph.
    EXPECT_EQ(shapes[0].substitute, nullptr);
}

}  // namespace
