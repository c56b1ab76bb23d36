// The clean stage drops glyphs wholly outside the page box and keeps those that reach onto it,
// whatever way the text runs.
#include <gtest/gtest.h>

#include "text/clean.h"
#include "text_fixture.h"

namespace pdf::text {
namespace {

using testing::PageBuilder;
using testing::Style;

struct OffPageCase {
    const char* name;
    float x, y;  // origin of one "A": size 10, advance 5, ascent 8 above and descent 2 below the baseline
    float dirX, dirY;
    bool vertical;
    bool kept;
};

class TextCleanOffPage : public ::testing::TestWithParam<OffPageCase> {};

TEST_P(TextCleanOffPage, WhollyOutsideDropped) {
    const OffPageCase& c = GetParam();
    PageBuilder b;
    b.page.info.width = 200;
    b.page.info.height = 100;
    b.text("B", 50, 50);  // always on the page
    Style st;
    st.dirX = c.dirX;
    st.dirY = c.dirY;
    st.vertical = c.vertical;
    b.text("A", c.x, c.y, st);
    std::u32string all;
    for (const Glyph& g : clean(b.page)) all += g.text;
    EXPECT_EQ(toUtf8(all), c.kept ? "BA" : "B");
}

// Page 200 x 100 in display space (y down).
INSTANTIATE_TEST_SUITE_P(
    Cases, TextCleanOffPage,
    ::testing::Values(
        OffPageCase{"Inside", 10, 50, 1, 0, false, true},
        OffPageCase{"PastRightEdge", 201, 50, 1, 0, false, false},
        OffPageCase{"AcrossRightEdge", 198, 50, 1, 0, false, true},
        OffPageCase{"LeftOfPage", -6, 50, 1, 0, false, false},
        OffPageCase{"AdvanceReachesOntoPage", -4, 50, 1, 0, false, true},
        OffPageCase{"AboveDescentOff", 10, -3, 1, 0, false, false},
        OffPageCase{"AboveDescentReaches", 10, -1, 1, 0, false, true},
        OffPageCase{"BelowAscentOff", 10, 109, 1, 0, false, false},
        OffPageCase{"BelowAscentReaches", 10, 107, 1, 0, false, true},
        // Running down the page: the glyph's top points right, 8 beyond the baseline.
        OffPageCase{"RotatedTopReachesIn", 201, 50, 0, 1, false, true},
        OffPageCase{"RotatedOff", 203, 50, 0, 1, false, false},
        // A vertical glyph's column is centred on its origin, one size wide.
        OffPageCase{"VerticalHalfIn", 204, 50, 0, 1, true, true},
        OffPageCase{"VerticalOff", 206, 50, 0, 1, true, false}),
    [](const ::testing::TestParamInfo<OffPageCase>& i) { return std::string(i.param.name); });

TEST(TextCleanOffPage, NoPageBoxKeepsEverything) {
    PageBuilder b;  // width and height 0: a page whose boxes were unusable
    b.text("A", -500, -500);
    EXPECT_EQ(clean(b.page).size(), 1u);
}

TEST(TextCleanOffPage, InvisibleTextFollowsTheSameRule) {
    PageBuilder b;
    b.page.info.width = 200;
    b.page.info.height = 100;
    Style hidden;
    hidden.renderMode = 3;
    b.text("AB", 10, 50, hidden);
    b.text("C", 300, 50, hidden);
    std::u32string all;
    for (const Glyph& g : clean(b.page)) all += g.text;
    EXPECT_EQ(toUtf8(all), "AB");
}

TEST(TextCleanOffPage, ActualTextCarrierOffPageKeepsTheSpan) {
    PageBuilder b;
    b.page.info.width = 200;
    b.page.info.height = 100;
    b.page.actualTexts.push_back(U"Whole");
    Style span;
    span.actualText = 0;
    // The span's first glyph carries its text and is off the page; the rest is on the next line,
    // so the carrier's advance is not stretched onto the page.
    b.text("z", -20, 50, span);
    b.text("xy", 10, 70, span);
    std::u32string all;
    for (const Glyph& g : clean(b.page)) all += g.text;
    EXPECT_EQ(toUtf8(all), "Whole");
}

}  // namespace
}  // namespace pdf::text
