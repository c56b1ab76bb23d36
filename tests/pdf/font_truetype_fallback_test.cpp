// A TrueType font marked symbolic but without a program has no cmap to read its codes through:
// the codes read as Standard text. With a program, or with a symbol font's own encoding, not.
#include <gtest/gtest.h>

#include <string>

#include "api/document.h"
#include "pdf_builder.h"

namespace {

std::u32string shown(const std::string& font, const std::string& bytes) {
    auto opened = pdf::Document::openMemory(pdftest::simpleDocument(
        {{"BT /F1 12 Tf 10 50 Td (" + bytes + ") Tj ET", ""}}, "<< /Font << /F1 1 0 R >> >>", "[0 0 200 100]",
        {font, pdftest::stream("", "begincmap 1 begincodespacerange <00> <FF> endcodespacerange "
                                   "1 beginbfrange <20> <20> <0020> endbfrange endcmap")}));
    if (!opened) {
        ADD_FAILURE() << opened.detail;
        return {};
    }
    std::u32string out;
    for (const pdf::Glyph& g : opened.value->pageContent(0).glyphs) out += g.text;
    return out;
}

struct FallbackCase {
    const char* name;
    const char* font;  // object 1; object 2 is a ToUnicode that maps only the space
    const char* bytes;
    std::u32string text;
};

class FontTrueTypeFallback : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(FontTrueTypeFallback, CodesWithoutAProgram) {
    EXPECT_EQ(shown(GetParam().font, GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FontTrueTypeFallback,
    ::testing::Values(
        FallbackCase{"SymbolicWithoutProgram",
                     "<< /Type /Font /Subtype /TrueType /BaseFont /Arial-ItalicMT /ToUnicode 2 0 R "
                     "/FontDescriptor << /Type /FontDescriptor /FontName /Arial-ItalicMT /Flags 4 >> >>",
                     "Hi, 86", U"Hi, 86"},
        FallbackCase{"NonsymbolicWithoutProgram",
                     "<< /Type /Font /Subtype /TrueType /BaseFont /Arial /ToUnicode 2 0 R "
                     "/FontDescriptor << /Type /FontDescriptor /FontName /Arial /Flags 32 >> >>",
                     "Hi, 86", U"Hi, 86"},
        // The ToUnicode entry still wins for the codes it maps.
        FallbackCase{"ToUnicodeFirst",
                     "<< /Type /Font /Subtype /TrueType /BaseFont /Arial /ToUnicode 2 0 R "
                     "/FontDescriptor << /Type /FontDescriptor /FontName /Arial /Flags 4 >> >>",
                     " ", U" "},
        // A symbol font keeps its own encoding: 'a' is alpha.
        FallbackCase{"SymbolFontName",
                     "<< /Type /Font /Subtype /TrueType /BaseFont /Symbol "
                     "/FontDescriptor << /Type /FontDescriptor /FontName /Symbol /Flags 4 >> >>",
                     "a", U"\u03B1"}),
    [](const ::testing::TestParamInfo<FallbackCase>& i) { return std::string(i.param.name); });

}  // namespace
