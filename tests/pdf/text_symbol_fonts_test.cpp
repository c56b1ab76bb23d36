// Private-use codes of symbol fonts (list bullets, Greek from the Symbol font) to the characters
// they stand for, by the font's name; the clean stage applies it per glyph.
#include <gtest/gtest.h>

#include "text/clean.h"
#include "text/symbol_fonts.h"
#include "text_fixture.h"

namespace pdf::text {
namespace {

using testing::PageBuilder;
using testing::Style;

struct SymbolCase {
    const char* font;
    char32_t code;
    char32_t expected;  // 0: left as it is
};

class TextSymbolFonts : public ::testing::TestWithParam<SymbolCase> {};

TEST_P(TextSymbolFonts, CharacterOfTheCode) {
    const SymbolCase& c = GetParam();
    EXPECT_EQ(static_cast<uint32_t>(symbolFontChar(c.font, c.code)), static_cast<uint32_t>(c.expected))
        << c.font << " U+" << std::hex << static_cast<uint32_t>(c.code);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextSymbolFonts,
    ::testing::Values(SymbolCase{"Symbol", 0xF0B7, 0x2022},            // the bullet of a word processor's list
                      SymbolCase{"ABCDEF+SymbolMT", 0xF0B7, 0x2022},   // subset, MT suffix
                      SymbolCase{"Symbol,Bold", 0xF061, 0x03B1},       // alpha
                      SymbolCase{"DAAAAA+OpenSymbol", 0xF0B7, 0x2022}, // drawn in Symbol's place
                      SymbolCase{"Symbol", 0xF020, 0x0020},            // first code of the area
                      SymbolCase{"Symbol", 0xF01F, 0},                 // below the area
                      SymbolCase{"Symbol", 0xF100, 0},                 // above it
                      SymbolCase{"Symbol", 0x2022, 0},                 // already a character
                      SymbolCase{"Symbol", 0xF07F, 0},                 // a code Symbol leaves unused
                      SymbolCase{"Symbol", 0xF0F0, 0},                 // its logo has no character either
                      SymbolCase{"Wingdings-Regular", 0xF0A7, 0x25AA}, // square bullet
                      SymbolCase{"BCDEFG+Wingdings", 0xF0D8, 0x27A2},  // arrowhead bullet
                      SymbolCase{"Wingdings", 0xF0FC, 0x2713},         // check mark
                      SymbolCase{"Wingdings", 0xF041, 0},              // a picture without a character
                      SymbolCase{"Wingdings2", 0xF0A7, 0},             // another layout
                      SymbolCase{"Calibri", 0xF0B7, 0},                // no symbol font: the code says nothing
                      SymbolCase{"", 0xF0B7, 0}),
    [](const ::testing::TestParamInfo<SymbolCase>& info) { return "case" + std::to_string(info.index); });

// The clean stage maps a glyph by its own font: the same code in a text font stays.
TEST(TextSymbolFonts, CleanMapsByTheGlyphsFont) {
    PageBuilder b;
    b.page.fonts = {"ABCDEF+Symbol", "ABCDEF+Calibri"};
    Style sym, text;
    sym.font = 0;
    text.font = 1;
    b.text(std::u32string(1, char32_t(0xF0B7)), 72, 100, sym);
    b.text(U" Item", 77, 100, text);
    b.text(std::u32string(1, char32_t(0xF0B7)), 72, 120, text);
    std::u32string s;
    for (const Glyph& g : clean(b.page)) s += g.text;
    EXPECT_EQ(toUtf8(s), toUtf8(std::u32string(U"\u2022 Item\uF0B7")));
}

}  // namespace
}  // namespace pdf::text
