// The reading-order stage: column cuts on both sides of their thresholds, zones, directions,
// tables (label columns, small grids, wrapped cells).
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

// Lines of one column standing clear above the others (a right-aligned page header over a
// left-aligned title, kOffColumnGap) are read first; a line under both columns drawn after them
// (a closing line under a two-column section) is read last, unless the content draws it before
// the second column (the longer first column of an unbalanced pair). A footer under the closing
// line is moved off first, which uncovers the closing line (kMaxOffColumnPasses).
struct OffColumnCase {
    const char* name;
    float headerGapEm;  // core gap between the header (over the right column) and the columns; 0: none
    bool closing;       // a closing line under the left column
    bool closingFirst;  // drawn before the right column (else after it)
    bool footer;        // a right-aligned footer under the closing line, drawn last
    const char* order;  // first letter of each row
};

class TextOrderOffColumns : public ::testing::TestWithParam<OffColumnCase> {};

TEST_P(TextOrderOffColumns, ReadBeforeOrAfterTheColumns) {
    const OffColumnCase& c = GetParam();
    PageBuilder b;  // 10 pt glyphs, half an em each: the core of a line is 7 pt over its baseline, 1 under
    if (c.headerGapEm > 0) b.text(repeat('h', 28), 372, 100 - 8 - c.headerGapEm * 10);
    auto column = [&](char ch, float x) {
        for (int i = 0; i < 3; ++i) b.text(repeat(ch, 40), x, 100 + 12.0f * i);
    };
    column('l', 72);
    if (c.closing && c.closingFirst) b.text(repeat('c', 28), 72, 142);
    column('r', 300);
    if (c.closing && !c.closingFirst) b.text(repeat('c', 28), 72, 142);
    if (c.footer) b.text(repeat('f', 8), 460, 180);
    std::string order;
    for (const std::string& row : rows(b.page)) order += row[0];
    EXPECT_EQ(order, c.order) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextOrderOffColumns,
    ::testing::Values(OffColumnCase{"header 0.8 em over the columns: read with its column", 0.8f, false, false, false,
                                    "lllhrrr"},
                      OffColumnCase{"header 1.2 em over the columns: read first", 1.2f, false, false, false, "hlllrrr"},
                      OffColumnCase{"closing line drawn last: read last", 0, true, false, false, "lllrrrc"},
                      OffColumnCase{"closing line drawn before the right column: its column", 0, true, true, false,
                                    "lllcrrr"},
                      OffColumnCase{"closing line over a footer", 0, true, false, true, "lllrrrcf"},
                      OffColumnCase{"header, closing line and footer", 3.0f, true, false, true, "hlllrrrcf"}),
    [](const ::testing::TestParamInfo<OffColumnCase>& info) { return "case" + std::to_string(info.index); });

// Footnotes under the first of two columns, drawn before the second (as LibreOffice draws a page
// in columns): read after both when their type is smaller than the body text over them
// (kFootnoteSizeRatio) and a gap parts them (kFootnoteGap); the same size is the longer first
// column going on, a smaller bullet beside its item's text is no smaller type, and smaller text
// under a heading is its paragraph.
struct FootnoteCase {
    const char* name;
    float noteSize;       // size of the note lines, in points (the body is 10 pt)
    float gapEm;          // core gap from the last body line of the first column to the first note
    bool bulletOnly;      // only a bullet of the note size starts each line, the text beside it is body size
    float overSize;       // size of the first column's last line (a heading when larger than the body)
    const char* order;
};

class TextOrderFootnotes : public ::testing::TestWithParam<FootnoteCase> {};

