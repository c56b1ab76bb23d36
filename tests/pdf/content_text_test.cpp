// Text positioning by the content interpreter: the advance, text state operators, rise and
// the page transform, checked on glyph records of tiny hand-written pages.
#include <gtest/gtest.h>

#include <cmath>

#include "api/document.h"
#include "fixtures/content/test_fonts.h"
#include "opened_page.h"
#include "pdf_builder.h"

namespace {

using pdftest::PageSpec;

using PageRun = pdftest::OpenedPage;

// Interprets one page (MediaBox 200 x 100 unless extra entries override) for text.
PageRun runPage(const std::string& content, const std::string& pageExtra = "", const pdf::Limits& limits = {}) {
    // The extra objects seem to be numbered from 1 in list order (the Type 0 tests below name
    // theirs 1 0 R), so the order of the two fonts must agree with kFontResources: /F1 is
    // Helvetica and /F2 Courier.
    return pdftest::openFirstPage(pdftest::simpleDocument({PageSpec{content, pageExtra}}, pdftest::kFontResources,
                                                          "[0 0 200 100]", {pdftest::helvetica(), pdftest::courier()}),
                                  limits);
}

// Not a real encoder: a code point from 0x80 up becomes a single '?'. That is enough for failure
// messages and for comparing ASCII text.
std::string utf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// Joins the glyphs in record order with nothing added between them, so a comparison with the
// result also checks the order.
std::string glyphText(const pdf::PageContent& page) {
    std::string out;
    for (const auto& g : page.glyphs) out += utf8(g.text);
    return out;
}

// Coordinates are floats, so they are compared with a tolerance. It stays far below the smallest
// shift the tables expect, which is half a unit.
constexpr float kTol = 1e-3f;

// ---- the horizontal advance ------------------------------------------------------------------

struct AdvanceCase {
    // Becomes the last part of the test's name, so it must be unique within the table and made of
    // letters, digits or underscores, as GoogleTest demands.
    const char* name;
    const char* ops;  // shown after "BT /F1 10 Tf 10 20 Td"; A and B are 500 wide, space 250
    // One origin per glyph, spaces included; the length of this list is also the glyph count the
    // test requires.
    std::vector<float> xs;
};

// The plain TESTs below share this suite name without a clash, because GoogleTest registers the
// parameterized ones under the prefix of their instantiation, as Cases/ContentAdvance.
class ContentAdvance : public ::testing::TestWithParam<AdvanceCase> {};

TEST_P(ContentAdvance, GlyphOriginsFollowTheAdvance) {
    const AdvanceCase& c = GetParam();
    PageRun r = runPage(std::string("BT /F1 10 Tf 10 20 Td ") + c.ops + " ET");
    ASSERT_TRUE(r.page);
    // Must stop the test on a mismatch, since the loop indexes the glyphs by the length of the
    // expected list.
    ASSERT_EQ(r.page->glyphs.size(), c.xs.size()) << glyphText(*r.page);
    for (std::size_t i = 0; i < c.xs.size(); ++i) {
        EXPECT_NEAR(r.page->glyphs[i].x, c.xs[i], kTol) << "glyph " << i;
        // Td puts the baseline 20 above the bottom of a page 100 high, and display space counts
        // down from the top: 100 - 20 = 80. No case in the table may move it.
        EXPECT_NEAR(r.page->glyphs[i].y, 80, kTol) << "glyph " << i;
    }
}

// Each x is the one before plus ((width - TJ) / 1000 * size + Tc + Tw) * Tz / 100, with Tw added
// for the space only. TJWithTcAndTw: A takes 5 + 1, so the space is at 16; the space takes 2.5 + 1
// + 2 and the -200 adds 2, so B is at 23.5. HorizontalScalingScalesTc: (5 + 1) * 0.5 = 3 gives 13.
// With surplus operands the last ones count, so "7 1 Tc" sets 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentAdvance,
    ::testing::Values(
        AdvanceCase{"Plain", "(AB) Tj", {10, 15}},
        AdvanceCase{"CharSpacing", "1 Tc (AB) Tj", {10, 16}},
        AdvanceCase{"WordSpacingOnSpace", "3 Tw (A B) Tj", {10, 15, 20.5f}},
        AdvanceCase{"WordSpacingNotOnLetters", "3 Tw (AB) Tj", {10, 15}},
        AdvanceCase{"HorizontalScalingScalesTc", "50 Tz 1 Tc (AB) Tj", {10, 13}},
        AdvanceCase{"NegativeTJMovesForward", "[(A) -1000 (B)] TJ", {10, 25}},
        AdvanceCase{"PositiveTJMovesBack", "[(A) 500 (B)] TJ", {10, 10}},
        AdvanceCase{"TJScaledByTz", "50 Tz [(A) -1000 (B)] TJ", {10, 17.5f}},
        AdvanceCase{"TJWithTcAndTw", "1 Tc 2 Tw [(A ) -200 (B)] TJ", {10, 16, 23.5f}},
        AdvanceCase{"FontSizeScalesWidths", "/F1 20 Tf (AB) Tj", {10, 20}},
        AdvanceCase{"TjContinuesAfterTJ", "[(A) -1000] TJ (B) Tj", {10, 25}},
        AdvanceCase{"ExtraOperandsIgnored", "7 1 Tc (AB) Tj", {10, 16}},
        AdvanceCase{"MissingOperandsIgnored", "Tc Tj (AB) Tj", {10, 15}},
        AdvanceCase{"UnknownOperatorsIgnored", "1 2 foo /X bar (AB) Tj", {10, 15}}),
    [](const auto& info) { return std::string(info.param.name); });

