// Nearly parallel directions made one (directions.h): angles on both sides of
// kDirectionJoinDegrees, chains up to kDirectionStepDegrees, and a text layer turned word by word.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "text/directions.h"
#include "text/page_text.h"
#include "text_fixture.h"

namespace pdf::text {
namespace {

using testing::PageBuilder;
using testing::shown;
using testing::Style;

constexpr float kRadians = 3.14159265f / 180.0f;

Style turned(float degrees) {
    Style st;
    st.dirX = std::cos(degrees * kRadians);
    st.dirY = std::sin(degrees * kRadians);
    return st;
}

// One glyph per angle, upright (exactly) where the angle is 0.
std::vector<Glyph> glyphsAt(const std::vector<float>& degrees) {
    std::vector<Glyph> glyphs;
    for (float d : degrees) {
        Glyph g;
        g.text = U"a";
        g.size = 10;
        g.adv = 5;
        const Style st = d == 0 ? Style{} : turned(d);
        g.dirX = st.dirX;
        g.dirY = st.dirY;
        glyphs.push_back(g);
    }
    return glyphs;
}

struct AngleCase {
    const char* name;
    std::vector<float> degrees;  // one glyph each
    std::vector<int> groups;     // glyphs of one group end with one direction, of two with two
};

class TextDirections : public ::testing::TestWithParam<AngleCase> {};

TEST_P(TextDirections, NearlyParallelBecomeOne) {
    const AngleCase& c = GetParam();
    std::vector<Glyph> glyphs = glyphsAt(c.degrees);
    alignDirections(glyphs);
    for (size_t i = 0; i < glyphs.size(); ++i)
        for (size_t j = i + 1; j < glyphs.size(); ++j) {
            const bool same = glyphs[i].dirX == glyphs[j].dirX && glyphs[i].dirY == glyphs[j].dirY;
            EXPECT_EQ(same, c.groups[i] == c.groups[j]) << c.name << ": glyphs " << i << " and " << j;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextDirections,
    ::testing::Values(
        AngleCase{"upright only", {0, 0, 0}, {0, 0, 0}},
        AngleCase{"0.9 and 1.1 degrees, two sides of a step", {0.9f, 1.1f, 0.9f}, {0, 0, 0}},
        AngleCase{"0.4 degrees apart", {1.0f, 1.4f}, {0, 0}},
        AngleCase{"0.6 degrees apart", {1.0f, 1.6f}, {0, 1}},
        AngleCase{"upright and a layer turned 0.8 degrees", {0, 0, 0.8f, 0.8f}, {0, 0, 1, 1}},
        AngleCase{"upright and a layer turned 0.3 degrees", {0, 0.3f, 0, 0.3f}, {0, 0, 0, 0}},
        AngleCase{"chain within 2 degrees", {0, 0.45f, 0.9f, 1.35f, 1.8f}, {0, 0, 0, 0, 0}},
        AngleCase{"chain beyond 2 degrees", {0, 0.45f, 0.9f, 1.35f, 1.8f, 2.25f}, {0, 0, 0, 0, 0, 1}},
        AngleCase{"text on a slant", {0, 10, 10.3f}, {0, 1, 1}},
        AngleCase{"turned a quarter, nearly", {90, 89.7f, 0}, {0, 0, 1}}),
    [](const ::testing::TestParamInfo<AngleCase>& info) { return "case" + std::to_string(info.index); });

// The group takes its median glyph's direction: upright where most are, turned where most are.
TEST(TextDirections, GroupTakesTheMedianDirection) {
    struct Case {
        std::vector<float> degrees;
        float expected;
    };
    const Case cases[] = {{{0, 0, 0, 0.3f}, 0}, {{0.3f, 0, 0, 0}, 0}, {{0, 0.3f, 0.3f, 0.3f}, 0.3f},
                          {{0.3f, 0, 0.3f, -0.2f, 0}, 0}, {{-0.2f, -0.2f, 0, 0.3f}, 0}, {{-0.2f, -0.2f, -0.2f, 0}, -0.2f}};
    for (const Case& c : cases) {
        std::vector<Glyph> glyphs = glyphsAt(c.degrees);
        alignDirections(glyphs);
        const Style want = c.expected == 0 ? Style{} : turned(c.expected);
        for (size_t i = 0; i < glyphs.size(); ++i) {
            EXPECT_EQ(glyphs[i].dirX, want.dirX) << "case of " << c.degrees.size() << " glyphs, glyph " << i;
            EXPECT_EQ(glyphs[i].dirY, want.dirY) << "case of " << c.degrees.size() << " glyphs, glyph " << i;
        }
    }
}

TEST(TextDirections, UprightPageAndVerticalGlyphsKeepTheirs) {
    std::vector<Glyph> glyphs(3);
    glyphs[1].vertical = true;
    glyphs[1].dirX = 0.9998f;
    glyphs[1].dirY = 0.02f;
    glyphs[2].dirX = 0.9999f;
    glyphs[2].dirY = 0.0105f;
    alignDirections(glyphs);
    EXPECT_EQ(glyphs[0].dirX, 1);
    EXPECT_EQ(glyphs[0].dirY, 0);
    EXPECT_EQ(glyphs[1].dirY, 0.02f);  // vertical: not compared with the others
}

// An OCR layer turned word by word by the measured skew (about a degree): each line reads whole
// and the lines in turn, whichever side of a direction step each word's angle falls on.
TEST(TextDirections, LayerTurnedWordByWordReadsLineByLine) {
    const std::vector<std::vector<const char*>> lines = {{"notice", "of", "change", "of", "address"},
                                                         {"from", "the", "first", "day", "of", "next", "month"}};
    for (float spread : {0.0f, 0.1f, 0.2f}) {  // words 0.2 and 0.4 degrees apart
        PageBuilder b;
        float y = 100;
        int k = 0;
        for (const auto& words : lines) {
            float x = 72;
            for (const char* w : words) {
                const float degrees = 1.0f + (k++ % 2 ? spread : -spread);
                Style st = turned(degrees);
                st.renderMode = 3;
                b.text(w, x, y + (x - 72) * std::tan(1.0f * kRadians), st);
                x += std::strlen(w) * st.adv * st.size * st.dirX + 3;
            }
            y += 14;
        }
        EXPECT_EQ(shown(assemble(b.page)), "notice of change of address|from the first day of next month|")
            << "spread " << spread;
    }
}

}  // namespace
}  // namespace pdf::text
