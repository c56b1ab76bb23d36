// Word breaks inside a line: gaps on both sides of each threshold, explicit spaces, CJK.
#include <gtest/gtest.h>

#include "text/clean.h"
#include "text/lines.h"
#include "text/words.h"
#include "text_fixture.h"

namespace pdf::text {
namespace {

using testing::PageBuilder;
using testing::Style;

// Line fragments after the word stage, fragments separated by '/'.
std::string words(const PageContent& page) {
    std::vector<Glyph> glyphs = clean(page);
    std::vector<Line> lines = buildLines(glyphs);
    std::u32string out;
    for (const Line& line : lines) {
        if (!out.empty()) out += U'/';
        std::vector<int32_t> items;
        appendWords(glyphs, line, items);
        for (int32_t it : items) out += it == kSpaceItem ? std::u32string(U" ") : glyphs[it].text;
    }
    return toUtf8(out);
}

struct GapCase {
    const char* name;
    const char* first;
    bool explicitSpace;  // an explicit space glyph follows `first`
    float spaceAdv;      // its advance in em (0: it overlaps the next glyph)
    float gap;           // extra distance before `second`, in em
    const char* second;
    const char* expected;
};

class TextWordGap : public ::testing::TestWithParam<GapCase> {};

TEST_P(TextWordGap, SpaceDecision) {
    const GapCase& c = GetParam();
    PageBuilder b;
    Style st;
    float pen = b.text(c.first, 72, 100, st);
    if (c.explicitSpace) {
        Style sp = st;
        sp.adv = c.spaceAdv;
        pen = b.text(" ", pen, 100, sp);
    }
    b.text(c.second, pen + c.gap * st.size, 100, st);
    EXPECT_EQ(words(b.page), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextWordGap,
    ::testing::Values(
        // Geometric gaps around kWordGap (0.15 em).
        GapCase{"touching", "ab", false, 0, 0.0f, "cd", "abcd"},
        GapCase{"tracking 0.09 em", "ab", false, 0, 0.09f, "cd", "abcd"},
        GapCase{"just below threshold", "ab", false, 0, 0.13f, "cd", "abcd"},
        GapCase{"condensed word space 0.17 em", "ab", false, 0, 0.17f, "cd", "ab cd"},
        GapCase{"word space 0.2 em", "ab", false, 0, 0.2f, "cd", "ab cd"},
        GapCase{"wide justified space 0.65 em", "ab", false, 0, 0.65f, "cd", "ab cd"},
        GapCase{"overlap is not a space", "ab", false, 0, -0.1f, "cd", "abcd"},
        // Explicit spaces: one space, whatever the TJ gap adds.
        GapCase{"explicit space", "ab", true, 0.25f, 0.0f, "cd", "ab cd"},
        GapCase{"explicit space plus TJ gap", "ab", true, 0.25f, 0.4f, "cd", "ab cd"},
        GapCase{"explicit space, small visual gap", "ab", true, 0.0f, 0.05f, "cd", "ab cd"},
        GapCase{"explicit space overprinted by next glyph", "ab", true, 0.0f, 0.01f, "cd", "abcd"},
        GapCase{"two explicit spaces", "ab ", true, 0.25f, 0.0f, "cd", "ab cd"},
        GapCase{"trailing explicit space", "ab", true, 0.25f, 0.0f, "", "ab"},
        // CJK: no space between ideographs unless the gap exceeds a whole character.
        GapCase{"justified Chinese 0.3 em", "中文", false, 0, 0.3f, "字", "中文字"},
        GapCase{"Chinese 0.5 em", "中文", false, 0, 0.5f, "字", "中文字"},
        GapCase{"Chinese 0.65 em", "中文", false, 0, 0.65f, "字", "中文 字"},
        GapCase{"Chinese gap over one character", "中文", false, 0, 1.05f, "字", "中文/字"},
        GapCase{"Chinese then Latin 0.2 em", "中文", false, 0, 0.2f, "PDF", "中文PDF"},
        GapCase{"Chinese then Latin 0.3 em", "中文", false, 0, 0.3f, "PDF", "中文 PDF"},
        GapCase{"Latin then Chinese 0.2 em", "PDF", false, 0, 0.2f, "中文", "PDF中文"},
        GapCase{"explicit space between ideographs", "中", true, 0.5f, 0.0f, "文", "中 文"}),
    [](const ::testing::TestParamInfo<GapCase>& info) { return "case" + std::to_string(info.index); });

// Kept separate from the table: it needs a fragment just wide enough to stay one line.
TEST(TextWords, ChineseGapBelowLineSplitStaysOneFragment) {
    PageBuilder b;
    Style st;
    st.adv = 1.0f;
    float pen = b.text("中文", 72, 100, st);
    b.text("字", pen + 0.55f * st.size, 100, st);
    EXPECT_EQ(words(b.page), "中文字");
}

// Letter-spaced headings: every letter 0.2 em apart, words 0.6 em apart.
TEST(TextWords, LetterSpacedHeadingKeepsWords) {
    PageBuilder b;
    Style st;
    float x = 72;
    for (const char* word : {"SPACED", "TITLE"}) {
        for (const char* p = word; *p; ++p) x = b.text(std::string(1, *p), x, 100, st) + 0.2f * st.size;
        x += 0.4f * st.size;
    }
    EXPECT_EQ(words(b.page), "SPACED TITLE");
}

// A short line whose only gaps are word spaces must not be mistaken for letter spacing.
TEST(TextWords, ShortLineOfSingleLetterWords) {
    PageBuilder b;
    Style st;
    float x = 72;
    for (const char* w : {"a", "b", "c"}) x = b.text(w, x, 100, st) + 0.25f * st.size;
    EXPECT_EQ(words(b.page), "a b c");
}

// The gap is measured along the line direction: a line rotated 90 degrees behaves the same.
TEST(TextWords, GapMeasuredAlongRotatedLine) {
    for (float gap : {0.09f, 0.2f}) {
        PageBuilder b;
        Style st;
        st.dirX = 0;
        st.dirY = 1;
        float pen = b.text("ab", 300, 100, st);
        b.text("cd", 300, pen + gap * st.size, st);
        EXPECT_EQ(words(b.page), gap < 0.15f ? "abcd" : "ab cd") << gap;
    }
}

}  // namespace
}  // namespace pdf::text