// The cm doubles everything: the origin (5, 10) lands at (10, 20) in page space, which is y 80 in
// display space. The advance in the record includes the character spacing.
TEST(ContentAdvance, AdvanceAndSizeOfTheGlyphRecord) {
    PageRun r = runPage("2 0 0 2 0 0 cm BT /F1 10 Tf 1 Tc 5 10 Td (A B) Tj ET");
    ASSERT_TRUE(r.page);
    ASSERT_EQ(r.page->glyphs.size(), 3u);
    const pdf::Glyph& a = r.page->glyphs[0];
    EXPECT_NEAR(a.x, 10, kTol);
    EXPECT_NEAR(a.y, 80, kTol);
    EXPECT_NEAR(a.size, 20, kTol);  // the em measured in display space
    EXPECT_NEAR(a.adv, 12, kTol);   // (5 + 1) doubled by the cm
    EXPECT_NEAR(a.dirX, 1, kTol);
    EXPECT_NEAR(a.dirY, 0, kTol);
    EXPECT_FALSE(a.explicitSpace);
    EXPECT_TRUE(r.page->glyphs[1].explicitSpace);
    // Sequence numbers run on without a gap, and the space takes one of its own.
    EXPECT_EQ(r.page->glyphs[0].seq + 1, r.page->glyphs[1].seq);
    EXPECT_EQ(r.page->glyphs[1].seq + 1, r.page->glyphs[2].seq);
}

TEST(ContentAdvance, WordSpacingNotOnATwoByteCodeForTheSpace) {
    // Type 0 font with two-byte codes: code 0x0020 is not the single byte 32.
    const std::string type0 =
        "<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Identity-H /DescendantFonts [<< /Type /Font "
        "/Subtype /CIDFontType2 /BaseFont /X /CIDSystemInfo << /Registry (Fixture) /Ordering (Identity) "
        "/Supplement 0 >> /DW 500 >>] >>";
    // The document is built by hand here because runPage always supplies the Helvetica and Courier
    // resources.
    std::string bytes = pdftest::simpleDocument({PageSpec{"BT /F3 10 Tf 3 Tw 10 20 Td <00200041> Tj ET", ""}},
                                                "<< /Font << /F3 1 0 R >> >>", "[0 0 200 100]", {type0});
    auto doc = pdf::Document::openMemory(bytes);
    ASSERT_TRUE(doc);
    const auto& glyphs = doc.value->pageContent(0).glyphs;
    // Four hex digits make one code, so eight digits give two glyphs, not four.
    ASSERT_EQ(glyphs.size(), 2u);
    // A width of 500 at size 10 moves 5, from 10 to 15. Had the word spacing been applied, this
    // would be 18.
    EXPECT_NEAR(glyphs[1].x, 15, kTol);
}

