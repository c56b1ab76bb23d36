// The line stage: baselines, super/subscripts, fragments split at large jumps, directions.
#include <gtest/gtest.h>

#include <set>

#include "text/clean.h"
#include "text/lines.h"
#include "text/thresholds.h"
#include "text_fixture.h"

namespace pdf::text {
namespace {

using testing::PageBuilder;
using testing::Style;

// Fragments as "text@row", in the order the stage returns them.
std::vector<std::string> fragments(const PageContent& page) {
    // Lines refer to glyphs by index into this vector, so it has to outlive the loop below.
    std::vector<Glyph> glyphs = clean(page);
    std::vector<std::string> out;
    for (const Line& l : buildLines(glyphs)) {
        std::u32string s;
        // Glyph texts are joined as they come, with no blank for a gap, so pieces a word space
        // apart show up as "leftright".
        for (uint32_t g : l.glyphs) s += glyphs[g].text;
        out.push_back(toUtf8(s) + "@" + std::to_string(l.row));
    }
    return out;
}

using Frags = std::vector<std::string>;

struct BaselineCase {
    // Printed on failure only. The test's registered name is built from the case index, because
    // gtest allows no spaces or punctuation there.
    const char* name;
    float dy;          // baseline of the second piece below the first, in em of the first
    float sizeFactor;  // size of the second piece
    Frags expected;
};

class TextLinesBaseline : public ::testing::TestWithParam<BaselineCase> {};

TEST_P(TextLinesBaseline, Grouping) {
    const BaselineCase& c = GetParam();
    PageBuilder b;
    Style st;
    float pen = b.text("ab", 72, 100, st);
    Style second = st;
    second.size = st.size * c.sizeFactor;
    // The second piece starts at the pen position the first one left, so only the baseline offset
    // and the size decide the grouping. At the default size of 10, 0.45 em puts it at 104.5 (same
    // row) and 0.55 em at 105.5 (a row of its own). y grows down the page, so a negative dy raises
    // it and "cd" becomes row 0.
    b.text("cd", pen, 100 + c.dy * st.size, second);
    EXPECT_EQ(fragments(b.page), c.expected) << c.name;
}

// The superscript case rises 3.5 points at size 6. That is 0.58 em of its own size, more than the
// 0.55 em that separates equal sizes, yet it must stay on the line.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextLinesBaseline,
    ::testing::Values(BaselineCase{"same baseline", 0, 1, {"abcd@0"}},
                      BaselineCase{"0.2 em lower", 0.2f, 1, {"abcd@0"}},
                      BaselineCase{"0.45 em lower", 0.45f, 1, {"abcd@0"}},
                      BaselineCase{"0.55 em lower", 0.55f, 1, {"ab@0", "cd@1"}},
                      BaselineCase{"0.7 em lower", 0.7f, 1, {"ab@0", "cd@1"}},
                      BaselineCase{"0.7 em higher", -0.7f, 1, {"cd@0", "ab@1"}},
                      BaselineCase{"superscript 0.35 em up, 0.6 size", -0.35f, 0.6f, {"abcd@0"}},
                      BaselineCase{"subscript 0.2 em down, 0.6 size", 0.2f, 0.6f, {"abcd@0"}},
                      BaselineCase{"next line 1.2 em down", 1.2f, 1, {"ab@0", "cd@1"}}),
    [](const ::testing::TestParamInfo<BaselineCase>& info) { return "case" + std::to_string(info.index); });

struct JumpCase {
    const char* name;
    float gap;  // em
    Frags expected;
};

class TextLinesJump : public ::testing::TestWithParam<JumpCase> {};

TEST_P(TextLinesJump, SplitsFragments) {
    const JumpCase& c = GetParam();
    PageBuilder b;
    float pen = b.text("left", 72, 100);
    b.text("right", pen + c.gap * 10, 100);
    EXPECT_EQ(fragments(b.page), c.expected) << c.name;
}

// Splitting leaves the row alone: at 0.8 em (8 points) the two fragments still share row 0.
INSTANTIATE_TEST_SUITE_P(Cases, TextLinesJump,
                         ::testing::Values(JumpCase{"word space", 0.3f, {"leftright@0"}},
                                           JumpCase{"0.6 em", 0.6f, {"leftright@0"}},
                                           JumpCase{"0.8 em", 0.8f, {"left@0", "right@0"}},
                                           JumpCase{"column gutter", 3.0f, {"left@0", "right@0"}}),
                         [](const ::testing::TestParamInfo<JumpCase>& info) { return "case" + std::to_string(info.index); });

TEST(TextLines, GlyphsSortedAlongTheLineWhateverTheContentOrder) {
    PageBuilder b;
    b.text("d", 87, 100);
    b.text("b", 77, 100);
    b.text("a", 72, 100);
    // The glyphs are 5 points wide and touch once sorted. This one sits 0.05 em lower, so sorting
    // by baseline first would misplace it.
    b.text("c", 82, 100.5f);
    EXPECT_EQ(fragments(b.page), Frags{"abcd@0"});
}

TEST(TextLines, DirectionsNeverShareALine) {
    PageBuilder b;
    b.text("flat", 72, 100);
    Style down;
    down.dirX = 0;
    down.dirY = 1;
    b.text("down", 95, 100, down);  // starts where "flat" ends, on its baseline
    Frags f = fragments(b.page);
    ASSERT_EQ(f.size(), 2u);
    // Only the text up to "@" is compared; the row numbers are left open.
    EXPECT_EQ(f[0].substr(0, 5), "flat@");
    EXPECT_EQ(f[1].substr(0, 5), "down@");
}

TEST(TextLines, RotatedLinesOrderedAcrossTheirDirection) {
    PageBuilder b;
    Style down;
    down.dirX = 0;
    down.dirY = 1;
    // Text running down the page has its next line to the left, so x = 60 precedes x = 48. Drawing
    // them in the opposite order shows that position decides.
    b.text("second", 48, 100, down);  // to the left: read after
    b.text("first", 60, 100, down);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(fragments(b.page), (Frags{"first@0", "second@1"}));
}

TEST(TextLines, FragmentGeometry) {
    PageBuilder b;
    Style big;
    big.size = 20;
    float pen = b.text("x", 72, 100);
    b.text("Y", pen, 101, big);
    std::vector<Glyph> glyphs = clean(b.page);
    std::vector<Line> lines = buildLines(glyphs);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FLOAT_EQ(lines[0].s0, 72);
    EXPECT_FLOAT_EQ(lines[0].s1, 72 + 5 + 10);
    EXPECT_FLOAT_EQ(lines[0].t, 101);  // the baseline of its largest glyph
    EXPECT_FLOAT_EQ(lines[0].size, 20);
    // Smaller means higher on the page: the top must lie above 91, over half of the larger size
    // above the baseline.
    EXPECT_LT(lines[0].top, 101 - 0.5f * 20);
}

// A huge glyph with many tiny ones on baselines of their own within its reach: a line gathers
// at most kMaxLineClusters of them; every glyph still comes out once.
TEST(TextLines, ManySmallClustersBesideAHugeGlyphKeepEveryGlyph) {
    PageBuilder b;
    Style huge;
    huge.size = 2000;
    b.text("H", 72, 500, huge);
    Style tiny;
    tiny.size = 1;
    const int count = 192;
    static_assert(count > 2 * kMaxLineClusters, "more clusters than one line takes");
    // Each step down is 0.6 em of the tiny size, enough for a separate baseline, while all 192
    // span only about 115 points, under 0.06 em of the huge glyph.
    for (int i = 0; i < count; ++i) b.text("x", 1200 + 2.0f * i, 500 + 0.6f * i, tiny);
    std::vector<Glyph> glyphs = clean(b.page);
    std::vector<Line> lines = buildLines(glyphs);
    size_t shown = 0;
    std::set<uint32_t> rows;
    for (const Line& l : lines) {
        shown += l.glyphs.size();
        rows.insert(l.row);
    }
    EXPECT_EQ(shown, static_cast<size_t>(count + 1));
    // Fragments of one row share its number, so the set counts rows, not fragments.
    EXPECT_GT(rows.size(), 2u);
}

}  // namespace
}  // namespace pdf::text
