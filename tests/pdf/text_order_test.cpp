// The reading-order stage: column cuts on both sides of their thresholds, zones, directions.
#include <gtest/gtest.h>

#include <algorithm>

#include "text/clean.h"
#include "text/lines.h"
#include "text/order.h"
#include "text_fixture.h"

namespace pdf::text {
namespace {

using testing::PageBuilder;
using testing::Style;

// Rows in reading order as "fragment+fragment", with the column number.
std::vector<std::string> rows(const PageContent& page) {
    std::vector<Glyph> glyphs = clean(page);
    std::vector<Line> lines = buildLines(glyphs);
    std::vector<std::string> out;
    for (const Row& r : readingOrder(lines)) {
        std::u32string s;
        for (uint32_t li : r.lines) {
            if (!s.empty()) s += U'+';
            for (uint32_t g : lines[li].glyphs) s += glyphs[g].text;
        }
        out.push_back(toUtf8(s) + "#" + std::to_string(r.column));
    }
    return out;
}

std::string repeat(char c, int n) { return std::string(static_cast<size_t>(n), c); }

struct ColumnCase {
    const char* name;
    int widthEm;  // width of each side, in em (two glyphs per em)
    float gapEm;  // gutter
    bool columns; // read as two columns
};

class TextOrderColumns : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(TextOrderColumns, CutOrRows) {
    const ColumnCase& c = GetParam();
    PageBuilder b;
    std::string left = repeat('l', c.widthEm * 2), right = repeat('r', c.widthEm * 2);
    for (int i = 0; i < 3; ++i) {
        float y = 100 + 12.0f * i;
        float pen = b.text(left, 72, y);
        b.text(right, pen + c.gapEm * 10, y);
    }
    std::vector<std::string> r = rows(b.page);
    if (c.columns) {
        ASSERT_EQ(r.size(), 6u) << c.name;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(r[i].substr(0, left.size() + 1), left + "#") << c.name;
            EXPECT_EQ(r[3 + i].substr(0, right.size() + 1), right + "#") << c.name;
        }
        EXPECT_NE(r[0].substr(r[0].find('#')), r[3].substr(r[3].find('#'))) << "columns are numbered apart";
    } else {
        ASSERT_EQ(r.size(), 3u) << c.name;
        for (const std::string& row : r) EXPECT_EQ(row.find(left), 0u) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextOrderColumns,
    ::testing::Values(ColumnCase{"wide columns, gutter 0.6 em: one line", 20, 0.6f, false},
                      ColumnCase{"wide columns, gutter 0.8 em", 20, 0.8f, true},
                      ColumnCase{"wide columns, 10 pt gutter", 20, 1.0f, true},
                      ColumnCase{"wide columns, gutter 3 em", 20, 3.0f, true},
                      ColumnCase{"9 em parts: rows", 9, 3.0f, false},
                      ColumnCase{"11 em parts: columns", 11, 3.0f, true}),
    [](const ::testing::TestParamInfo<ColumnCase>& info) { return "case" + std::to_string(info.index); });

// One line is never read as columns, however wide its gap.
TEST(TextOrder, SingleLineWithWideGapStaysOneRow) {
    PageBuilder b;
    float pen = b.text(repeat('a', 30), 72, 100);
    b.text(repeat('b', 30), pen + 30, 100);
    b.text(repeat('c', 90), 72, 200);  // another zone below
    std::vector<std::string> r = rows(b.page);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].substr(0, 62), repeat('a', 30) + "+" + repeat('b', 30) + "#");
}

