// The expert glyph sets: MacExpertEncoding (as /Encoding and as /BaseEncoding), the CFF expert
// standard strings, the predefined Expert encoding and the Expert / ExpertSubset charsets, from
// tables of cases and tiny hand-built CFF programs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "api/document.h"
#include "font/cff.h"
#include "font/encodings.h"
#include "pdf_builder.h"

using namespace pdf;

namespace {

// ---- MacExpertEncoding ------------------------------------------------------------------------

struct CodeCase {
    // Used directly as an index into 256-entry tables, so it must stay within 0 to 255.
    int code;
    const char* name;  // nullptr: the code is unused
};

// Small capitals sit at the lower-case codes, 0x61 being Asmall, while 0x41 is unused. The null
// rows check that gaps stay empty and aren't filled from another encoding.
const CodeCase kMacExpertCases[] = {
    {0x20, "space"},          {0x21, "exclamsmall"},     {0x23, "centoldstyle"},  {0x2F, "fraction"},
    {0x30, "zerooldstyle"},   {0x39, "nineoldstyle"},    {0x3C, nullptr},         {0x3D, "threequartersemdash"},
    {0x44, "Ethsmall"},       {0x47, "onequarter"},      {0x56, "ff"},            {0x5A, "ffl"},
    {0x5C, nullptr},          {0x60, "Gravesmall"},      {0x61, "Asmall"},        {0x7A, "Zsmall"},
    {0x7F, nullptr},          {0x81, "asuperior"},       {0x87, "Aacutesmall"},   {0x9F, "Udieresissmall"},
    {0xA1, "eightsuperior"},  {0xA7, "Scaronsmall"},     {0xBE, "AEsmall"},       {0xCF, "OEsmall"},
    {0xD0, "figuredash"},     {0xDA, "onesuperior"},     {0xE2, "zerosuperior"},  {0xF1, "lsuperior"},
    {0xFB, "Ringsmall"},      {0xFC, nullptr},           {0x41, nullptr},         {0x00, nullptr},
};

TEST(FontExpertSets, MacExpertEncodingCodes) {
    const char* const* t = encodingNames(BaseEncoding::MacExpert);
    ASSERT_NE(t, nullptr);
    // Guards against a lookup that quietly falls back to the standard table.
    ASSERT_NE(t, encodingNames(BaseEncoding::Standard));
    // EXPECT_STREQ treats two null pointers as equal and null as different from "", so unused
    // codes need no branch of their own.
    for (const CodeCase& c : kMacExpertCases) EXPECT_STREQ(t[c.code], c.name) << std::hex << c.code;
    int used = 0;
    // Adds 1 for each code that has a name. The sampled rows could miss a stray extra entry; the
    // total can't.
    for (int c = 0; c < 256; ++c) used += t[c] != nullptr;
    EXPECT_EQ(used, 165);  // the expert set's 165 glyphs, each at one code
}

// ---- CFF standard strings and predefined tables --------------------------------------------------

struct SidCase {
    uint32_t sid;
    const char* name;
};

TEST(FontExpertSets, CffStandardStrings) {
    // The rows sit on the edges of runs in the string table, where an entry lost or doubled would
    // shift the names after it. The standard strings are numbered 0 to 390, so 391 is the first
    // number past the end and must give an empty string, not null.
    const SidCase cases[] = {
        {228, "zcaron"},        {229, "exclamsmall"},   {239, "zerooldstyle"},  {266, "ff"},
        {274, "Asmall"},        {299, "Zsmall"},        {300, "colonmonetary"}, {326, "zerosuperior"},
        {342, "nineinferior"},  {346, "commainferior"}, {347, "Agravesmall"},   {378, "Ydieresissmall"},
        {379, "001.000"},       {391, ""},
    };
    for (const SidCase& c : cases) EXPECT_STREQ(cffStandardString(c.sid), c.name) << c.sid;
}

using Bytes = std::string;
// Keeps the low byte only, which lets u16 and u32 pass their value on without masking it.
void u8(Bytes& b, uint32_t v) { b.push_back(static_cast<char>(v & 0xFF)); }
void u16(Bytes& b, uint32_t v) { u8(b, v >> 8); u8(b, v); }
void u32(Bytes& b, uint32_t v) { u16(b, v >> 16); u16(b, v); }

// A name-keyed CFF of `glyphs` empty glyphs whose Top DICT gives `charset` and `encoding` as
// offsets (0, 1, 2 are the predefined tables); no custom strings.
Bytes expertCff(uint32_t charset, uint32_t encoding, uint32_t glyphs) {
    Bytes name;
    // An INDEX holds a count, an offset size, count + 1 offsets and then the data. Offsets start
    // at 1, so 1 and 4 enclose the three bytes of "Exp".
    u16(name, 1); u8(name, 1); u8(name, 1); u8(name, 4); name += "Exp";
    Bytes empty;  // String and Global Subr INDEXes
    // An INDEX with a count of zero is just the two count bytes, with no offset size and no
    // offsets.
    u16(empty, 0);
    auto topDict = [&](uint32_t charStrings) {
        Bytes d;
        // Operand prefix 29 means a four-byte integer whatever the value, so the DICT has the same
        // size for every offset. Operators 15, 16 and 17 stand for charset, encoding and
        // CharStrings.
        u8(d, 29); u32(d, charset); u8(d, 15);
        u8(d, 29); u32(d, encoding); u8(d, 16);
        u8(d, 29); u32(d, charStrings); u8(d, 17);
        return d;
    };
    // Measuring with a dummy offset works because of the fixed operand size: three entries of 5 +
    // 1 bytes make 18.
    const std::size_t topLen = topDict(0).size();
    // Sums what precedes the CharStrings: 4 header bytes, 8 for the name, 5 + 18 for the Top DICT
    // and its INDEX, and 2 for each of the two empty ones, 39 in all. It has to follow the order
    // in which the parts are joined at the end.
    const std::size_t charStringsAt = 4 + name.size() + (2 + 1 + 2 + topLen) + empty.size() * 2;
    Bytes top;
    u16(top, 1); u8(top, 1); u8(top, 1); u8(top, static_cast<uint32_t>(1 + topLen));
    top += topDict(static_cast<uint32_t>(charStringsAt));
    Bytes cs;  // offSize 2: up to a few hundred one-byte glyphs
    u16(cs, glyphs); u8(cs, 2);
    // Each glyph takes one byte, so the offsets run 1, 2, 3 and so on; the extra last one marks
    // the end of the data.
    for (uint32_t i = 0; i <= glyphs; ++i) u16(cs, i + 1);
    for (uint32_t i = 0; i < glyphs; ++i) u8(cs, 14);  // endchar
    Bytes out;
    // The header is version 1.0, a header size of 4 and an offset size of 1.
    u8(out, 1); u8(out, 0); u8(out, 4); u8(out, 1);
    return out + name + top + empty + empty + cs;
}

struct CharsetCase {
    const char* name;
    uint32_t charset;
    // Independent of the charset's own length, so a font can be shorter or longer than the
    // predefined table.
    uint32_t glyphs;
    std::vector<std::pair<uint32_t, const char*>> names;  // gid -> glyph name ("" when none)
};

// One parameter per charset makes each a test with its own name and result.
class FontExpertCharset : public ::testing::TestWithParam<CharsetCase> {};

TEST_P(FontExpertCharset, GlyphNames) {
    const CharsetCase& c = GetParam();
    CffInfo cff(expertCff(c.charset, 0, c.glyphs));
    ASSERT_TRUE(cff.valid());
    ASSERT_EQ(cff.numGlyphs(), c.glyphs);
    for (const auto& [gid, name] : c.names) EXPECT_EQ(cff.glyphName(gid), name) << "gid " << gid;
}

// The Expert charset is .notdef plus 165 glyphs, hence 166, and its last glyph is 165.
// ExpertSubset ends at glyph 86, so in the 90-glyph font 87 to 89 come out as .notdef. The name of
// each case becomes part of the test name, so it should contain only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FontExpertCharset,
    ::testing::Values(
        CharsetCase{"Expert", 1, 166,
                    {{0, ".notdef"}, {1, "space"}, {2, "exclamsmall"}, {12, "comma"}, {15, "fraction"},
                     {16, "zerooldstyle"}, {26, "colon"}, {46, "fi"}, {55, "Asmall"}, {80, "Zsmall"},
                     {101, "onequarter"}, {111, "onesuperior"}, {114, "foursuperior"}, {133, "commainferior"},
                     {134, "Agravesmall"}, {165, "Ydieresissmall"}}},
        CharsetCase{"ExpertSubset", 2, 87,
                    {{0, ".notdef"}, {1, "space"}, {2, "dollaroldstyle"}, {8, "comma"}, {12, "zerooldstyle"},
                     {27, "asuperior"}, {40, "ff"}, {41, "fi"}, {47, "hyphensuperior"}, {54, "onequarter"},
                     {63, "zerosuperior"}, {64, "onesuperior"}, {86, "commainferior"}}},
        // A font with fewer glyphs than the charset uses its head; more glyphs than it have no name.
        CharsetCase{"ExpertShortFont", 1, 3, {{1, "space"}, {2, "exclamsmall"}}},
        CharsetCase{"ExpertSubsetLongFont", 2, 90, {{86, "commainferior"}, {87, ".notdef"}, {89, ".notdef"}}},
        CharsetCase{"PredefinedCharset0", 0, 5, {{1, "space"}, {4, "numbersign"}}}),
    [](const ::testing::TestParamInfo<CharsetCase>& i) { return std::string(i.param.name); });

