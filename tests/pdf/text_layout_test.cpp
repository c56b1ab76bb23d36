// The physical layout mode: pieces of a line in the grid cell nearest to where they stand, so a
// table's columns line up in a fixed-width font; wide characters take two cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/cell_width.h"
#include "text/layout.h"
#include "text/thresholds.h"
#include "text_fixture.h"

namespace pdf::text {
namespace {

using testing::PageBuilder;
using testing::Style;

std::vector<std::u32string> laidLines(const PageBuilder& b) {
    std::vector<std::u32string> lines;
    const std::u32string all = layoutText(b.page);
    std::size_t start = 0;
    for (std::size_t end; (end = all.find(U"\r\n", start)) != std::u32string::npos; start = end + 2)
        lines.push_back(all.substr(start, end - start));
    EXPECT_EQ(start, all.size()) << "text after the last line end";
    return lines;
}

// The cell where `word` starts on the line (wide characters count two), or -1.
int cellOf(const std::u32string& line, const std::u32string& word) {
    const std::size_t at = line.find(word);
    if (at == std::u32string::npos) return -1;
    int n = 0;
    for (std::size_t i = 0; i < at; ++i) n += cellWidth(line[i]);
    return n;
}

TEST(TextLayout, EmptyPageHasNoText) {
    PageBuilder b;
    EXPECT_EQ(layoutText(b.page), U"");
}

TEST(TextLayout, TableColumnsStartInOneCell) {
    // Cells of very different lengths and letter widths, in columns at x = 72, 200 and 300.
    PageBuilder b;
    const Style narrow{10, 0.3f}, wide{10, 0.8f};
    const std::vector<std::vector<std::pair<const char*, Style>>> rows = {
        {{"Fruit", {}}, {"Quantity", {}}, {"Colour", {}}},
        {{"Apple", narrow}, {"12", {}}, {"Red", {}}},
        {{"WWMM", wide}, {"150", {}}, {"Dark green", {}}},
        {{"Watermelon slices", {}}, {"7", {}}, {"Yellow", {}}},
    };
    const float xs[] = {72, 200, 300};
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < 3; ++c) b.text(rows[r][c].first, xs[c], 100 + 14.0f * r, rows[r][c].second);
    const auto lines = laidLines(b);
    ASSERT_EQ(lines.size(), 4u);
    const std::u32string first[] = {U"Fruit", U"Apple", U"WWMM", U"Watermelon slices"};
    const std::u32string second[] = {U"Quantity", U"12", U"150", U"7"};
    const std::u32string third[] = {U"Colour", U"Red", U"Dark green", U"Yellow"};
    for (std::size_t r = 0; r < 4; ++r) {
        EXPECT_EQ(cellOf(lines[r], first[r]), 0) << "row " << r;
        EXPECT_EQ(cellOf(lines[r], second[r]), cellOf(lines[0], second[0])) << "row " << r;
        EXPECT_EQ(cellOf(lines[r], third[r]), cellOf(lines[0], third[0])) << "row " << r;
    }
}

TEST(TextLayout, WideCharactersTakeTwoCells) {
    // A CJK label column (one em per character) beside Latin labels; numbers in a second column.
    PageBuilder b;
    const Style cjk{10, 1.0f};
    b.text(U"品名", 72, 100, cjk);
    b.text(U"數量", 200, 100, cjk);
    b.text(U"烏龍茶", 72, 114, cjk);
    b.text(U"12", 200, 114);
    b.text(U"Oolong tea", 72, 128);
    b.text(U"30", 200, 128);
    const auto lines = laidLines(b);
    ASSERT_EQ(lines.size(), 3u);
    const int column = cellOf(lines[0], U"數量");
    EXPECT_GT(column, 6);
    EXPECT_EQ(cellOf(lines[1], U"12"), column) << std::string(toUtf8(lines[1]));
    EXPECT_EQ(cellOf(lines[2], U"30"), column) << std::string(toUtf8(lines[2]));
    // Counted in characters instead, the CJK rows would sit two or three cells further left.
    EXPECT_NE(lines[1].find(U"12"), lines[2].find(U"30"));
}

TEST(TextLayout, CellWidths) {
    struct Case {
        char32_t c;
        int cells;
    };
    const Case cases[] = {{U'a', 1}, {U'\u00E9', 1}, {U'\u4E2D', 2}, {U'\u3042', 2}, {U'\uAC00', 2},
                          {U'\uFF21', 2}, {U'\uFF76', 1}, {U'\u3000', 2}, {U'\u0301', 0}, {U'\U00020BB7', 2},
                          {U'\u05D0', 1}};
    for (const Case& c : cases) EXPECT_EQ(cellWidth(c.c), c.cells) << std::hex << uint32_t(c.c);
}

TEST(TextLayout, VerticalGapsBecomeEmptyLinesUpToALimit) {
    PageBuilder b;
    for (const auto& [text, y] : std::vector<std::pair<const char*, float>>{
             {"one", 100}, {"two", 112}, {"three", 124}, {"four", 160}, {"five", 700}})
        b.text(text, 72, y);
    const auto lines = laidLines(b);
    std::vector<std::u32string> expected = {U"one", U"two", U"three", U"", U"", U"four"};
    for (int i = 0; i < kLayoutMaxBlankLines; ++i) expected.push_back(U"");
    expected.push_back(U"five");
    EXPECT_EQ(lines, expected);
}

TEST(TextLayout, OverrunningTextPushesTheNextPieceOnByOneBlank) {
    // Letters much narrower than the grid's pitch need more cells than they cover on the page:
    // the piece after them moves right, one blank apart, rather than overwriting them.
    PageBuilder b;
    const float end = b.text("iiiiiiiiiiiiiiii", 72, 100, Style{10, 0.2f});
    b.text("next", end + 8, 100);
    b.text("Second row of ordinary text", 72, 114);
    EXPECT_EQ(laidLines(b), (std::vector<std::u32string>{U"iiiiiiiiiiiiiiii next", U"Second row of ordinary text"}));
}

TEST(TextLayout, SoftHyphenShownOnlyWhereTheLineBreaks) {
    PageBuilder b;
    b.text(U"co\u00ADop\u00AD", 72, 100);
    b.text(U"eration", 72, 114);
    EXPECT_EQ(laidLines(b), (std::vector<std::u32string>{U"coop-", U"eration"}));
}

TEST(TextLayout, EachDirectionOnAGridOfItsOwn) {
    // Horizontal text, then a margin note rotated to run up the page: the note follows after an
    // empty line instead of being spread over the horizontal lines.
    PageBuilder b;
    b.text("Body line one", 72, 100);
    b.text("Body line two", 72, 114);
    Style up;
    up.dirX = 0;
    up.dirY = -1;
    b.text("Margin", 20, 300, up);
    EXPECT_EQ(laidLines(b), (std::vector<std::u32string>{U"Body line one", U"Body line two", U"", U"Margin"}));
}

TEST(TextLayout, FarAwayGlyphDoesNotMakeLinesUnbounded) {
    // No page box: nothing is clipped. A glyph millions of points away widens the pitch
    // instead of filling the line with blanks.
    PageBuilder b;
    b.text("Left", 72, 100);
    b.text("x", 5e6f, 100);
    b.text("Below", 72, 114);
    const auto lines = laidLines(b);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_LE(lines[0].size(), static_cast<std::size_t>(kLayoutMaxColumns) + 8);
    EXPECT_EQ(lines[0].substr(0, 4), U"Left");
    EXPECT_EQ(lines[0].back(), U'x');
    EXPECT_EQ(lines[1], U"Below");
}

}  // namespace
}  // namespace pdf::text