TEST(ContentAdvance, VerticalWritingAdvancesDownTheColumn) {
    const std::string vertical =
        "<< /Type /Font /Subtype /Type0 /BaseFont /V /Encoding /Identity-V /DescendantFonts [<< /Type /Font "
        "/Subtype /CIDFontType0 /BaseFont /V /CIDSystemInfo << /Registry (Fixture) /Ordering (Identity) "
        "/Supplement 0 >> /DW 1000 >>] >>";
    // Default vertical metrics: one em down per glyph; a positive TJ number moves further down.
    std::string bytes = pdftest::simpleDocument(
        {PageSpec{"BT /F3 10 Tf 100 90 Td <00410042> Tj [<0043> 500 <0044>] TJ ET", ""}},
        "<< /Font << /F3 1 0 R >> >>", "[0 0 200 100]", {vertical});
    auto doc = pdf::Document::openMemory(bytes);
    ASSERT_TRUE(doc);
    const auto& glyphs = doc.value->pageContent(0).glyphs;
    ASSERT_EQ(glyphs.size(), 4u);
    // The first glyph is at 100 - 90 = 10 and each one moves 10 down. Between the last two the TJ
    // number adds 500 / 1000 * 10 = 5, hence 30 + 10 + 5 = 45. In horizontal text the same
    // positive number would move back.
    const float ys[] = {10, 20, 30, 45};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(glyphs[i].vertical) << i;
        // The record holds the text position itself. Shifting it to the default vertical origin,
        // half a glyph width to the left, would give 95.
        EXPECT_NEAR(glyphs[i].x, 100, kTol) << i;
        EXPECT_NEAR(glyphs[i].y, ys[i], kTol) << i;
        EXPECT_NEAR(glyphs[i].dirX, 0, kTol) << i;
        // Down the column is +y, because display space has y growing downwards.
        EXPECT_NEAR(glyphs[i].dirY, 1, kTol) << i;
        EXPECT_NEAR(glyphs[i].adv, 10, kTol) << i;
        EXPECT_NEAR(glyphs[i].size, 10, kTol) << i;
    }
}

// ---- line positioning ---------------------------------------------------------------------

struct PositionCase {
    const char* name;
    const char* ops;  // after "BT /F1 10 Tf"
    // One pair per glyph shown, spaces included, in the order they are shown.
    std::vector<std::pair<float, float>> origins;  // display space: y down from the top (100)
};

class ContentPositioning : public ::testing::TestWithParam<PositionCase> {};

// Covers the operators that move the line start, as opposed to the advance within a line. The
// glyph count is asserted first so that the indexing below stays in range.
TEST_P(ContentPositioning, LinesStartWhereTheOperatorsSay) {
    const PositionCase& c = GetParam();
    PageRun r = runPage(std::string("BT /F1 10 Tf ") + c.ops + " ET");
    ASSERT_TRUE(r.page);
    ASSERT_EQ(r.page->glyphs.size(), c.origins.size()) << glyphText(*r.page);
    for (std::size_t i = 0; i < c.origins.size(); ++i) {
        EXPECT_NEAR(r.page->glyphs[i].x, c.origins[i].first, kTol) << "glyph " << i;
        EXPECT_NEAR(r.page->glyphs[i].y, c.origins[i].second, kTol) << "glyph " << i;
    }
}