TEST(FontExpertSets, CffExpertEncoding) {
    // Both tables are predefined: the encoding ties codes to names and the charset ties names to
    // glyphs.
    CffInfo cff(expertCff(1, 1, 166));
    ASSERT_TRUE(cff.valid());
    const std::vector<std::string>& enc = cff.encoding();
    ASSERT_EQ(enc.size(), 256u);
    // This encoding differs from MacExpertEncoding. Here centoldstyle is at 0xA2 and 0x23 is
    // unused, while the Mac table has it at 0x23; 0x41 is asuperior here and unused there.
    const CodeCase cases[] = {
        {0x20, "space"}, {0x21, "exclamsmall"}, {0x23, nullptr}, {0x24, "dollaroldstyle"}, {0x30, "zerooldstyle"},
        {0x41, "asuperior"}, {0x56, "ff"}, {0x61, "Asmall"}, {0x7A, "Zsmall"}, {0xA2, "centoldstyle"},
        {0xBC, "onequarter"}, {0xC9, "onesuperior"}, {0xD2, "zeroinferior"}, {0xE0, "Agravesmall"},
        {0xFF, "Ydieresissmall"}, {0x80, nullptr},
    };
    // The parsed encoding holds strings and marks an unused code with "", so the null of the case
    // table is converted first.
    for (const CodeCase& c : cases) EXPECT_EQ(enc[c.code], c.name ? c.name : "") << std::hex << c.code;
}