TEST_P(TextOrderFootnotes, AfterBothColumns) {
    const FootnoteCase& c = GetParam();
    PageBuilder b;
    for (int i = 0; i < 4; ++i) b.text(repeat('l', 40), 72, 100 + 12.0f * i);
    Style over;
    over.size = c.overSize;
    over.adv = 5 / c.overSize;  // 5 pt a glyph whatever the size
    b.text(repeat('h', 40), 72, 148 + (c.overSize - 10) * 0.7f, over);
    const float first = 148 + (c.overSize - 10) * 0.7f + 0.1f * c.overSize + c.gapEm * 10 + 0.7f * c.noteSize;
    Style note;
    note.size = c.noteSize;
    note.adv = 5 / c.noteSize;
    for (int i = 0; i < 2; ++i) {
        const float y = first + 1.2f * c.noteSize * i;
        if (c.bulletOnly) {
            b.text("n", 72, y, note);
            b.text(repeat('n', 30), 90, y);
        } else {
            b.text(repeat('n', 36), 72, y, note);
        }
    }
    for (int i = 0; i < 2; ++i) b.text(repeat('r', 40), 300, 100 + 12.0f * i);  // drawn last
    std::string order;
    for (const std::string& row : rows(b.page)) order += row[0];
    EXPECT_EQ(order, c.order) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextOrderFootnotes,
    ::testing::Values(FootnoteCase{"9 pt notes 1.2 em under the body", 9, 1.2f, false, 10, "llllhrrnn"},
                      FootnoteCase{"9 pt notes 0.8 em under the body", 9, 0.8f, false, 10, "llllhnnrr"},
                      FootnoteCase{"10 pt lines 1.2 em under the body", 10, 1.2f, false, 10, "llllhnnrr"},
                      FootnoteCase{"9.6 pt notes under 10 pt body", 9.6f, 1.2f, false, 10, "llllhnnrr"},
                      FootnoteCase{"9.4 pt notes under 10 pt body", 9.4f, 1.2f, false, 10, "llllhrrnn"},
                      FootnoteCase{"smaller bullets before body-size text", 9, 1.2f, true, 10, "llllhnnrr"},
                      FootnoteCase{"smaller text under a heading", 9, 1.2f, false, 14, "llllhnnrr"}),
    [](const ::testing::TestParamInfo<FootnoteCase>& info) { return "case" + std::to_string(info.index); });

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

// Two sides drawn row by row, each line filling its side like running text: tab-stop columns (a
// date, then a line about it) are read row by row when the first side is narrower than the other
// by more than kColumnMeasureRatio; sides of one measure are two columns of text, read one after
// the other, and so is a paragraph with a narrower block after it (bank details beside a notice).
struct MeasureCase {
    const char* name;
    int leftChars;  // every left line this long (two characters an em)
    bool rows;
    int rightChars = 40;
};

class TextOrderTabColumns : public ::testing::TestWithParam<MeasureCase> {};

TEST_P(TextOrderTabColumns, RowsUnlessOneMeasure) {
    const MeasureCase& c = GetParam();
    PageBuilder b;
    std::string across, down;
    for (int i = 0; i < 5; ++i) {
        const float y = 100 + 12.0f * i;
        const std::string left = repeat(static_cast<char>('a' + i), c.leftChars), right = repeat('R', c.rightChars);
        b.text(left, 72, y);
        b.text(right, 72 + 5.0f * c.leftChars + 15, y);
        across += left + "+" + right + "|";
    }
    for (int i = 0; i < 5; ++i) down += repeat(static_cast<char>('a' + i), c.leftChars) + "|";
    for (int i = 0; i < 5; ++i) down += repeat('R', c.rightChars) + "|";
    EXPECT_EQ(joined(rows(b.page)), c.rows ? across : down) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextOrderTabColumns,
    ::testing::Values(MeasureCase{"sides 11 em and 20 em", 22, true}, MeasureCase{"sides 15 em and 20 em", 30, true},
                      MeasureCase{"sides 16 em and 20 em", 32, false}, MeasureCase{"sides 20 em and 20 em", 40, false},
                      MeasureCase{"sides 20 em and 11 em", 40, false, 22}, MeasureCase{"sides 30 em and 15 em", 60, false, 30}),
    [](const ::testing::TestParamInfo<MeasureCase>& info) { return "case" + std::to_string(info.index); });