TEST(TextOrder, ThreeColumnsLeftToRight) {
    PageBuilder b;
    for (int col = 0; col < 3; ++col)
        for (int i = 0; i < 2; ++i)
            b.text(std::string(24, static_cast<char>('a' + col)), 40 + col * 150.0f, 100 + 12.0f * i);
    std::vector<std::string> r = rows(b.page);
    ASSERT_EQ(r.size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(r[i][0], 'a' + i / 2) << i;
}

TEST(TextOrder, HeaderZoneThenColumnsThenFooter) {
    PageBuilder b;
    b.text(repeat('h', 90), 72, 60);
    for (int i = 0; i < 4; ++i) {
        b.text(repeat('l', 40), 72, 100 + 12.0f * i);
        b.text(repeat('r', 40), 300, 100 + 12.0f * i);
    }
    b.text(repeat('f', 90), 72, 700);
    std::vector<std::string> r = rows(b.page);
    std::string order;
    for (const std::string& row : r) order += row[0];
    EXPECT_EQ(order, "hllllrrrrf");
}

// Content order does not decide: a header written last still comes first.
TEST(TextOrder, HeaderWrittenLastComesFirst) {
    PageBuilder b;
    b.text(repeat('b', 40), 72, 100);
    b.text(repeat('h', 40), 72, 60);
    std::vector<std::string> r = rows(b.page);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0][0], 'h');
}

TEST(TextOrder, VerticalColumnsRightToLeftAndTiersTopToBottom) {
    PageBuilder b;
    Style v;
    v.vertical = true;
    v.adv = 1.0f;
    v.size = 12;
    // Upper tier: two columns; lower tier, far below: one column. Columns of a tier are long
    // enough (over kColumnMinWidth) to be read as tiers rather than as rows.
    const std::string a = "一二三四五六七八九十百千", c = "天地玄黃宇宙洪荒日月盈昃", d = "辰宿列張寒來暑往秋收冬藏";
    b.text(a, 400, 100, v);
    b.text(c, 384, 100, v);
    b.text(d, 400, 400, v);
    std::vector<std::string> r = rows(b.page);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].substr(0, r[0].find('#')), a);
    EXPECT_EQ(r[1].substr(0, r[1].find('#')), c);
    EXPECT_EQ(r[2].substr(0, r[2].find('#')), d);
}

TEST(TextOrder, DirectionGroupsInContentOrder) {
    PageBuilder b;
    Style up;
    up.dirX = 0;
    up.dirY = -1;
    b.text("sideways", 30, 500, up);
    b.text("flat", 72, 100);
    std::vector<std::string> r = rows(b.page);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].substr(0, 8), "sideways");
}

// Rows of cells placed at the given x positions, 14 pt apart from y.
void table(PageBuilder& b, const std::vector<std::vector<const char*>>& rowsOfCells, const std::vector<float>& xs,
           float y) {
    for (const auto& cells : rowsOfCells) {
        for (size_t k = 0; k < cells.size(); ++k)
            if (*cells[k]) b.text(cells[k], xs[k], y);
        y += 14;
    }
}

std::string joined(const std::vector<std::string>& r) {
    std::string out;
    for (const std::string& row : r) out += row.substr(0, row.find('#')) + "|";
    return out;
}

// A table whose gap between its second and third columns runs through the whole page, under a
// header of two blocks with their own baselines: the header is read block by block, the table
// row by row.
TEST(TextOrder, WideTableIsReadRowByRowUnderColumns) {
    PageBuilder b;
    b.text("Seller: Example Shop Ltd", 72, 100);
    b.text("12 Harbour Road, Seatown", 72, 112);
    b.text("Invoice number 2021/0426", 300, 106);
    b.text("Date of issue 2021-04-26", 300, 118);
    table(b,
          {{"Item", "Qty", "Price", "Note"},
           {"Apple pie", "2", "4.50", "warm"},
           {"Banana bread", "10", "3.00", "sliced thin"},
           {"Cherry tart", "1", "12.00", "with cream"}},
          {72, 200, 260, 330}, 200);
    EXPECT_EQ(joined(rows(b.page)),
              "Seller: Example Shop Ltd|12 Harbour Road, Seatown|Invoice number 2021/0426|Date of issue 2021-04-26|"
              "Item+Qty+Price+Note|Apple pie+2+4.50+warm|Banana bread+10+3.00+sliced thin|"
              "Cherry tart+1+12.00+with cream|");
}

// A cell that wraps onto a second line does not break the table: its line follows its row.
TEST(TextOrder, TableWithAWrappedCellStaysOneTable) {
    PageBuilder b;
    table(b,
          {{"Item", "Qty", "Price", "Note"},
           {"Apple pie", "2", "4.50", "served warm with"},
           {"", "", "", "vanilla ice cream"},
           {"Banana bread", "10", "3.00", "sliced thin"},
           {"Cherry tart", "1", "12.00", "with cream"}},
          {72, 200, 260, 330}, 200);
    EXPECT_EQ(joined(rows(b.page)),
              "Item+Qty+Price+Note|Apple pie+2+4.50+served warm with|vanilla ice cream|"
              "Banana bread+10+3.00+sliced thin|Cherry tart+1+12.00+with cream|");
}