// ---- through a document --------------------------------------------------------------------------

std::u32string pageText(const std::string& font, const std::string& shown, const std::vector<std::string>& more = {}) {
    // The font becomes object 1, which /F1 refers to, and the extra objects follow from 2, so a
    // font file passed as the first extra is 2 0 R. The shown text goes into a PDF literal string
    // unescaped, so a backslash or unbalanced parenthesis would change it.
    std::vector<std::string> objects{font};
    objects.insert(objects.end(), more.begin(), more.end());
    auto opened = Document::openMemory(pdftest::simpleDocument(
        {{"BT /F1 10 Tf 10 20 Td (" + shown + ") Tj ET", ""}}, "<< /Font << /F1 1 0 R >> >>", "[0 0 200 100]", objects));
    if (!opened) {
        // The ASSERT macros need a void function, so the failure is recorded by hand and an empty
        // text is returned.
        ADD_FAILURE() << opened.detail;
        return {};
    }
    std::u32string out;
    for (const Glyph& g : opened.value->pageContent(0).glyphs) out += g.text;
    return out;
}

// In the first font 'a' is Asmall, '0' is zerooldstyle and 'V' is ff.
TEST(FontExpertSets, SimpleFontsReadMacExpertCodes) {
    // Small capitals and old-style figures have only private-use code points in the glyph list.
    EXPECT_EQ(pageText("<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding /MacExpertEncoding >>",
                       "a0V"),
              U"\uF761\uF730\uFB00");
    // Differences replaces code 97 alone: 'a' becomes a plain A, while 'b' still comes from the
    // base encoding as Bsmall, U+F762.
    EXPECT_EQ(pageText("<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding << /BaseEncoding "
                       "/MacExpertEncoding /Differences [97 /A] >> >>",
                       "ab"),
              U"A\uF762");
}

TEST(FontExpertSets, EmbeddedCffWithExpertCharsetAndEncoding) {
    const Bytes program = expertCff(1, 1, 166);
    // The dictionary has no /Encoding, so the codes can only be resolved by the encoding inside
    // the CFF program. The expected text matches the first case above because both encodings agree
    // on these three codes.
    EXPECT_EQ(pageText("<< /Type /Font /Subtype /Type1 /BaseFont /Exp /FirstChar 32 /LastChar 126 "
                       "/FontDescriptor << /Type /FontDescriptor /FontName /Exp /Flags 4 /FontFile3 2 0 R >> >>",
                       "a0V", {pdftest::stream("/Subtype /Type1C", program)}),
              U"\uF761\uF730\uFB00");
}

}  // namespace
