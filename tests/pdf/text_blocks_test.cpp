// The block stage: spacing, size, overlap and column on both sides of their thresholds.
#include <gtest/gtest.h>

#include "text/blocks.h"
#include "text/clean.h"
#include "text/lines.h"
#include "text/order.h"
#include "text_fixture.h"

namespace pdf::text {
namespace {

using testing::PageBuilder;
using testing::Style;

struct BlockCase {
    const char* name;
    float spacing;     // baseline distance, em of the first line
    float sizeFactor;  // size of the second line
    float shift;       // second line starts this many points to the right
    bool sameBlock;
};

class TextBlocks : public ::testing::TestWithParam<BlockCase> {};

TEST_P(TextBlocks, SecondLineJoinsOrStartsBlock) {
    const BlockCase& c = GetParam();
    PageBuilder b;
    Style first;
    b.text("first line of the block", 72, 100, first);
    Style second;
    second.size = first.size * c.sizeFactor;
    b.text("second line", 72 + c.shift, 100 + c.spacing * first.size, second);
    std::vector<Glyph> glyphs = clean(b.page);
    std::vector<Line> lines = buildLines(glyphs);
    std::vector<Row> rows = readingOrder(lines);
    ASSERT_EQ(rows.size(), 2u) << c.name;
    std::vector<uint32_t> ids = assignBlocks(rows, lines);
    EXPECT_EQ(ids[0], 0u);
    EXPECT_EQ(ids[1] == ids[0], c.sameBlock) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextBlocks,
    ::testing::Values(BlockCase{"leading 1.2 em", 1.2f, 1, 0, true},
                      BlockCase{"CJK leading 1.8 em", 1.8f, 1, 0, true},
                      BlockCase{"1.9 em", 1.9f, 1, 0, true},
                      BlockCase{"2.1 em", 2.1f, 1, 0, false},
                      BlockCase{"paragraph gap 2.4 em", 2.4f, 1, 0, false},
                      BlockCase{"size 0.9", 1.2f, 0.9f, 0, true},
                      BlockCase{"size 0.8", 1.2f, 0.8f, 0, false},
                      BlockCase{"indented first line overlaps", 1.2f, 1, 30, true},
                      BlockCase{"beside, no overlap", 1.2f, 1, 150, false}),
    [](const ::testing::TestParamInfo<BlockCase>& info) { return "case" + std::to_string(info.index); });

// From the third line on, the block keeps the spacing of its first two lines.
TEST(TextBlocksSpacing, LaterLinesKeepTheFirstStep) {
    struct Case {
        float third;  // baseline step to the third line, em (the first step is 1.2 em)
        bool same;
    };
    for (Case c : {Case{1.2f, true}, Case{1.35f, true}, Case{1.42f, false}, Case{1.7f, false}}) {
        PageBuilder b;
        b.text("first line of the block", 72, 100);
        b.text("second line of the block", 72, 112);
        b.text("third line", 72, 112 + c.third * 10);
        std::vector<Glyph> glyphs = clean(b.page);
        std::vector<Line> lines = buildLines(glyphs);
        std::vector<Row> rows = readingOrder(lines);
        ASSERT_EQ(rows.size(), 3u);
        std::vector<uint32_t> ids = assignBlocks(rows, lines);
        EXPECT_EQ(ids[1], ids[0]) << c.third;
        EXPECT_EQ(ids[2] == ids[1], c.same) << c.third;
    }
}

TEST(TextBlocksColumns, ColumnsNeverShareABlock) {
    std::vector<Line> lines(2);
    lines[0].s0 = lines[1].s0 = 0;
    lines[0].s1 = lines[1].s1 = 100;
    lines[0].size = lines[1].size = 10;
    lines[0].t = 100;
    lines[1].t = 112;
    std::vector<Row> rows{Row{{0}, 0}, Row{{1}, 1}};
    EXPECT_EQ(assignBlocks(rows, lines), (std::vector<uint32_t>{0, 1}));
    rows[1].column = 0;
    EXPECT_EQ(assignBlocks(rows, lines), (std::vector<uint32_t>{0, 0}));
}

}  // namespace
}  // namespace pdf::text