struct NotTableCase {
    const char* name;
    std::vector<std::vector<const char*>> left, right;  // rows of cells on each side of the gutter
};

class TextOrderNotTable : public ::testing::TestWithParam<NotTableCase> {};

// Columns whose baselines line up are still read one after the other when a side is running
// text or when rows hold only two cells (verse, tiers). Left cells stand at x 72 and 150 (14
// characters end 8 pt before it: a justified word space wider than the fragment split).
TEST_P(TextOrderNotTable, ReadColumnByColumn) {
    const NotTableCase& c = GetParam();
    PageBuilder b;
    const std::vector<float> leftX{72, 150}, rightX{320, 390, 440};
    table(b, c.left, leftX, 100);
    table(b, c.right, rightX, 100);
    std::string expected;
    for (const auto* side : {&c.left, &c.right})
        for (const auto& cells : *side) {
            std::string row;
            for (const char* cell : cells)
                if (*cell) row += (row.empty() ? "" : "+") + std::string(cell);
            expected += row + "|";
        }
    EXPECT_EQ(joined(rows(b.page)), expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextOrderNotTable,
    ::testing::Values(
        NotTableCase{"running text beside a table",
                     {{"The harbour master walked the pier at dawn"},
                      {"and counted the boats that had come in, as"},
                      {"his father had done before him every day;"},
                      {"the notebook was older than he was by far."}},
                     {{"Boat", "Crew", "Catch"}, {"Endeavour", "4", "120"}, {"Providence", "6", "80"},
                      {"Morning Star", "3", "45"}}},
        NotTableCase{"two columns of verse",
                     {{"Whose woods these are I think"},
                      {"His house is in the village"},
                      {"He will not see me stopping"},
                      {"To watch his woods fill up"}},
                     {{"My little horse must think it queer"},
                      {"To stop without a farmhouse"},
                      {"Between the woods and frozen"},
                      {"The darkest evening of"}}},
        NotTableCase{"justified text whose loose spaces split its lines",
                     {{"Every morning,", "the harbour master walked"},
                      {"down the pier,", "counting the boats that had"},
                      {"come in during", "the night and writing down"},
                      {"their names in", "a small green notebook."}},
                     {{"Boat", "Crew", "Catch"}, {"Endeavour", "4", "120"}, {"Providence", "6", "80"},
                      {"Morning Star", "3", "45"}}}),
    [](const ::testing::TestParamInfo<NotTableCase>& info) { return "case" + std::to_string(info.index); });

// A large grid of cells of varying length is one table: every row once, its cells in order.
TEST(TextOrder, LargeGridIsReadRowByRow) {
    PageBuilder b;
    const int rowsN = 60, colsN = 30;
    for (int r = 0; r < rowsN; ++r)
        for (int c = 0; c < colsN; ++c)
            b.text(std::string(static_cast<size_t>(8 + (r + c) % 3 * 10), static_cast<char>('a' + c % 26)),
                   10 + c * 150.0f, 10 + r * 14.0f);
    std::vector<std::string> r = rows(b.page);
    ASSERT_EQ(r.size(), static_cast<size_t>(rowsN));
    for (const std::string& row : r) {
        EXPECT_EQ(std::count(row.begin(), row.end(), '+'), colsN - 1);
        EXPECT_EQ(row[0], 'a');
    }
}

// Deeply staggered blocks are bounded by the cut depth and still give every row once.
TEST(TextOrder, StaircaseOfBlocksKeepsEveryRow) {
    PageBuilder b;
    for (int i = 0; i < 300; ++i) b.text(repeat('s', 24), 10 + (i % 50) * 130.0f, 10 + i * 12.0f);
    std::vector<std::string> r = rows(b.page);
    EXPECT_EQ(r.size(), 300u);
}

}  // namespace
}  // namespace pdf::text
