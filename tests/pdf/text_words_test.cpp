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

// An OCR text layer: invisible words, each one run of glyphs, the pen jumping between them.
struct LayerCase {
    const char* name;
    std::vector<const char*> pieces;  // each drawn as one run
    float jump;                       // move from the pen after a piece to the next, in em
    uint8_t renderMode;
    const char* expected;
};

class TextInvisibleLayer : public ::testing::TestWithParam<LayerCase> {};

TEST_P(TextInvisibleLayer, WordBreaks) {
    const LayerCase& c = GetParam();
    PageBuilder b;
    Style st;
    st.renderMode = c.renderMode;
    float x = 72;
    for (const char* piece : c.pieces) x = b.text(piece, x, 100, st) + c.jump * st.size;
    EXPECT_EQ(words(b.page), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextInvisibleLayer,
    ::testing::Values(
        // Words drawn whole, no space glyph in the layer: any jump over kPenContinuity (0.01 em),
        // forward or back, places the next word.
        LayerCase{"words 0.06 em apart", {"tax", "office", "form"}, 0.06f, 3, "tax office form"},
        LayerCase{"words 0.02 em apart", {"tax", "office", "form"}, 0.02f, 3, "tax office form"},
        LayerCase{"words 0.005 em apart", {"tax", "office", "form"}, 0.005f, 3, "taxofficeform"},
        LayerCase{"words touching", {"tax", "office", "form"}, 0.0f, 3, "taxofficeform"},
        LayerCase{"words overlapping", {"tax", "office", "form"}, -0.05f, 3, "tax office form"},
        // A layer with space glyphs may be kerned text: forward jumps over kInvisibleWordJump (0.04 em).
        LayerCase{"spaced layer, words 0.05 em apart", {"tax ", "office", "form"}, 0.05f, 3, "tax office form"},
        LayerCase{"spaced layer, words 0.03 em apart", {"tax ", "office", "form"}, 0.03f, 3, "tax officeform"},
        LayerCase{"spaced layer, words overlapping", {"tax ", "office", "form"}, -0.05f, 3, "tax officeform"},
        LayerCase{"visible runs overlapping", {"tax", "office", "form"}, -0.05f, 0, "taxofficeform"},
        LayerCase{"word space over kWordGap", {"tax", "office"}, 0.2f, 3, "tax office"},
        // Visible text is kerned and tracked: the gap rule (kWordGap) alone decides.
        LayerCase{"visible runs 0.06 em apart", {"tax", "office", "form"}, 0.06f, 0, "taxofficeform"},
        LayerCase{"clip-only runs 0.06 em apart", {"tax", "office", "form"}, 0.06f, 7, "taxofficeform"},
        // Glyph by glyph: every move jumps, so jumps say nothing about words.
        LayerCase{"letters placed one by one", {"t", "a", "x", "e", "s"}, 0.06f, 3, "taxes"},
        LayerCase{"as many jumps as run-ons", {"to", "a", "be"}, 0.06f, 3, "toabe"},
        LayerCase{"one run-on more than jumps", {"to", "be", "or"}, 0.06f, 3, "to be or"},
        LayerCase{"three-letter words, more run-ons", {"tax", "and", "fee"}, 0.06f, 3, "tax and fee"},
        // CJK characters one by one keep kCjkGap; a CJK run beside a Latin word keeps kCjkLatinGap.
        LayerCase{"ideographs one by one", {"臺", "北", "市"}, 0.06f, 3, "臺北市"},
        LayerCase{"ideograph runs", {"臺北市", "政府"}, 0.06f, 3, "臺北市政府"},
        LayerCase{"Latin then ideographs", {"ATM", "服務"}, 0.06f, 3, "ATM服務"}),
    [](const ::testing::TestParamInfo<LayerCase>& info) { return "case" + std::to_string(info.index); });

// An OCR layer's CJK text: one-character words, each with a space glyph stretched with it over
// its cell (half the cell each), the next character where the cell ends.
struct CellCase {
    const char* name;
    const char* text;  // characters, a space glyph after each but the last
    float pitch;       // cell, in em
    uint8_t renderMode;
    const char* expected;
};

class TextInvisibleCells : public ::testing::TestWithParam<CellCase> {};

TEST_P(TextInvisibleCells, WordBreaks) {
    const CellCase& c = GetParam();
    PageBuilder b;
    Style st;
    st.renderMode = c.renderMode;
    st.adv = c.pitch / 2;
    const std::u32string text = fromUtf8(c.text);
    float x = 72;
    for (size_t k = 0; k < text.size(); ++k) {
        std::u32string word(1, text[k]);
        if (k + 1 < text.size()) word += U' ';
        x = b.text(word, x, 100, st);
    }
    EXPECT_EQ(words(b.page), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextInvisibleCells,
    ::testing::Values(
        // Between two invisible ideographs the gap from one em after the first decides (kCjkGap 0.6).
        CellCase{"set solid", "臺北市", 1.0f, 3, "臺北市"},
        CellCase{"cells of 1.3 em", "臺北市", 1.3f, 3, "臺北市"},
        CellCase{"cells of 1.5 em", "臺北市", 1.5f, 3, "臺北市"},
        CellCase{"cells of 1.7 em: spaced out", "公告", 1.7f, 3, "公 告"},
        CellCase{"cells of 3 em: spaced out", "公告", 3.0f, 3, "公 告"},
        // Visible text: the space glyph is what the producer typed.
        CellCase{"visible, set solid", "臺北市", 1.0f, 0, "臺 北 市"},
        // Beside Latin the space glyph stays a word break.
        CellCase{"Latin and an ideograph", "A臺", 1.0f, 3, "A 臺"},
        CellCase{"ideograph and a digit", "臺1", 1.0f, 3, "臺 1"}),
    [](const ::testing::TestParamInfo<CellCase>& info) { return "case" + std::to_string(info.index); });

// A space glyph the next word's placement reaches over: a word end in an invisible layer drawn
// word by word; in visible text the producer moved back over it (kExplicitSpaceMinGap).
TEST(TextWords, InvisibleLayerSpaceGlyphOverprinted) {
    for (uint8_t mode : {uint8_t(0), uint8_t(3)}) {
        PageBuilder b;
        Style st;
        st.renderMode = mode;
        Style sp = st;
        sp.adv = 0;
        float x = b.text("notice", 72, 100, st);
        x = b.text(" ", x, 100, sp) + 0.02f * st.size;
        b.text("board", x, 100, st);
        EXPECT_EQ(words(b.page), mode == 3 ? "notice board" : "noticeboard") << int(mode);
    }
}

// A word's run reaching over the start of the next word (and over its own space glyph): the
// runs keep together along the line, in turn.
TEST(TextWords, InvisibleRunsReachingOverTheNextWord) {
    for (float reach : {0.1f, 0.3f, 0.45f}) {
        PageBuilder b;
        Style st;
        st.renderMode = 3;
        float x = b.text("change ", 72, 100, st);
        x = b.text("of ", x - (0.5f + reach) * st.size, 100, st);
        b.text("address", x - reach * st.size, 100, st);
        EXPECT_EQ(words(b.page), "change of address") << reach;
    }
}

// A layer that writes space glyphs is kerned text as often as it is placed word by word: a move
// back stays inside the word.
TEST(TextWords, InvisibleLayerWithSpacesKeepsMovesBack) {
    PageBuilder b;
    Style st;
    st.renderMode = 3;
    float x = b.text("Wa", 72, 100, st) - 0.05f * st.size;
    x = b.text("ve ", x, 100, st);
    b.text("table", x, 100, st);
    EXPECT_EQ(words(b.page), "Wave table");
}

// One layer with a space glyph after some words and none after others: one blank each time.
TEST(TextWords, InvisibleLayerWithSomeSpaceGlyphs) {
    PageBuilder b;
    Style st;
    st.renderMode = 3;
    float x = b.text("notice ", 72, 100, st) + 0.06f * st.size;
    x = b.text("of", x, 100, st) + 0.06f * st.size;
    b.text("change", x, 100, st);
    EXPECT_EQ(words(b.page), "notice of change");
}

}  // namespace
}  // namespace pdf::text
