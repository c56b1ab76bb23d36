// Symbol and Wingdings known by their names, and the private-use codes producers write for them.
#include <gtest/gtest.h>

#include <string>

#include "font/symbol_faces.h"

using namespace pdf;

namespace {

// One row pairs a font name as a PDF might write it with the face it must resolve to; None stands
// for a name that must not be taken for either symbol font.
struct FaceCase {
    const char* baseFont;
    SymbolFace face;
};

TEST(FontSymbolFaces, ByName) {
    // Subset prefixes, style suffixes and encoding suffixes must not hide a face, yet a longer
    // name is no match: "SymbolMT-Identity-H" is Symbol, while "SymbolMTX" and "Wingdings-2" are
    // None. A prefix with nothing after it is None too.
    const FaceCase cases[] = {
        {"Symbol", SymbolFace::Symbol},           {"SymbolMT", SymbolFace::Symbol},
        {"ABCDEF+SymbolMT", SymbolFace::Symbol},  {"Symbol,Bold", SymbolFace::Symbol},
        {"Symbol-Regular", SymbolFace::Symbol},   {"SymbolSans", SymbolFace::None},
        {"SymbolMT-Identity-H", SymbolFace::Symbol}, {"SymbolMTX", SymbolFace::None},
        {"Wingdings-Regular-Identity-H", SymbolFace::Wingdings},
        {"Wingdings", SymbolFace::Wingdings},     {"Wingdings-Regular", SymbolFace::Wingdings},
        {"ABCDEF+Wingdings,Bold", SymbolFace::Wingdings}, {"Wingdings 3", SymbolFace::None},
        {"Wingdings2", SymbolFace::None},         {"Wingdings-2", SymbolFace::None},
        {"Webdings", SymbolFace::None},           {"Arial", SymbolFace::None},
        {"DAAAAA+OpenSymbol", SymbolFace::Symbol}, {"StandardSymbolsPS", SymbolFace::Symbol},
        {"StandardSymL", SymbolFace::Symbol},     {"Calibri", SymbolFace::None},
        {"", SymbolFace::None},                   {"ABCDEF+", SymbolFace::None},
    };
    for (const FaceCase& c : cases) EXPECT_EQ(symbolFaceOf(c.baseFont), c.face) << c.baseFont;
}

struct TextCase {
    SymbolFace face;
    uint8_t code;
    std::u32string text;   // empty: no text
};

TEST(FontSymbolFaces, TextOfCodes) {
    // Symbol 0x44 must give the increment sign U+2206, not Greek delta U+0394, and 0x6D the Greek
    // mu U+03BC, not the micro sign U+00B5.
    const TextCase cases[] = {
        {SymbolFace::Wingdings, 0x20, U" "},       {SymbolFace::Wingdings, 0x6C, U"\u25CF"},
        {SymbolFace::Wingdings, 0x9F, U"\u2022"},  {SymbolFace::Wingdings, 0x81, U"\u2460"},
        {SymbolFace::Wingdings, 0xFE, U"\u2611"},  {SymbolFace::Wingdings, 0xFF, U""},
        {SymbolFace::Wingdings, 0x00, U""},        {SymbolFace::Wingdings, 0x2A, U""},
        {SymbolFace::Symbol, 0xB7, U"\u2022"},     {SymbolFace::Symbol, 0x44, U"\u2206"},
        {SymbolFace::Symbol, 0x61, U"\u03B1"},     {SymbolFace::Symbol, 0x6D, U"\u03BC"},
        {SymbolFace::Symbol, 0x00, U""},           {SymbolFace::None, 0x41, U""},
        {SymbolFace::Symbol, 0x20, U" "},          {SymbolFace::Symbol, 0x7F, U""},   // first code; an unused one
        {SymbolFace::Wingdings, 0xA7, U"\u25AA"},  {SymbolFace::Wingdings, 0xD8, U"\u27A2"},  // list bullets
        {SymbolFace::Wingdings, 0xFC, U"\u2713"},  {SymbolFace::Wingdings, 0x41, U"\u270C"},
    };
    for (const TextCase& c : cases) {
        // Starts non-empty so that rows without text prove the call clears the output, rather than
        // just returning false.
        std::u32string out = U"stale";
        // The casts print the code as a number; a uint8_t would be streamed as a character.
        EXPECT_EQ(symbolFaceText(c.face, c.code, out), !c.text.empty()) << int(c.face) << " " << int(c.code);
        EXPECT_EQ(out, c.text) << int(c.face) << " " << int(c.code);
    }
}

TEST(FontSymbolFaces, PrivateUseCodes) {
    uint8_t code = 0;
    EXPECT_TRUE(symbolPrivateUseCode(U"\uF0B7", code));
    EXPECT_EQ(code, 0xB7);
    // The low end of the accepted range. code still holds 0xB7 from the call before, so reading 0
    // shows it was written.
    EXPECT_TRUE(symbolPrivateUseCode(U"\uF000", code));
    EXPECT_EQ(code, 0);
    // U+F100 and U+EFFF lie just outside U+F000 to U+F0FF, though both are private use.
    EXPECT_FALSE(symbolPrivateUseCode(U"\uF100", code));
    EXPECT_FALSE(symbolPrivateUseCode(U"\uEFFF", code));
    // Exactly one character is accepted, so two valid ones fail as the empty string does.
    EXPECT_FALSE(symbolPrivateUseCode(U"\uF0B7\uF0B7", code));
    EXPECT_FALSE(symbolPrivateUseCode(U"", code));
    EXPECT_TRUE(isPrivateUse(0xE000));
    EXPECT_TRUE(isPrivateUse(0xF8FF));
    EXPECT_TRUE(isPrivateUse(0xF0000));
    EXPECT_TRUE(isPrivateUse(0x10FFFD));
    // The neighbours on either side of the U+E000 to U+F8FF block.
    EXPECT_FALSE(isPrivateUse(0xDFFF));
    EXPECT_FALSE(isPrivateUse(0xF900));
    EXPECT_FALSE(isPrivateUse(0x4E00));
}

}  // namespace
