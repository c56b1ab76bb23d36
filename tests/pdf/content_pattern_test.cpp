// Pattern colours (ISO 32000-1 8.7.3): tiling patterns replayed per tile inside a clip of the
// painted path, shading patterns sent as a shading inside that clip, and the bounds on both.
#include <gtest/gtest.h>

#include <algorithm>

#include "api/document.h"
#include "draw_recorder.h"

namespace {

using pdftest::drawContent;
using pdftest::stream;

// A 10 x 10 cell with a red 5 x 5 square in its lower left corner.
std::string tiling(const std::string& extra = "", const std::string& content = "1 0 0 rg 0 0 5 5 re f") {
    return stream("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 "
                  "/Resources << >> " + extra,
                  content);
}

const char* const kPatternResources = "<< /Pattern << /P1 1 0 R >> >>";

int count(const std::string& events, const std::string& word) {
    int n = 0;
    for (std::size_t at = events.find(word); at != std::string::npos; at = events.find(word, at + 1)) ++n;
    return n;
}

TEST(TilingPattern, OneReplayPerTileTheFillMeets) {
    struct Case {
        const char* content;
        int tiles;
    } cases[] = {
        {"/Pattern cs /P1 scn 0 0 30 20 re f", 6},   // 3 x 2 cells exactly
        {"/Pattern cs /P1 scn 5 5 10 10 re f", 4},   // across a corner of four cells
        {"/Pattern cs /P1 scn 2 2 3 3 re f", 1},
    };
    for (const Case& c : cases) {
        auto d = drawContent(c.content, kPatternResources, {tiling()});
        EXPECT_EQ(int(d->rec.paths.size()), c.tiles) << c.content;
        for (const pdf::PathPaint& p : d->rec.paths) EXPECT_EQ(p.fillColor, 0xFF0000u);
        // One clip of the path, then a clip of the cell per tile.
        EXPECT_EQ(int(d->rec.clips.size()), 1 + c.tiles) << c.content;
        EXPECT_EQ(d->rec.depth, 0);
    }
}

TEST(TilingPattern, TilesPlacedByStepAndMatrix) {
    // Matrix doubles the cell: a 40 x 20 fill meets 2 x 1 cells of 20 x 20.
    auto d = drawContent("/Pattern cs /P1 scn 0 0 40 20 re f", kPatternResources,
                         {tiling("/Matrix [2 0 0 2 0 0]")});
    ASSERT_EQ(d->rec.paths.size(), 2u);
    std::vector<float> lefts;
    for (const pdf::PathPaint& p : d->rec.paths) lefts.push_back(p.points[0].x);
    std::sort(lefts.begin(), lefts.end());
    EXPECT_NEAR(lefts[0], 0, 1e-3);
    EXPECT_NEAR(lefts[1], 20, 1e-3);
    EXPECT_NEAR(d->rec.paths[0].points[2].x - d->rec.paths[0].points[0].x, 10, 1e-3);  // the square, doubled
}

TEST(TilingPattern, UncolouredTakesTheUnderlyingColour) {
    auto d = drawContent("/Cs1 cs 0 0 1 /P1 scn 0 0 10 10 re f", "<< /Pattern << /P1 1 0 R >> /ColorSpace << /Cs1 [/Pattern /DeviceRGB] >> >>",
                         {tiling("/PaintType 2")});
    ASSERT_FALSE(d->rec.paths.empty());
    for (const pdf::PathPaint& p : d->rec.paths) EXPECT_EQ(p.fillColor, 0x0000FFu);
}

TEST(TilingPattern, TooManyTilesFillFlat) {
    pdf::Limits limits;
    limits.maxTilesPerFill = 10;
    auto d = drawContent("/Pattern cs /P1 scn 0 0 200 100 re f", kPatternResources, {tiling()}, limits);
    EXPECT_EQ(d->rec.events, "save clip path restore");
    ASSERT_EQ(d->rec.paths.size(), 1u);
    EXPECT_EQ(d->rec.paths[0].fillColor, 0x808080u);
    // A tiny step: as many tiles as the default budget allows, never one per point.
    auto tiny = drawContent("/Pattern cs /P1 scn 0 0 200 100 re f", kPatternResources,
                            {tiling("/XStep 0.001 /YStep 0.001")});
    EXPECT_EQ(tiny->rec.paths.size(), 1u);
}

TEST(TilingPattern, DamagedOrSelfReferringPatternsStayBounded) {
    // The cell fills with its own pattern: the cycle guard stops at the second level.
    auto self = drawContent("/Pattern cs /P1 scn 0 0 10 10 re f", kPatternResources,
                            {tiling("/Resources << /Pattern << /P1 1 0 R >> >>", "/Pattern cs /P1 scn 0 0 5 5 re f")});
    EXPECT_EQ(self->rec.depth, 0);
    EXPECT_LE(self->rec.paths.size(), 4u);
    // No step, no cell, no such pattern: the stand-in colour or nothing, never a crash.
    for (const std::string& p : {tiling("/XStep 0"), tiling("/BBox [0 0 0 0]"), std::string("<< /PatternType 7 >>")}) {
        auto d = drawContent("/Pattern cs /P1 scn 0 0 10 10 re f /P9 scn 0 0 5 5 re f", kPatternResources, {p});
        EXPECT_EQ(d->rec.depth, 0) << p;
        for (const pdf::PathPaint& path : d->rec.paths) EXPECT_EQ(path.fillColor, 0x808080u) << p;
    }
}

const std::string kShadingPattern =
    "<< /Type /Pattern /PatternType 2 /Matrix [1 0 0 1 10 0] /Shading << /ShadingType 2 /ColorSpace /DeviceRGB "
    "/Coords [0 0 100 0] /Background [0 1 0] /Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] "
    "/N 1 >> >> >>";

TEST(ShadingPattern, FillIsTheShadingInsideTheFilledPath) {
    auto d = drawContent("/Pattern cs /P1 scn 10 10 50 50 re f", kPatternResources, {kShadingPattern});
    EXPECT_EQ(d->rec.events, "save clip shading restore");
    ASSERT_EQ(d->rec.shadings.size(), 1u);
    const pdf::ShadingPaint& s = d->rec.shadings[0];
    EXPECT_TRUE(s.background);
    // Pattern space is the page's default space moved by the pattern's matrix.
    EXPECT_NEAR(s.m[0], 1, 1e-6);
    EXPECT_NEAR(s.m[3], -1, 1e-6);
    EXPECT_NEAR(s.m[4], 10, 1e-6);
    EXPECT_NEAR(s.m[5], 100, 1e-6);
    ASSERT_EQ(d->rec.clips.size(), 1u);
    EXPECT_FALSE(d->rec.clips[0].stroke);
    EXPECT_EQ(d->rec.clips[0].points.size(), 5u);
}

TEST(ShadingPattern, PatternSpaceIgnoresTheCtmButFollowsForms) {
    // cm before the fill moves the path, not the pattern; a form's matrix moves both.
    auto d = drawContent("2 0 0 2 0 0 cm /Pattern cs /P1 scn 0 0 10 10 re f /Fm1 Do",
                         "<< /Pattern << /P1 1 0 R >> /XObject << /Fm1 2 0 R >> >>",
                         {kShadingPattern, stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Matrix [1 0 0 1 5 0] "
                                                  "/Resources << /Pattern << /P1 1 0 R >> >>",
                                                  "/Pattern cs /P1 scn 0 0 10 10 re f")});
    ASSERT_EQ(d->rec.shadings.size(), 2u);
    EXPECT_NEAR(d->rec.shadings[0].m[0], 1, 1e-6);
    EXPECT_NEAR(d->rec.shadings[0].m[4], 10, 1e-6);
    EXPECT_NEAR(d->rec.shadings[1].m[0], 2, 1e-6);   // the form runs under the page's cm
    EXPECT_NEAR(d->rec.shadings[1].m[4], 30, 1e-6);  // (10 + 5) * 2
}

