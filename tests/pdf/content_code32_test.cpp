// Word spacing (Tw) applies to every single-byte code 32, whatever the font draws for it; when
// that is not a space, the added spacing is a gap after the glyph and the words stay apart.
#include <gtest/gtest.h>

#include <string>

#include "api/document.h"
#include "pdf_builder.h"

namespace {

constexpr float kTol = 1e-3f;

// A font with widths 500 for codes 32..33; `differences` names their glyphs.
std::string font(const std::string& differences) {
    return "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 32 /LastChar 33 /Widths [500 500] "
           "/Encoding << /Differences [" + differences + "] >> >>";
}

struct Code32Case {
    const char* name;
    const char* differences;
    const char* text;        // the page's text
    float advOfCode32;       // advance of the code 32 glyph record at 20 pt with 50 Tw
};

class ContentCode32 : public ::testing::TestWithParam<Code32Case> {};

TEST_P(ContentCode32, WordSpacingAfterCode32) {
    const Code32Case& c = GetParam();
    auto opened = pdf::Document::openMemory(pdftest::simpleDocument(
        {{"BT /F1 20 Tf 50 Tw 10 50 Td (! !) Tj ET", ""}}, "<< /Font << /F1 1 0 R >> >>", "[0 0 200 100]",
        {font(c.differences)}));
    ASSERT_TRUE(opened) << opened.detail;
    const pdf::PageContent& page = opened.value->pageContent(0);
    ASSERT_EQ(page.glyphs.size(), 3u);
    EXPECT_NEAR(page.glyphs[1].adv, c.advOfCode32, kTol);
    EXPECT_NEAR(page.glyphs[2].x, 80, kTol);  // 10 + 10 + 10 + 50 either way
    std::string text = opened.value->textUtf8();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    EXPECT_EQ(text, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContentCode32,
    ::testing::Values(
        // The space covers the gap it makes.
        Code32Case{"SpaceGlyph", "32 /space 33 /A", "A A", 60},
        // A letter at code 32: only its own width; the spacing separates the next word.
        Code32Case{"LetterGlyph", "32 /A 33 /A", "AA A", 10}),
    [](const ::testing::TestParamInfo<Code32Case>& i) { return std::string(i.param.name); });

}  // namespace
