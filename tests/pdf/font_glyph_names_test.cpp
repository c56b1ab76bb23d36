// Glyph names to Unicode, base encodings and the standard 14 widths built into the engine.
#include <gtest/gtest.h>

#include "font/encodings.h"
#include "font/glyph_names.h"

using namespace pdf;

namespace {

struct NameCase {
    const char* name;
    // An empty string stands for a false return as well as for no text; the tests check both.
    std::u32string expected;   // empty: no mapping
};

// A name is cut at its first dot, split at underscores, and each part is then looked up or read as
// uni or u plus hexadecimal digits. For f_f_i.liga this gives f, f and i. One bad part voids the
// whole name, as f_nosuchglyph shows, so no partial text comes out. A single listed name can also
// stand for several characters, as lamedholamdagesh does.
const NameCase kNameCases[] = {
    {"A", U"A"},
    {"space", U" "},
    {"quoteright", U"\u2019"},
    {"Euro", U"\u20AC"},
    {"fi", U"\uFB01"},
    {"afii10017", U"\u0410"},          // Cyrillic A, a legacy list name
    {"uni4E2D", U"\u4E2D"},
    {"uni00410042", U"AB"},            // several groups: several characters
    {"uniD800", U""},                  // surrogate: not a character
    {"uni4E2", U""},                   // not a multiple of four digits
    {"u1F600", U"\U0001F600"},
    {"u4E2D", U"\u4E2D"},
    {"u110000", U""},                  // beyond Unicode
    {"uXYZW", U""},
    {"a.sc", U"a"},                    // suffix ignored
    {"one.oldstyle", U"1"},
    {"f_f_i", U"ffi"},                 // ligature of components
    {"f_f_i.liga", U"ffi"},
    {"uni0066_uni0069", U"fi"},
    {"f__i", U""},                     // empty component
    {"f_nosuchglyph", U""},
    {".notdef", U""},
    {".sc", U""},
    {"", U""},
    {"nosuchglyph", U""},
    {"lamedholamdagesh", U"\u05DC\u05B9\u05BC"},
};

TEST(FontGlyphNames, GlyphListAndConventions) {
    for (const auto& c : kNameCases) {
        // Declared inside the loop so that a rejected name must leave it empty to pass.
        std::u32string out;
        bool ok = glyphNameToUnicode(c.name, out);
        EXPECT_EQ(ok, !c.expected.empty()) << c.name;
        EXPECT_EQ(out, c.expected) << c.name;
    }
}

TEST(FontGlyphNames, DingbatsOnlyWhenAsked) {
    // Shared by all the calls here, so a successful lookup has to replace the old content: "A"
    // after U+2701 must give just "A".
    std::u32string out;
    EXPECT_FALSE(glyphNameToUnicode("a1", out));
    ASSERT_TRUE(glyphNameToUnicode("a1", out, true));
    EXPECT_EQ(out, U"\u2701");
    ASSERT_TRUE(glyphNameToUnicode("A", out, true));   // the glyph list still applies
    EXPECT_EQ(out, U"A");
}

TEST(FontGlyphNames, Heuristics) {
    // The letter selects the base: G41 is 0x41 and c65 is decimal 65, and both give 'A'. G1F is
    // rejected because 0x1F is a control character. A single digit is too little evidence, and
    // "cat" has no digits at all.
    const NameCase cases[] = {
        {"G41", U"A"},        // hexadecimal code
        {"g0041", U"A"},
        {"c65", U"A"},        // decimal code
        {"C097", U"a"},
        {"G1F", U""},         // control character: never text
        {"c5", U""},          // too short to be this convention
        {"G4", U""},
        {"Gxx", U""},
        {"cat", U""},
    };
    for (const auto& c : cases) {
        std::u32string out;
        EXPECT_EQ(glyphNameHeuristic(c.name, out), !c.expected.empty()) << c.name;
        EXPECT_EQ(out, c.expected) << c.name;
    }
    // Here the digits are a glyph number in decimal, so g17 gives 17, whereas the heuristic above
    // reads g0041 as a hexadecimal character code.
    uint32_t id = 0;
    EXPECT_TRUE(glyphNameToId("g17", id));
    EXPECT_EQ(id, 17u);
    EXPECT_TRUE(glyphNameToId("cid1234", id));
    EXPECT_EQ(id, 1234u);
    EXPECT_TRUE(glyphNameToId("glyph5", id));
    EXPECT_EQ(id, 5u);
    EXPECT_FALSE(glyphNameToId("g", id));
    EXPECT_FALSE(glyphNameToId("gx1", id));
    // A real glyph name that happens to begin with the prefix g must not be taken for a number.
    EXPECT_FALSE(glyphNameToId("grave", id));
}

struct EncodingCase {
    BaseEncoding enc;
    int code;
    // Compared by content, since the tables hold C strings.
    const char* name;   // nullptr: unused code
};

// The same code is checked in several encodings to catch tables that have been swapped: 0x27 is
// quoteright in Standard but quotesingle in WinAnsi, and 0xA0 is space in WinAnsi but Euro in
// PdfDoc. Likewise fi sits at 0xAE, 0xDE and 0x93 depending on the table.
const EncodingCase kEncodingCases[] = {
    {BaseEncoding::Standard, 0x27, "quoteright"},
    {BaseEncoding::Standard, 0x60, "quoteleft"},
    {BaseEncoding::Standard, 0xAE, "fi"},
    {BaseEncoding::Standard, 0x80, nullptr},
    {BaseEncoding::WinAnsi, 0x27, "quotesingle"},
    {BaseEncoding::WinAnsi, 0x80, "Euro"},
    {BaseEncoding::WinAnsi, 0x92, "quoteright"},
    {BaseEncoding::WinAnsi, 0xE9, "eacute"},
    {BaseEncoding::WinAnsi, 0xA0, "space"},
    {BaseEncoding::WinAnsi, 0x81, nullptr},
    {BaseEncoding::WinAnsi, 0x1F, nullptr},
    {BaseEncoding::MacRoman, 0x8E, "eacute"},
    {BaseEncoding::MacRoman, 0xDE, "fi"},
    {BaseEncoding::MacRoman, 0xDB, "currency"},
    {BaseEncoding::PdfDoc, 0x18, "breve"},
    {BaseEncoding::PdfDoc, 0x93, "fi"},
    {BaseEncoding::PdfDoc, 0xA0, "Euro"},
    {BaseEncoding::PdfDoc, 0xE9, "eacute"},
    {BaseEncoding::Symbol, 0x61, "alpha"},
    {BaseEncoding::Symbol, 0x44, "Delta"},
    {BaseEncoding::ZapfDingbats, 0x21, "a1"},
};

TEST(FontEncodings, BaseTables) {
    for (const auto& c : kEncodingCases) {
        const char* const* t = encodingNames(c.enc);
        ASSERT_NE(t, nullptr);
        // Unused codes must hold a null pointer; an empty name would fail here.
        if (!c.name) EXPECT_EQ(t[c.code], nullptr) << c.code;
        else { ASSERT_NE(t[c.code], nullptr) << c.code; EXPECT_STREQ(t[c.code], c.name); }
    }
    EXPECT_EQ(encodingByName("WinAnsiEncoding"), BaseEncoding::WinAnsi);
    EXPECT_EQ(encodingByName("MacRomanEncoding"), BaseEncoding::MacRoman);
    // A CMap name is not a base encoding, so it maps to None, and None in turn has no table.
    EXPECT_EQ(encodingByName("Identity-H"), BaseEncoding::None);
    EXPECT_EQ(encodingNames(BaseEncoding::None), nullptr);
}

struct WidthCase {
    const char* font;
    const char* resolvesTo;   // nullptr: not a standard font
    const char* glyph;
    // In thousandths of the font size, so 556 means 0.556 em.
    int width;
};

// The later rows reach a standard font through an alias. In ABCDEF+Arial-BoldItalicMT the subset
// prefix is dropped, Arial becomes Helvetica, and Italic takes that family's name, Oblique. Style
// may follow a comma or a hyphen.
const WidthCase kWidthCases[] = {
    {"Helvetica", "Helvetica", "a", 556},
    {"Helvetica", "Helvetica", "space", 278},
    {"Helvetica-Bold", "Helvetica-Bold", "a", 556},
    {"Times-Roman", "Times-Roman", "a", 444},
    {"Times-Bold", "Times-Bold", "A", 722},
    {"Courier", "Courier", "W", 600},
    {"Symbol", "Symbol", "alpha", 631},
    {"ZapfDingbats", "ZapfDingbats", "a1", 974},
    {"Arial", "Helvetica", "a", 556},
    {"Arial,Bold", "Helvetica-Bold", "a", 556},
    {"ABCDEF+Arial-BoldItalicMT", "Helvetica-BoldOblique", "a", 556},
    {"TimesNewRomanPSMT", "Times-Roman", "a", 444},
    {"TimesNewRoman,Italic", "Times-Italic", "a", 500},
    {"CourierNewPS-BoldMT", "Courier-Bold", "a", 600},
    {"Verdana", nullptr, "a", 0},
};

TEST(FontEncodings, StandardFontsAndWidths) {
    for (const auto& c : kWidthCases) {
        const auto* m = standardFont(c.font);
        // A font outside the standard set has no metrics to query, so the row ends here and its
        // width field is unused.
        if (!c.resolvesTo) { EXPECT_EQ(m, nullptr) << c.font; continue; }
        ASSERT_NE(m, nullptr) << c.font;
        EXPECT_STREQ(m->fontName, c.resolvesTo) << c.font;
        EXPECT_EQ(standardWidth(*m, c.glyph), c.width) << c.font << " " << c.glyph;
    }
    const auto* helv = standardFont("Helvetica");
    // A missing glyph gives -1, which can't be confused with a real width of zero.
    EXPECT_EQ(standardWidth(*helv, "nosuchglyph"), -1);
    // The first flag alone selects Courier; with it off and the other three on, the result is the
    // bold italic Times.
    EXPECT_STREQ(standardFontByStyle(true, false, false, false)->fontName, "Courier");
    EXPECT_STREQ(standardFontByStyle(false, true, true, true)->fontName, "Times-BoldItalic");
}

}  // namespace
