// The clean stage: overprinted copies, ActualText, text normalisation, unusable numbers.
#include <gtest/gtest.h>

#include <cmath>

#include "text/clean.h"
#include "text_fixture.h"

namespace pdf::text {
namespace {

using testing::PageBuilder;
using testing::Style;

// Joins the glyphs in the order clean returns them, with no separators, so a copy that survives
// shows up as repeated letters.
std::string texts(const std::vector<Glyph>& glyphs) {
    std::u32string s;
    for (const Glyph& g : glyphs) s += g.text;
    return toUtf8(s);
}

// Each case draws the same string twice, and the expected text tells whether clean took the second
// drawing for a copy ("Bold") or for text of its own ("BoldBold").
struct OverprintCase {
    const char* name;
    const char* text;
    float dx, dy;      // offset of the second drawing, in em
    float sizeFactor;  // size of the second drawing relative to the first
    const char* expected;
};

class TextCleanOverprint : public ::testing::TestWithParam<OverprintCase> {};

TEST_P(TextCleanOverprint, KeepsFirstDrawingOnly) {
    const OverprintCase& c = GetParam();
    PageBuilder b;
    Style st;
    b.text(c.text, 72, 100, st);
    Style second = st;
    second.size = st.size * c.sizeFactor;
    // The builder steps by adv times size. With factor 1.5 the size is 15 and adv 0.333 em, so the
    // step stays 5 points and each letter starts exactly on its twin, leaving size as the only
    // difference.
    second.adv = st.adv / c.sizeFactor;  // same advance in points
    b.text(c.text, 72 + c.dx * st.size, 100 + c.dy * st.size, second);
    EXPECT_EQ(texts(clean(b.page)), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextCleanOverprint,
    ::testing::Values(
        OverprintCase{"same place", "Bold", 0, 0, 1, "Bold"},
        OverprintCase{"fake bold 0.05 em right", "Bold", 0.05f, 0, 1, "Bold"},
        OverprintCase{"fake bold 0.08 em right", "Bold", 0.08f, 0, 1, "Bold"},
        OverprintCase{"0.12 em right is other text", "Bold", 0.12f, 0, 1, "BoldBold"},
        OverprintCase{"shadow 0.15 em down", "Bold", 0, 0.15f, 1, "Bold"},
        OverprintCase{"0.25 em down is other text", "Bold", 0, 0.25f, 1, "BoldBold"},
        OverprintCase{"one advance right (doubled letters)", "l", 0.5f, 0, 1, "ll"},
        OverprintCase{"other size", "Bold", 0, 0, 1.5f, "BoldBold"},
        OverprintCase{"spaces are never evidence", " ", 0, 0, 1, "  "}),
    [](const ::testing::TestParamInfo<OverprintCase>& info) { return "case" + std::to_string(info.index); });

// Equal neighbours stand a full em (10 points) apart here, so equal text alone must not make a
// glyph a copy.
TEST(TextClean, RepeatedChineseCharactersStay) {
    PageBuilder b;
    Style st;
    st.adv = 1.0f;
    b.text("謝謝天天", 72, 100, st);
    EXPECT_EQ(texts(clean(b.page)), "謝謝天天");
}

TEST(TextClean, FillThenStrokeThenShiftedCopyIsOneGlyph) {
    PageBuilder b;
    b.text("x", 72, 100);
    b.text("x", 72, 100);
    // Off by 0.04 em and 0.03 em at size 10, a shift within the tolerance in both directions.
    b.text("x", 72.4f, 100.3f);
    EXPECT_EQ(clean(b.page).size(), 1u);
}

TEST(TextClean, ContentOrderDecidesWhichCopyStays) {
    PageBuilder b;
    // The glyph drawn first lies to the right, so keeping the leftmost copy instead would give 72
    // and fail.
    b.text("A", 72.5f, 100);
    b.text("A", 72, 100);
    std::vector<Glyph> g = clean(b.page);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_FLOAT_EQ(g[0].x, 72.5f);
}

TEST(TextClean, ActualTextOnFirstGlyphStretchedOverTheSpan) {
    PageBuilder b;
    b.page.actualTexts = {U"ﬁx", U""};
    Style span;
    span.actualText = 0;
    b.text("abc", 72, 100, span);  // 15 points wide
    Style hidden;
    hidden.actualText = 1;  // an empty replacement: the span has no text
    b.text("zz", 200, 100, hidden);
    std::vector<Glyph> g = clean(b.page);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0].text, U"fix");  // the replacement is normalised too
    EXPECT_FLOAT_EQ(g[0].x, 72);
    EXPECT_FLOAT_EQ(g[0].adv, 15);
}

TEST(TextClean, ActualTextIndexOutOfRangeKeepsGlyphText) {
    PageBuilder b;
    Style st;
    // The page has no actualTexts at all, so index 5 points at nothing.
    st.actualText = 5;
    b.text("ok", 72, 100, st);
    EXPECT_EQ(texts(clean(b.page)), "ok");
}

TEST(TextClean, GlyphTextNormalised) {
    PageBuilder b;
    b.text(U"a\u00A0\u0001\u2F08", 72, 100);  // a, no-break space, control, Kangxi radical
    Glyph empty;
    empty.size = 10;
    // The builder numbered its four glyphs 0 to 3, so 99 and 100 keep these two last in content
    // order.
    empty.seq = 99;
    b.page.glyphs.push_back(empty);  // no text at all
    Glyph codeSpace = empty;
    codeSpace.explicitSpace = true;  // a space code that maps to nothing
    codeSpace.seq = 100;
    b.page.glyphs.push_back(codeSpace);
    std::vector<Glyph> g = clean(b.page);
    // Six glyphs go in; the control character and the empty glyph without the space flag are
    // dropped.
    ASSERT_EQ(g.size(), 4u);
    EXPECT_EQ(g[0].text, U"a");
    EXPECT_EQ(g[1].text, U" ");
    // The builder sets this flag only for a plain space, so here clean has set it for the no-break
    // space.
    EXPECT_TRUE(g[1].explicitSpace);
    EXPECT_EQ(g[2].text, U"\u4EBA");
    EXPECT_EQ(g[3].text, U" ");
}

TEST(TextClean, InvisibleAndClipTextKept) {
    PageBuilder b;
    for (uint8_t mode : {3, 7}) {
        Style st;
        st.renderMode = mode;
        // The modes land at y 160 and 240, too far apart to count as overprints of each other.
        b.text("ocr", 72, 100 + mode * 20.0f, st);
    }
    EXPECT_EQ(texts(clean(b.page)), "ocrocr");
}

TEST(TextClean, UnusableNumbersMadeSafe) {
    PageBuilder b;
    b.text("abc", 72, 100);
    b.page.glyphs[0].x = NAN;
    b.page.glyphs[1].size = -3;
    b.page.glyphs[2].adv = -5;  // drawn backwards: measured from its left end
    std::vector<Glyph> g = clean(b.page);
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[0].x, 0);
    EXPECT_EQ(g[1].size, 10);  // the page's usual size
    // The third glyph starts at 72 + 2 * 5 = 82 and runs back 5 points, so its left end is 77.
    EXPECT_FLOAT_EQ(g[2].x, 77);
    EXPECT_FLOAT_EQ(g[2].adv, 5);
}

}  // namespace
}  // namespace pdf::text
