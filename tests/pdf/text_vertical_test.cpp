// Vertical Chinese pages through every text stage: upright glyphs standing in columns (stacks.h)
// and horizontal lines around the columns (around_columns.h).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/layout.h"
#include "text/page_text.h"
#include "text/thresholds.h"
#include "text_fixture.h"

namespace pdf::text {
namespace {

using testing::PageBuilder;
using testing::shown;
using testing::Style;

constexpr float kSize = 12;

std::string page(const PageBuilder& b) { return shown(assemble(b.page)); }

// Characters of one column drawn one at a time by a horizontal font, top to bottom: each next
// em box `gap` em under the one before, every second one `shift` em to the right.
void upright(PageBuilder& b, const std::u32string& text, float x, float top, float gap = 0, float shift = 0) {
    Style st;
    st.size = kSize;
    st.adv = 1;
    float y = top + kStackAscent * kSize;
    bool shifted = false;
    for (char32_t c : text) {
        b.text(std::u32string(1, c), shifted ? x + shift * kSize : x, y, st);
        y += (1 + gap) * kSize;
        shifted = !shifted;
    }
}

// Glyphs of writing mode 1 from their top, centred on cx; returns where the column's pen ends.
float vertical(PageBuilder& b, const char* text, float cx, float top) {
    Style st;
    st.size = kSize;
    st.adv = 1;
    st.vertical = true;
    return b.text(text, cx, top, st);
}

// A run set across a vertical column, centred on cx, its em box from top; adv in em per glyph.
float across(PageBuilder& b, const char* text, float cx, float top, float adv = 0.5f) {
    Style st;
    st.size = kSize;
    st.adv = adv;
    const float width = adv * kSize * static_cast<float>(fromUtf8(text).size());
    b.text(text, cx - width / 2, top + kStackAscent * kSize, st);
    return top + kSize;
}

struct StackCase {
    const char* name;
    std::u32string text;
    float gap, shift;  // em, as upright() takes them
    const char* want;
};

class TextVerticalStacks : public ::testing::TestWithParam<StackCase> {};

// One column of upright glyphs: read down as one line while each glyph stands under the one
// before; otherwise every glyph is a line of its own.
TEST_P(TextVerticalStacks, UprightGlyphsOneUnderTheOther) {
    const StackCase& c = GetParam();
    PageBuilder b;
    upright(b, c.text, 300, 100, c.gap, c.shift);
    EXPECT_EQ(page(b), c.want) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextVerticalStacks,
    ::testing::Values(StackCase{"set solid", U"春眠不覺曉", 0, 0, "春眠不覺曉|"},
                      StackCase{"gap under kStackGapMax", U"春眠不覺曉", 0.25f, 0, "春眠不覺曉|"},
                      StackCase{"gap over kStackGapMax: lines", U"春眠不覺曉", 0.35f, 0, "春|眠|不|覺|曉|"},
                      StackCase{"overlap under kStackOverlapMax", U"春眠不覺曉", -0.15f, 0, "春眠不覺曉|"},
                      StackCase{"overlap over kStackOverlapMax", U"春眠不覺曉", -0.25f, 0, "春|眠|不|覺|曉|"},
                      StackCase{"shifted within kStackAlign", U"春眠不覺曉", 0, 0.4f, "春眠不覺曉|"},
                      StackCase{"shifted past kStackAlign", U"春眠不覺曉", 0, 0.6f, "春|眠|不|覺|曉|"},
                      StackCase{"kStackMinPieces glyphs", U"春眠不", 0, 0, "春眠不|"},
                      StackCase{"fewer than kStackMinPieces", U"春眠", 0, 0, "春|眠|"},
                      StackCase{"Latin letters are not vertical writing", U"ABC", 0, 0, "A|B|C|"}),
    [](const ::testing::TestParamInfo<StackCase>& info) { return "case" + std::to_string(info.index); });

// Columns of upright glyphs drawn column by column, set as close as lines of text: the content
// order tells columns from rows.
TEST(TextVertical, UprightColumnsReadRightToLeftWhereDrawnDown) {
    PageBuilder b;
    upright(b, U"春眠不覺曉", 300, 100);
    upright(b, U"處處聞啼鳥", 287, 100);
    upright(b, U"夜來風雨聲", 274, 100);
    EXPECT_EQ(page(b), "春眠不覺曉|處處聞啼鳥|夜來風雨聲|");
}

TEST(TextVertical, SameGridDrawnAcrossStaysRows) {
    PageBuilder b;
    Style st;
    st.size = kSize;
    st.adv = 1;
    b.text("春眠不", 274, 100, st);
    b.text("處處聞", 274, 112, st);
    b.text("夜來風", 274, 124, st);
    EXPECT_EQ(page(b), "春眠不|處處聞|夜來風|");
}

// Latin turned clockwise inside a column of upright glyphs (as a word processor draws it).
TEST(TextVertical, TurnedLatinInUprightColumnStaysInIt) {
    PageBuilder b;
    upright(b, U"我讀", 300, 100);
    Style turned;
    turned.size = kSize;
    turned.dirX = 0;
    turned.dirY = 1;
    turned.adv = 0.6f;
    b.text("ABC", 300 + 0.15f * kSize, 100 + 2.15f * kSize, turned);
    upright(b, U"小學", 300, 100 + 4.1f * kSize);
    upright(b, U"春眠不覺曉", 287, 100);
    EXPECT_EQ(page(b), "我讀ABC小學|春眠不覺曉|");
}

// Columns of a horizontal font turned clockwise (baseline down the column, near its left edge),
// with digits set upright across them.
TEST(TextVertical, DigitsAcrossATurnedFontColumn) {
    PageBuilder b;
    Style turned;
    turned.size = kSize;
    turned.adv = 1;
    turned.dirX = 0;
    turned.dirY = 1;
    const float left = 294, base = left + (1 - kStackAscent) * kSize;
    float y = b.text("民國", base, 100, turned);
    y = across(b, "85", 300, y);
    y = b.text("年", base, y, turned);
    y = across(b, "3", 300, y);
    b.text("月開學。", base, y, turned);
    b.text("第二行。", base - 16, 100, turned);
    EXPECT_EQ(page(b), "民國85年3月開學。|第二行。|");
}

struct AcrossCase {
    const char* name;
    const char* digits;
    float adv;  // em per digit
    const char* want;
};

class TextVerticalAcross : public ::testing::TestWithParam<AcrossCase> {};

// Digits set across a column of vertical glyphs (tate-chu-yoko) read in their place in it, up
// to kStackPieceMaxWidth; a wider run is a line of horizontal text.
TEST_P(TextVerticalAcross, DigitsAcrossAColumn) {
    const AcrossCase& c = GetParam();
    PageBuilder b;
    float y = vertical(b, "那年我", 300, 100);
    y = across(b, c.digits, 300, y, c.adv);
    vertical(b, "歲，讀小學。", 300, y);
    vertical(b, "春眠不覺曉", 284, 100);
    EXPECT_EQ(page(b), c.want) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextVerticalAcross,
    ::testing::Values(AcrossCase{"one digit", "3", 0.5f, "那年我3歲，讀小學。|春眠不覺曉|"},
                      AcrossCase{"two digits", "12", 0.5f, "那年我12歲，讀小學。|春眠不覺曉|"},
                      AcrossCase{"three digits, 1.5 em", "100", 0.5f, "那年我100歲，讀小學。|春眠不覺曉|"},
                      AcrossCase{"four digits, 2 em: a line", "2024", 0.5f, "那年我 歲，讀小學。|春眠不覺曉||2024|"}),
    [](const ::testing::TestParamInfo<AcrossCase>& info) { return "case" + std::to_string(info.index); });

struct FootCase {
    float gapEm;
    const char* want;
};

class TextVerticalFoot : public ::testing::TestWithParam<FootCase> {};

// A table of contents: each entry's page number across the foot of its column, up to
// kStackFootGapMax under the entry.
TEST_P(TextVerticalFoot, PageNumbersAtTheFootOfColumns) {
    const FootCase& c = GetParam();
    PageBuilder b;
    const char* entries[] = {"第一章", "第二章", "後記"};
    const char* numbers[] = {"3", "17", "42"};
    float x = 300;
    for (int k = 0; k < 3; ++k, x -= 24) {
        const float end = vertical(b, entries[k], x, 100);
        across(b, numbers[k], x, end + c.gapEm * kSize);
    }
    EXPECT_EQ(page(b), c.want);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextVerticalFoot,
                         ::testing::Values(FootCase{0.1f, "第一章3|第二章17|後記42|"},
                                           FootCase{15, "第一章 3|第二章 17|後記 42|"},
                                           FootCase{25, "第一章|第二章|後記||42||17 3|"}),
                         [](const ::testing::TestParamInfo<FootCase>& info) {
                             return "case" + std::to_string(info.index);
                         });

struct AroundCase {
    const char* name;
    const char* line;
    bool horizontalFirst;  // in content order
    float x, y;            // where the horizontal line starts
    const char* want;
};

class TextVerticalAround : public ::testing::TestWithParam<AroundCase> {};

// A horizontal line on a page of vertical columns (x 262-306, y 100-160) reads by its place:
// above them and off to their side, or right of them, before them; below or left after them,
// whichever is drawn first. A line right over the columns keeps the side of its content order.
TEST_P(TextVerticalAround, HorizontalLineByItsPlace) {
    const AroundCase& c = GetParam();
    PageBuilder b;
    Style st;
    st.size = kSize;
    st.adv = 1;
    if (c.horizontalFirst) b.text(c.line, c.x, c.y, st);
    vertical(b, "春眠不覺曉", 300, 100);
    vertical(b, "處處聞啼鳥", 284, 100);
    vertical(b, "夜來風雨聲", 268, 100);
    if (!c.horizontalFirst) b.text(c.line, c.x, c.y, st);
    EXPECT_EQ(page(b), c.want) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextVerticalAround,
    ::testing::Values(
        AroundCase{"above, off to the side, drawn first", "標題", true, 100, 80, "標題||春眠不覺曉|處處聞啼鳥|夜來風雨聲|"},
        AroundCase{"above, off to the side, drawn last", "標題", false, 100, 80, "標題||春眠不覺曉|處處聞啼鳥|夜來風雨聲|"},
        AroundCase{"over them, drawn first", "標題文字", true, 262, 80, "標題文字||春眠不覺曉|處處聞啼鳥|夜來風雨聲|"},
        AroundCase{"over them, drawn last", "標題文字", false, 262, 80, "春眠不覺曉|處處聞啼鳥|夜來風雨聲||標題文字|"},
        AroundCase{"below, drawn first", "標題", true, 270, 200, "春眠不覺曉|處處聞啼鳥|夜來風雨聲||標題|"},
        AroundCase{"right, drawn last", "標題", false, 400, 130, "標題||春眠不覺曉|處處聞啼鳥|夜來風雨聲|"},
        AroundCase{"left, drawn first", "標題", true, 100, 130, "春眠不覺曉|處處聞啼鳥|夜來風雨聲||標題|"},
        AroundCase{"baseline on the columns' top, drawn last", "標題", false, 200, 100,
                   "標題||春眠不覺曉|處處聞啼鳥|夜來風雨聲|"},
        AroundCase{"baseline inside the columns' top, drawn first", "標題", true, 200, 103,
                   "春眠不覺曉|處處聞啼鳥|夜來風雨聲||標題|"}),
    [](const ::testing::TestParamInfo<AroundCase>& info) { return "case" + std::to_string(info.index); });

// Two tiers of columns with a horizontal heading between them, over a tier or off to its side:
// the heading goes with the tier under it, whichever way the content draws them.
struct TierCase {
    const char* name;
    float x;          // where the heading starts
    bool drawnFirst;  // the heading before all columns in content order
    const char* want;
};

class TextVerticalTiers : public ::testing::TestWithParam<TierCase> {};

TEST_P(TextVerticalTiers, HeadingBetweenTiers) {
    const TierCase& c = GetParam();
    PageBuilder b;
    Style st;
    st.size = kSize;
    st.adv = 1;
    // Tiers a dozen characters long: shorter pieces are read with their row (kColumnMinWidth).
    if (c.drawnFirst) b.text("第二部分", c.x, 270, st);
    vertical(b, "春眠不覺曉處處聞啼鳥一二", 300, 100);
    vertical(b, "夜來風雨聲花落知多少三四", 284, 100);
    if (!c.drawnFirst) b.text("第二部分", c.x, 270, st);
    vertical(b, "白日依山盡黃河入海流五六", 300, 290);
    vertical(b, "欲窮千里目更上一層樓七八", 284, 290);
    EXPECT_EQ(page(b), c.want) << c.name;
}

constexpr const char* kTiers = "春眠不覺曉處處聞啼鳥一二|夜來風雨聲花落知多少三四||第二部分||白日依山盡黃河入海流五六|欲窮千里目更上一層樓七八|";

INSTANTIATE_TEST_SUITE_P(Cases, TextVerticalTiers,
                         ::testing::Values(TierCase{"off to the side, drawn first", 100, true, kTiers},
                                           TierCase{"over the tier, drawn between", 270, false, kTiers},
                                           TierCase{"over the tier, drawn first", 270, true, kTiers}),
                         [](const ::testing::TestParamInfo<TierCase>& info) {
                             return "case" + std::to_string(info.index);
                         });

// A form mostly of horizontal text whose labels are stacked down their cells: each label is read
// before the cell beside it, the labels of one line apart.
TEST(TextVertical, StackedFormLabelsReadBeforeTheirCells) {
    PageBuilder b;
    Style st;
    st.size = kSize;
    st.adv = 1;
    b.text("入學申請表", 100, 40, st);
    upright(b, U"申請人", 60, 80);
    b.text("姓名：王小明", 90, 100, st);
    b.text("生日：民國一百年一月一日", 90, 120, st);
    upright(b, U"監護人", 60, 140);
    b.text("姓名：王大明", 90, 160, st);
    b.text("電話：零二一二三四五六七八", 90, 180, st);
    EXPECT_EQ(page(b),
              "入學申請表||申請人||姓名：王小明|生日：民國一百年一月一日||監護人||姓名：王大明|電話：零二一二三四五六七八|");
}

// The layout mode reads the same columns: digits across a column stay in it.
TEST(TextVertical, LayoutModeKeepsDigitsInTheirColumn) {
    PageBuilder b;
    float y = vertical(b, "那年我", 300, 100);
    y = across(b, "12", 300, y);
    vertical(b, "歲。", 300, y);
    vertical(b, "春眠不覺曉", 284, 100);
    EXPECT_EQ(shown(layoutText(b.page)), "那年我12歲。|春眠不覺曉|");
}

// Text turned clockwise that is not Chinese (a label along a margin) is no page of columns: the
// directions keep their content order.
TEST(TextVertical, TurnedLatinLabelKeepsContentOrder) {
    PageBuilder b;
    Style turned;
    turned.size = kSize;
    turned.dirX = 0;
    turned.dirY = 1;
    b.text("Draft copy", 40, 100, turned);
    b.text("Body text at the top of the page.", 72, 80);
    EXPECT_EQ(page(b), "Draft copy||Body text at the top of the page.|");
}

}  // namespace
}  // namespace pdf::text
