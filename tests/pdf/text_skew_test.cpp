// An upright invisible layer over a skewed scan takes the direction its lines climb in (skew.h):
// skews, line counts, words and agreement on both sides of the kSkew* thresholds.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "text/page_text.h"
#include "text/skew.h"
#include "text/thresholds.h"
#include "text_fixture.h"

namespace pdf::text {
namespace {

using testing::PageBuilder;
using testing::shown;
using testing::Style;

constexpr float kRadians = 3.14159265f / 180.0f;

// Lines 14 pt apart, each of `words` words of `letters` letters (0.5 em each at 10 pt) 3 pt
// apart, every word upright where a line rising by degrees[k] puts it.
PageBuilder layer(const std::vector<float>& degrees, int words, int letters, uint8_t renderMode) {
    PageBuilder b;
    Style st;
    st.renderMode = renderMode;
    const std::string word(static_cast<size_t>(letters), 'w');
    float y = 100;
    for (float d : degrees) {
        float x = 72;
        for (int w = 0; w < words; ++w) x = b.text(word, x, y + (x - 72) * std::tan(d * kRadians), st) + 3;
        y += 14;
    }
    return b;
}

struct SkewCase {
    const char* name;
    std::vector<float> degrees;  // each line's skew
    int words, letters;
    uint8_t renderMode;
    float followed;  // the direction taken, in degrees; 0: left upright
};

class TextSkew : public ::testing::TestWithParam<SkewCase> {};

TEST_P(TextSkew, LayerFollowsItsLines) {
    const SkewCase& c = GetParam();
    std::vector<Glyph> glyphs = layer(c.degrees, c.words, c.letters, c.renderMode).page.glyphs;
    followSkew(glyphs);
    for (const Glyph& g : glyphs) {
        if (c.followed == 0) {
            EXPECT_EQ(g.dirX, 1) << c.name;
            EXPECT_EQ(g.dirY, 0) << c.name;
        } else {
            EXPECT_NEAR(std::atan2(g.dirY, g.dirX) / kRadians, c.followed, 0.01f) << c.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextSkew,
    ::testing::Values(
        // Skews around kSkewMinDegrees (0.3) and kSkewMaxDegrees (5).
        SkewCase{"1.5 degrees", {1.5f, 1.5f, 1.5f, 1.5f}, 6, 4, 3, 1.5f},
        SkewCase{"-1.5 degrees", {-1.5f, -1.5f, -1.5f, -1.5f}, 6, 4, 3, -1.5f},
        SkewCase{"0.2 degrees", {0.2f, 0.2f, 0.2f}, 6, 4, 3, 0},
        SkewCase{"0.4 degrees", {0.4f, 0.4f, 0.4f}, 6, 4, 3, 0.4f},
        SkewCase{"4.5 degrees", {4.5f, 4.5f, 4.5f}, 6, 4, 3, 4.5f},
        SkewCase{"6 degrees", {6, 6, 6}, 6, 4, 3, 0},
        // Lines measured: kSkewMinLines (3), kSkewMinWords (3), word origins kSkewMinLength (8 em) apart.
        SkewCase{"three lines", {1.5f, 1.5f, 1.5f}, 6, 4, 3, 1.5f},
        SkewCase{"three words a line", {1.5f, 1.5f, 1.5f}, 3, 10, 3, 1.5f},
        SkewCase{"word origins over 9 em", {1.5f, 1.5f, 1.5f}, 6, 3, 3, 1.5f},
        // Too few lines measured: each word against its neighbour, at least kSkewMinLines times.
        SkewCase{"two lines", {1.5f, 1.5f}, 6, 4, 3, 1.5f},
        SkewCase{"two words a line", {1.5f, 1.5f, 1.5f}, 2, 20, 3, 1.5f},
        SkewCase{"word origins over 5.2 em", {1.5f, 1.5f, 1.5f}, 5, 2, 3, 1.5f},
        SkewCase{"one line of four words", {1.5f}, 4, 8, 3, 1.5f},
        SkewCase{"one line of three words", {1.5f}, 3, 8, 3, 0},
        SkewCase{"one word a line", {1.5f, 1.5f, 1.5f, 1.5f}, 1, 8, 3, 0},
        // Agreement: kSkewAgreeShare (0.6) of the lines within kDirectionJoinDegrees of the median.
        SkewCase{"four of five agree", {1.5f, 1.4f, 1.6f, -1.0f, 1.5f}, 6, 4, 3, 1.5f},
        SkewCase{"two of five agree", {1.5f, 1.5f, 2.6f, 3.7f, 0.3f}, 6, 4, 3, 0},
        SkewCase{"lines climb both ways", {1.5f, -1.5f, 1.5f, -1.5f, 0}, 6, 4, 3, 0},
        // Only an invisible layer: visible and clip-only text keeps its matrices.
        SkewCase{"visible text", {1.5f, 1.5f, 1.5f, 1.5f}, 6, 4, 0, 0},
        SkewCase{"clip-only text", {1.5f, 1.5f, 1.5f, 1.5f}, 6, 4, 7, 0}),
    [](const ::testing::TestParamInfo<SkewCase>& info) { return "case" + std::to_string(info.index); });

// A page skewed 1.5 degrees, its words upright: a line drifts farther than its baseline
// tolerance, and each line still reads whole, in turn.
TEST(TextSkew, SkewedLinesReadWhole) {
    const std::vector<std::vector<const char*>> lines = {
        {"notice", "of", "change", "of", "address", "for", "tax", "purposes", "from", "the", "first", "day"},
        {"the", "applicant", "named", "below", "asks", "the", "office", "to", "record", "the", "new", "address"},
        {"and", "to", "send", "all", "letters", "there", "from", "the", "first", "of", "next", "month"}};
    PageBuilder b;
    Style st;
    st.renderMode = 3;
    const float slope = std::tan(1.5f * kRadians);
    float y = 100;
    std::string expected;
    for (const auto& words : lines) {
        float x = 72;
        for (const char* w : words) {
            x = b.text(w, x, y + (x - 72) * slope, st) + 3;
            expected += std::string(w) + (w == words.back() ? "|" : " ");
        }
        y += 12;
    }
    ASSERT_GT((b.page.glyphs.back().x - 72) * slope, kLineBaselineTolerance * st.size);
    EXPECT_EQ(shown(assemble(b.page)), expected);
}

// A scanned table written column by column, on a page skewed by `degrees`: no line of the layer
// runs across its cells, each cell is measured against the next one along its row.
TEST(TextSkew, TableWrittenColumnByColumn) {
    const std::vector<std::vector<const char*>> rows = {
        {"Item", "Quantity", "Price", "Amount"}, {"Paper", "12", "240", "2880"}, {"Ink", "3", "1350", "4050"},
        {"Stamps", "40", "32", "1280"}, {"Envelopes", "200", "450", "9000"}};
    for (float degrees : {1.5f, -2.0f, 0.2f}) {
        PageBuilder b;
        Style st;
        st.renderMode = 3;
        const float slope = std::tan(degrees * kRadians);
        std::string expected;
        for (size_t c = 0; c < rows[0].size(); ++c)
            for (size_t r = 0; r < rows.size(); ++r) {
                const float x = 72 + 110 * static_cast<float>(c);
                b.text(rows[r][c], x, 100 + 20 * static_cast<float>(r) + (x - 72) * slope, st);
            }
        for (const auto& row : rows)
            for (const char* cell : row) expected += std::string(cell) + (cell == row.back() ? "|" : " ");
        std::vector<Glyph> glyphs = b.page.glyphs;
        followSkew(glyphs);
        const float taken = degrees == 0.2f ? 0.0f : degrees;  // under kSkewMinDegrees: left upright
        EXPECT_NEAR(std::atan2(glyphs.front().dirY, glyphs.front().dirX) / kRadians, taken, 0.01f) << degrees;
        EXPECT_EQ(shown(assemble(b.page)), expected) << degrees;
    }
}

}  // namespace
}  // namespace pdf::text