// A header and a footer in two parts ("Report ... Page 3") over and under two columns: a row with
// parts in both columns, clear of the columns by kOffColumnGap, is read whole before or after
// them; closer, its parts go with their columns.
struct SpanningCase {
    const char* name;
    float gapEm;  // core gap between the header (and the footer) and the columns
    const char* expected;
};

class TextOrderSpanningEnds : public ::testing::TestWithParam<SpanningCase> {};

TEST_P(TextOrderSpanningEnds, HeaderAndFooterWhole) {
    const SpanningCase& c = GetParam();
    PageBuilder b;  // 10 pt glyphs: a line's core is 7 pt over its baseline and 1 under
    const float header = 100 - 8 - c.gapEm * 10, footer = 124 + 8 + c.gapEm * 10;
    b.text(repeat('H', 24), 72, header);
    b.text("P1", 480, header);
    for (int i = 0; i < 3; ++i) b.text(repeat('l', 40), 72, 100 + 12.0f * i);
    for (int i = 0; i < 3; ++i) b.text(repeat('r', 40), 300, 100 + 12.0f * i);
    b.text(repeat('F', 24), 72, footer);
    b.text("f1", 480, footer);
    std::string got = joined(rows(b.page)), compact;
    for (size_t i = 0; i < got.size(); ++i)  // one letter a fragment
        if (i == 0 || got[i] != got[i - 1] || got[i] == '|') compact += got[i];
    EXPECT_EQ(compact, c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextOrderSpanningEnds,
    ::testing::Values(SpanningCase{"1.2 em clear", 1.2f, "H+P1|l|l|l|r|r|r|F+f1|"},
                      SpanningCase{"0.8 em from the columns", 0.8f, "H|l|l|l|F|P1|r|r|r|f1|"}),
    [](const ::testing::TestParamInfo<SpanningCase>& info) { return "case" + std::to_string(info.index); });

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

struct LabelColumnCase {
    const char* name;
    int labelChars;  // every label this long (two characters an em), so that they fill their side
    bool rows;       // read row by row (else the label column first)
};

class TextOrderLabelColumn : public ::testing::TestWithParam<LabelColumnCase> {};

// A first column of row labels beside a table: a caption above it reaches past kColumnMinWidth so
// that the labels' side is cut off. Labels of one length fill their side like lines of text do,
// but a side narrower than a column (kColumnMinWidth, filled to kTableTextFill) is no text.
TEST_P(TextOrderLabelColumn, LabelsReadWithTheirRow) {
    const LabelColumnCase& c = GetParam();
    PageBuilder b;
    b.text("Orders of the month by item", 72, 80);
    const std::vector<const char*> values{"Price", "Qty", "Sum"};
    std::string expected = "Orders of the month by item|";
    for (int r = 0; r < 5; ++r) {
        std::string label(static_cast<size_t>(c.labelChars), static_cast<char>('A' + r));
        b.text(label, 72, 100 + 14.0f * r);
        expected += label;
        for (size_t k = 0; k < values.size(); ++k) {
            std::string v = std::string(values[k]) + std::to_string(r);
            b.text(v, 250 + 60.0f * k, 100 + 14.0f * r);
            expected += "+" + v;
        }
        expected += "|";
    }
    std::string got = joined(rows(b.page));
    if (c.rows)
        EXPECT_EQ(got, expected) << c.name;
    else
        EXPECT_EQ(got.find(std::string(static_cast<size_t>(c.labelChars), 'A') + "|"), expected.find('|') + 1)
            << c.name << ": " << got;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextOrderLabelColumn,
    ::testing::Values(LabelColumnCase{"labels of 3 em", 6, true}, LabelColumnCase{"labels of 7.5 em", 15, true},
                      LabelColumnCase{"labels of 8.5 em fill a column's measure", 17, false}),
    [](const ::testing::TestParamInfo<LabelColumnCase>& info) { return "case" + std::to_string(info.index); });

struct SmallGridCase {
    const char* name;
    std::vector<std::vector<const char*>> rows;  // cells at x 72 and 320 (plus 440 for a third)
    bool acrossInContent;                       // drawn row by row (else the left column first)
    float lowerOffset;                          // the lower row's cells sit this much further right
    bool readAcross;
};

class TextOrderSmallGrid : public ::testing::TestWithParam<SmallGridCase> {};

// Too few rows or cells to tell a grid from two columns by shape (kTableMinRows, kTableMinCells):
// a grid drawn row by row with its cells lined up is read row by row, columns drawn one after
// the other are read one after the other, and so are labels with values beside them (form
// fields are drawn after the page).
TEST_P(TextOrderSmallGrid, ContentOrderDecides) {
    const SmallGridCase& c = GetParam();
    PageBuilder b;
    const float xs[] = {72, 320, 440};
    auto place = [&](size_t r, size_t k) {
        float x = xs[k] + (r > 0 ? c.lowerOffset : 0);
        b.text(c.rows[r][k], x, 100 + 14.0f * static_cast<float>(r));
    };
    const size_t cells = c.rows[0].size();
    if (c.acrossInContent) {
        for (size_t r = 0; r < c.rows.size(); ++r)
            for (size_t k = 0; k < cells; ++k) place(r, k);
    } else {
        for (size_t k = 0; k < cells; ++k)
            for (size_t r = 0; r < c.rows.size(); ++r) place(r, k);
    }
    std::string across, down;
    for (const auto& row : c.rows) {
        for (size_t k = 0; k < cells; ++k) across += (k ? "+" : "") + std::string(row[k]);
        across += "|";
    }
    for (size_t k = 0; k < cells; ++k)
        for (const auto& row : c.rows) down += std::string(row[k]) + "|";
    EXPECT_EQ(joined(rows(b.page)), c.readAcross ? across : down) << c.name;
}

const std::vector<std::vector<const char*>> kLabelGrid{
    {"Customer: Taiwan Tea Company Ltd", "Tax number: 12345678 (VAT)"},
    {"Address: 122 Chongqing South Road", "Phone: 02-2311-4567 (office)"}};

INSTANTIATE_TEST_SUITE_P(
    Cases, TextOrderSmallGrid,
    ::testing::Values(
        SmallGridCase{"2x2 grid of labels drawn row by row", kLabelGrid, true, 0, true},
        SmallGridCase{"the same drawn column by column", kLabelGrid, false, 0, false},
        SmallGridCase{"values beside labels, drawn after them",
                      {{"Dropdown", "Combo as dropdown"}, {"elephant", "delta"}}, true, 100, false},
        SmallGridCase{"two rows of three cells drawn row by row",
                      {{"Order number A-1024", "Date 2024-03-15", "Paid"}, {"Customer Wang Xiaoming", "Phone 02-2345", "Due"}},
                      true, 0, true},
        SmallGridCase{"four rows of two cells of varied length drawn row by row",
                      {{"Customer: Taiwan Tea Company", "Tax number: 12345678"}, {"Address: 122 Chongqing Road", "Phone: 02"},
                       {"Contact: Wang", "Mobile: 0912-345-678"}, {"Payment: transfer", "Due: 30 days"}},
                      true, 0, true},
        SmallGridCase{"verse drawn line by line across both columns",
                      {{"Whose woods these are I think I know", "My little horse must think it queer"},
                       {"His house is in the village though", "To stop without a farmhouse near"},
                       {"He will not see me stopping here", "Between the woods and frozen lake"},
                       {"To watch his woods fill up with snow", "The darkest evening of the year"}},
                      true, 0, false}),
    [](const ::testing::TestParamInfo<SmallGridCase>& info) { return "case" + std::to_string(info.index); });

// Cells placed as (text, x, baseline).
struct Cell {
    const char* text;
    float x, y;
};

struct WrapCase {
    const char* name;
    std::vector<Cell> cells;
    std::vector<const char*> rows;  // expected rows, fragments joined by '+'
};

class TextOrderWrappedCell : public ::testing::TestWithParam<WrapCase> {};

// A line of a table that only continues cells of the row above (or, set above the rest of its
// row, of the row below) is read with that row, the cell's lines in turn; what only looks like
// one stays a row of its own. Columns at x 72, 127, 172 and 232 unless a case says otherwise;
// 10 pt glyphs half an em wide, so "Filing" ends at 102 and "cabinet" is 35 pt long.
TEST_P(TextOrderWrappedCell, JoinsItsRow) {
    const WrapCase& c = GetParam();
    PageBuilder b;
    for (const Cell& cell : c.cells) b.text(cell.text, cell.x, cell.y);
    std::string expected;
    for (const char* r : c.rows) expected += std::string(r) + "|";
    EXPECT_EQ(joined(rows(b.page)), expected) << c.name;
}

// Cells of two glyphs of a 16 pt chart, a pitch apart, the first cell wrapping onto a second
// line: a cell narrower than kTableWrapMinWidth (3 em = 48 pt) never wraps.
TEST(TextOrder, WrappedCellNeedsAWideEnoughCell) {
    for (float pitch : {46.0f, 50.0f}) {
        PageBuilder b;
        Style chart;
        chart.size = 16;
        chart.adv = 0.6f;
        const char* top[] = {"ab", "ef", "gh"};
        const char* bottom[] = {"ij", "kl", "mn"};
        for (int k = 0; k < 3; ++k) b.text(top[k], 72 + pitch * k, 100, chart);
        b.text("cd", 72, 120, chart);
        for (int k = 0; k < 3; ++k) b.text(bottom[k], 72 + pitch * k, 150, chart);
        EXPECT_EQ(joined(rows(b.page)), pitch < 48 ? "ab+ef+gh|cd|ij+kl+mn|" : "ab+cd+ef+gh|ij+kl+mn|") << pitch;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextOrderWrappedCell,
    ::testing::Values(
        WrapCase{"top-aligned: the second line of the first cell",
                 {{"Item", 72, 100}, {"Qty", 127, 100}, {"Price", 172, 100}, {"Amount", 232, 100},
                  {"Filing", 72, 114}, {"2", 127, 114}, {"150.00", 172, 114}, {"300.00", 232, 114},
                  {"cabinet", 72, 126},
                  {"Chair", 72, 140}, {"6", 127, 140}, {"45.00", 172, 140}, {"270.00", 232, 140}},
                 {"Item+Qty+Price+Amount", "Filing+cabinet+2+150.00+300.00", "Chair+6+45.00+270.00"}},
        WrapCase{"the word would have fitted: a row with one cell",
                 {{"Item", 72, 100}, {"Qty", 150, 100}, {"Price", 195, 100}, {"Amount", 255, 100},
                  {"Filing", 72, 114}, {"2", 150, 114}, {"150.00", 195, 114}, {"300.00", 255, 114},
                  {"cabinet", 72, 126},
                  {"Chair", 72, 140}, {"6", 150, 140}, {"45.00", 195, 140}, {"270.00", 255, 140}},
                 {"Item+Qty+Price+Amount", "Filing+2+150.00+300.00", "cabinet", "Chair+6+45.00+270.00"}},
        WrapCase{"bottom-aligned: the first line above the row",
                 {{"Item", 72, 100}, {"Qty", 127, 100}, {"Price", 172, 100}, {"Amount", 232, 100},
                  {"Filing", 72, 114},
                  {"cabinet", 72, 126}, {"2", 127, 126}, {"150.00", 172, 126}, {"300.00", 232, 126},
                  {"Chair", 72, 140}, {"6", 127, 140}, {"45.00", 172, 140}, {"270.00", 232, 140}},
                 {"Item+Qty+Price+Amount", "Filing+cabinet+2+150.00+300.00", "Chair+6+45.00+270.00"}},
        WrapCase{"a full row under a wrapped line is the next row",
                 {{"Item", 72, 100}, {"Qty", 127, 100}, {"Price", 172, 100}, {"Amount", 232, 100},
                  {"Desk", 72, 114}, {"4", 127, 114}, {"25.00", 172, 114}, {"100.00", 232, 114},
                  {"lampshade", 72, 126},
                  {"Filing", 72, 140}, {"2", 127, 140}, {"150.00", 172, 140}, {"300.00", 232, 140},
                  {"cabinet", 72, 152}},
                 {"Item+Qty+Price+Amount", "Desk+lampshade+4+25.00+100.00", "Filing+cabinet+2+150.00+300.00"}},
        WrapCase{"equally far from both rows: it ends the cell above",
                 {{"Item", 72, 100}, {"Qty", 127, 100}, {"Price", 172, 100}, {"Amount", 232, 100},
                  {"Desk lamp", 72, 114}, {"4", 127, 114}, {"25.00", 172, 114}, {"100.00", 232, 114},
                  {"Filing", 72, 126},
                  {"cabinet", 72, 138}, {"2", 127, 138}, {"150.00", 172, 138}, {"300.00", 232, 138}},
                 {"Item+Qty+Price+Amount", "Desk lamp+Filing+4+25.00+100.00", "cabinet+2+150.00+300.00"}},
        WrapCase{"nearer the row below: it starts the cell below",
                 {{"Item", 72, 100}, {"Qty", 127, 100}, {"Price", 172, 100}, {"Amount", 232, 100},
                  {"Desk lamp", 72, 114}, {"4", 127, 114}, {"25.00", 172, 114}, {"100.00", 232, 114},
                  {"Filing", 72, 128},
                  {"cabinet", 72, 138}, {"2", 127, 138}, {"150.00", 172, 138}, {"300.00", 232, 138}},
                 {"Item+Qty+Price+Amount", "Desk lamp+4+25.00+100.00", "Filing+cabinet+2+150.00+300.00"}},
        WrapCase{"ending in a hyphen: it starts the cell below",
                 {{"Item", 72, 100}, {"Qty", 127, 100}, {"Price", 172, 100}, {"Amount", 232, 100},
                  {"Desk lamp", 72, 114}, {"4", 127, 114}, {"25.00", 172, 114}, {"100.00", 232, 114},
                  {"Filing-", 72, 126},
                  {"cabinet", 72, 138}, {"2", 127, 138}, {"150.00", 172, 138}, {"300.00", 232, 138}},
                 {"Item+Qty+Price+Amount", "Desk lamp+4+25.00+100.00", "Filing-+cabinet+2+150.00+300.00"}},
        WrapCase{"0.6 em below, like the limits of a sum: not a line of the cell",
                 {{"Item", 72, 100}, {"Qty", 127, 100}, {"Price", 172, 100}, {"Amount", 232, 100},
                  {"Filing", 72, 114}, {"2", 127, 114}, {"150.00", 172, 114}, {"300.00", 232, 114},
                  {"cabinet", 72, 120}},
                 {"Item+Qty+Price+Amount", "Filing+2+150.00+300.00", "cabinet"}},
        WrapCase{"a wide space in running text lines up with no column",
                 {{"adjusted to the desired", 72, 100}, {"and to the local", 199, 100}, {"query.", 72, 112}},
                 {"adjusted to the desired+and to the local", "query."}},
        WrapCase{"the same under a table whose column starts there",
                 {{"Name", 72, 86}, {"Notes", 199, 86},
                  {"adjusted to the desired", 72, 100}, {"and to the local", 199, 100}, {"query.", 72, 112}},
                 {"Name+Notes", "adjusted to the desired+query.+and to the local"}},
        WrapCase{"a caption over a table is no line of its first cell",
                 {{"Orders of the month", 72, 86},
                  {"Filing cabinet", 72, 100}, {"Price0", 250, 100}, {"Qty0", 310, 100},
                  {"Chair and desk", 72, 114}, {"Price1", 250, 114}, {"Qty1", 310, 114}},
                 {"Orders of the month", "Filing cabinet+Price0+Qty0", "Chair and desk+Price1+Qty1"}}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return "case" + std::to_string(info.index); });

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