// Td counts from the start of the line, not from the end of the text: after A at (10, 20), "7 -12
// Td" gives (17, 8), which is y 92. "0 -14 TD" also sets the leading to 14, so T* goes from 94 to
// 108, below the page edge, and the glyph is still reported. The double quote takes word spacing
// first, then character spacing: B ends at 10 + 5 + 1 = 16, and the space at 16 + 2.5 + 1 + 3 =
// 22.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentPositioning,
    ::testing::Values(
        PositionCase{"TdIsRelativeToTheLineStart", "10 20 Td (A) Tj 7 -12 Td (B) Tj", {{10, 80}, {17, 92}}},
        PositionCase{"TDSetsTheLeading", "10 20 Td (A) Tj 0 -14 TD (B) Tj T* (C) Tj",
                     {{10, 80}, {10, 94}, {10, 108}}},
        PositionCase{"TStarUsesTL", "12 TL 10 50 Td (A) Tj T* (B) Tj", {{10, 50}, {10, 62}}},
        PositionCase{"QuoteIsNextLineAndShow", "12 TL 10 50 Td (A) Tj (B) '", {{10, 50}, {10, 62}}},
        PositionCase{"DoubleQuoteSetsTwAndTc", "12 TL 10 50 Td (A) Tj 3 1 (B C) \"",
                     {{10, 50}, {10, 62}, {16, 62}, {22.5f, 62}}},
        PositionCase{"TmReplacesTheMatrix", "10 20 Td (A) Tj 1 0 0 1 30 40 Tm (B) Tj 5 0 Td (C) Tj",
                     {{10, 80}, {30, 60}, {35, 60}}},
        PositionCase{"BTResetsTheMatrix", "10 20 Td (A) Tj ET BT (B) Tj", {{10, 80}, {0, 100}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Superscripts and subscripts must share a baseline with their line. The shift set by Ts is
// therefore kept in its own field, positive for up, and y stays where it would be without it.
TEST(ContentRise, RiseIsReportedAndRemovedFromTheBaseline) {
    PageRun r = runPage("BT /F1 10 Tf 10 20 Td 5 Ts (A) Tj -3 Ts (B) Tj 0 Ts (C) Tj ET");
    ASSERT_TRUE(r.page);
    ASSERT_EQ(r.page->glyphs.size(), 3u);
    const float rises[] = {5, -3, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(r.page->glyphs[i].y, 80, kTol) << i;  // all on one line
        EXPECT_NEAR(r.page->glyphs[i].rise, rises[i], kTol) << i;
    }
}

TEST(ContentRise, RiseIsMeasuredInDisplaySpace) {
    PageRun r = runPage("2 0 0 2 0 0 cm BT /F1 10 Tf 10 20 Td 5 Ts (A) Tj ET");
    ASSERT_TRUE(r.page);
    ASSERT_EQ(r.page->glyphs.size(), 1u);
    // The cm doubles the text origin to 40 above the bottom, so y is 100 - 40; the rise of 5 is
    // doubled to 10 in the same way.
    EXPECT_NEAR(r.page->glyphs[0].y, 60, kTol);
    EXPECT_NEAR(r.page->glyphs[0].rise, 10, kTol);
}

// ---- the page transform -------------------------------------------------------------------

struct RotationCase {
    const char* name;
    const char* pageExtra;
    const char* ops;  // after "BT /F1 10 Tf"
    // The page size as displayed: /Rotate 90 or 270 swaps the sides, and a CropBox replaces the
    // MediaBox.
    float width, height;
    float x0, y0, x1, y1;  // origins of the first two glyphs
    // Unit vector of the writing direction in display space; text running up the displayed page
    // has (0, -1).
    float dirX, dirY;
};

class ContentRotation : public ::testing::TestWithParam<RotationCase> {};

TEST_P(ContentRotation, OriginsAndDirectionInDisplaySpace) {
    const RotationCase& c = GetParam();
    PageRun r = runPage(std::string("BT /F1 10 Tf ") + c.ops + " ET", c.pageExtra);
    ASSERT_TRUE(r.page);
    EXPECT_NEAR(r.page->info.width, c.width, kTol);
    EXPECT_NEAR(r.page->info.height, c.height, kTol);
    ASSERT_EQ(r.page->glyphs.size(), 2u);
    const pdf::Glyph& a = r.page->glyphs[0];
    const pdf::Glyph& b = r.page->glyphs[1];
    EXPECT_NEAR(a.x, c.x0, kTol);
    EXPECT_NEAR(a.y, c.y0, kTol);
    EXPECT_NEAR(b.x, c.x1, kTol);
    EXPECT_NEAR(b.y, c.y1, kTol);
    EXPECT_NEAR(a.dirX, c.dirX, kTol);
    EXPECT_NEAR(a.dirY, c.dirY, kTol);
    // Rotation and cropping keep lengths, so the em and the advance are the same in every case of
    // the table.
    EXPECT_NEAR(a.size, 10, kTol);
    EXPECT_NEAR(a.adv, 5, kTol);
}

// The origin (10, 20) on the 200 x 100 page: Rotate90 gives (20, 10), Rotate180 (200 - 10, 20) =
// (190, 20), Rotate270 (100 - 20, 200 - 10) = (80, 190), and -90 equals 270. CropBoxOrigin
// measures from the box's left and top edges: (60 - 50, 90 - 30) = (10, 60). In
// RotatedTextOnRotatedPage the two quarter turns cancel, so the text reads upright.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentRotation,
    ::testing::Values(
        RotationCase{"Upright", "", "10 20 Td (AB) Tj", 200, 100, 10, 80, 15, 80, 1, 0},
        RotationCase{"Rotate90", "/Rotate 90", "10 20 Td (AB) Tj", 100, 200, 20, 10, 20, 15, 0, 1},
        RotationCase{"Rotate180", "/Rotate 180", "10 20 Td (AB) Tj", 200, 100, 190, 20, 185, 20, -1, 0},
        RotationCase{"Rotate270", "/Rotate 270", "10 20 Td (AB) Tj", 100, 200, 80, 190, 80, 185, 0, -1},
        RotationCase{"RotateMinus90", "/Rotate -90", "10 20 Td (AB) Tj", 100, 200, 80, 190, 80, 185, 0, -1},
        RotationCase{"RotatedTextMatrix", "", "0 1 -1 0 50 30 Tm (AB) Tj", 200, 100, 50, 70, 50, 65, 0, -1},
        RotationCase{"RotatedTextOnRotatedPage", "/Rotate 90", "0 1 -1 0 50 30 Tm (AB) Tj", 100, 200, 30, 50, 35,
                     50, 1, 0},
        RotationCase{"CropBoxOrigin", "/CropBox [50 10 150 90]", "60 30 Td (AB) Tj", 100, 80, 10, 60, 15, 60, 1,
                     0}),
    [](const auto& info) { return std::string(info.param.name); });

// A transform that collapses or overflows must not lose text: each glyph is still recorded, with
// finite numbers that later geometry can use.
TEST(ContentRotation, DegenerateMatricesKeepTheText) {
    std::string huge;  // matrices that multiply to infinity
    // Twenty such scalings multiplied together pass the largest double, about 1.8e308.
    for (int i = 0; i < 20; ++i) huge += "100000000000000000000 0 0 100000000000000000000 0 0 cm ";
    const std::string cases[] = {"BT /F1 10 Tf 0 0 0 0 0 0 Tm (AB) Tj ET", "BT /F1 10 Tf 0 Tz (AB) Tj ET",
                                 "BT /F1 0 Tf (AB) Tj ET", "0 0 0 0 0 0 cm BT /F1 10 Tf (AB) Tj ET",
                                 huge + "BT /F1 10 Tf (AB) Tj ET"};
    for (const std::string& content : cases) {
        PageRun r = runPage(content);
        ASSERT_TRUE(r.page);
        ASSERT_EQ(r.page->glyphs.size(), 2u) << content;
        for (const auto& g : r.page->glyphs) {
            EXPECT_TRUE(std::isfinite(g.x) && std::isfinite(g.y) && std::isfinite(g.adv) && std::isfinite(g.size))
                << content;
            // The direction has to be a unit vector even where the matrix maps the baseline to a
            // single point and leaves nothing to normalise.
            EXPECT_NEAR(std::hypot(g.dirX, g.dirY), 1, kTol) << content;
        }
        EXPECT_EQ(glyphText(*r.page), "AB") << content;
    }
}

// ---- text state in the graphics state ----------------------------------------------------

TEST(ContentTextState, RestoringTheStateRestoresTheFont) {
    // Font, size and character spacing belong to the graphics state, so Q inside the text object
    // brings back /F1 at 10 and drops the rest. A spacing of 2 left behind would put the second
    // glyph at 17.
    PageRun r = runPage("BT /F1 10 Tf q /F2 20 Tf 2 Tc Q 10 20 Td (AB) Tj ET");
    ASSERT_TRUE(r.page);
    ASSERT_EQ(r.page->glyphs.size(), 2u);
    const pdf::Glyph& a = r.page->glyphs[0];
    // A glyph refers to its font by an index into the page's list; check the range before using
    // it.
    ASSERT_LT(a.font, r.page->fonts.size());
    EXPECT_EQ(r.page->fonts[a.font], "Helvetica");
    EXPECT_NEAR(a.size, 10, kTol);
    EXPECT_NEAR(r.page->glyphs[1].x, 15, kTol);  // Tc back to 0
}

// The list is keyed by font, not by size: /F1 at 10 and at 12 share one entry, so the first and
// third glyph carry the same index.
TEST(ContentTextState, FontsAreListedOncePerFont) {
    PageRun r = runPage("BT /F1 10 Tf (A) Tj /F2 10 Tf (B) Tj /F1 12 Tf (C) Tj ET");
    ASSERT_TRUE(r.page);
    ASSERT_EQ(r.page->glyphs.size(), 3u);
    ASSERT_EQ(r.page->fonts.size(), 2u);
    EXPECT_EQ(r.page->fonts[r.page->glyphs[0].font], "Helvetica");
    EXPECT_EQ(r.page->fonts[r.page->glyphs[1].font], "Courier");
    EXPECT_EQ(r.page->glyphs[0].font, r.page->glyphs[2].font);
}

TEST(ContentTextState, UnbalancedRestoreIsIgnored) {
    // The first two Q find nothing saved. The cm then lowers the page by 10, so the text is at 20
    // - 10 = 10 above the bottom, y 90. If the last Q reset the matrix, B would be at 80.
    PageRun r = runPage("Q Q 1 0 0 1 0 -10 cm BT /F1 10 Tf 10 20 Td (A) Tj ET Q BT /F1 10 Tf 10 20 Td (B) Tj ET");
    ASSERT_TRUE(r.page);
    ASSERT_EQ(r.page->glyphs.size(), 2u);
    EXPECT_NEAR(r.page->glyphs[0].y, 90, kTol);
    EXPECT_NEAR(r.page->glyphs[1].y, 90, kTol);  // the cm survives the unmatched Q
}

// Mode 3 paints nothing, yet the text must remain available for extraction; the mode in the record
// lets a reader of the glyphs tell the two apart.
TEST(ContentTextState, InvisibleTextIsKeptWithItsMode) {
    PageRun r = runPage("BT /F1 10 Tf 3 Tr (H) Tj 0 Tr (i) Tj ET");
    ASSERT_TRUE(r.page);
    ASSERT_EQ(r.page->glyphs.size(), 2u);
    EXPECT_EQ(glyphText(*r.page), "Hi");
    EXPECT_EQ(r.page->glyphs[0].renderMode, 3);
    EXPECT_EQ(r.page->glyphs[1].renderMode, 0);
}

// The first text object never selects a font and the second names one the resources lack. Both
// still give one glyph per byte, each with an index that is valid in the page's font list.
TEST(ContentTextState, TextWithoutAFontIsStillText) {
    PageRun r = runPage("BT 10 20 Td (AB) Tj ET BT /Missing 10 Tf (C) Tj ET");
    ASSERT_TRUE(r.page);
    EXPECT_EQ(r.page->glyphs.size(), 3u);
    for (const auto& g : r.page->glyphs) EXPECT_LT(g.font, r.page->fonts.size());
}

TEST(ContentColour, FillColourOfGlyphs) {
    PageRun r = runPage(
        "BT /F1 10 Tf 1 0 0 rg (A) Tj 0 1 1 0 k (B) Tj /DeviceRGB cs 0 1 0 sc (C) Tj 0.5 g (D) Tj "
        "0 0 1 RG 1 Tr (E) Tj ET");
    ASSERT_TRUE(r.page);
    ASSERT_EQ(r.page->glyphs.size(), 5u);
    // The CMYK colour 0 1 1 0 comes out as the same red as the RGB one, and 0.5 grey rounds up
    // from 127.5 to 0x80. When E is shown the fill is still that grey, so blue can only come from
    // the stroke colour.
    const uint32_t expected[] = {0xFF0000, 0xFF0000, 0x00FF00, 0x808080, 0x0000FF /* stroked: stroke colour */};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(r.page->glyphs[i].color, expected[i]) << i;
}

}  // namespace