TEST(ShadingPattern, StrokeClipsToTheStrokedOutline) {
    auto d = drawContent("/Pattern CS /P1 SCN 3 w 10 10 m 50 50 l S", kPatternResources, {kShadingPattern});
    EXPECT_EQ(d->rec.events, "save clip shading restore");
    ASSERT_EQ(d->rec.clips.size(), 1u);
    EXPECT_TRUE(d->rec.clips[0].stroke);
    EXPECT_NEAR(d->rec.clips[0].lineWidth, 3, 1e-6);
}

TEST(ShadingPattern, FillAndStrokeMixPatternsAndColours) {
    auto d = drawContent("/Pattern cs /P1 scn 0 0 1 RG 10 10 50 50 re B", kPatternResources, {kShadingPattern});
    EXPECT_EQ(d->rec.events, "save clip shading restore path");
    ASSERT_EQ(d->rec.paths.size(), 1u);
    EXPECT_TRUE(d->rec.paths[0].stroke);
    EXPECT_FALSE(d->rec.paths[0].fill);
    EXPECT_EQ(d->rec.paths[0].strokeColor, 0x0000FFu);
}

TEST(ShadingPattern, TextTakesTheMiddleColourAndKeepsItsText) {
    const std::string content = "BT /F1 12 Tf /Pattern cs /P1 scn 10 50 Td (Hi) Tj ET";
    const std::string resources = "<< /Pattern << /P1 1 0 R >> /Font << /F1 2 0 R >> >>";
    const std::vector<std::string> objects = {kShadingPattern,
                                              "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    auto d = drawContent(content, resources, objects);
    ASSERT_EQ(d->rec.glyphs.size(), 2u);
    EXPECT_EQ(d->rec.glyphs[0].color, 0x800080u);  // red to blue, halfway
    EXPECT_TRUE(d->rec.shadings.empty());
    auto opened = pdf::Document::openMemory(pdftest::simpleDocument({{content, ""}}, resources, "[0 0 200 100]", objects));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened.value->pageText(0), U"Hi\r\n");
}

}  // namespace
