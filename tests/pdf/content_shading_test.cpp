// Shadings drawn by sh (ISO 32000-1 8.7.4.5): each type's colour at chosen points of the
// page, read back through the paint's own rasteriser, and hostile meshes kept bounded.
#include <gtest/gtest.h>

#include <cstdlib>

#include "content/shading.h"
#include "draw_recorder.h"
#include "object_file.h"

namespace {

using pdftest::drawContent;
using pdftest::ObjectFile;
using pdftest::stream;

// Wider than 24 bits, so no 0xRRGGBB colour can equal it; opaque white stays 0x00FFFFFF.
constexpr uint32_t kClear = 0xFFFFFFFFu;  // "no paint here"

// The pixel of `paint` whose centre is at display point (x, y) at one pixel per point:
// 0xRRGGBB, or kClear where the shading leaves it transparent.
uint32_t pixelAt(const pdf::ShadingPaint& paint, float x, float y) {
    // Moves (x, y) onto (0.5, 0.5), the centre of the single pixel rasterised: x * 1 + (0.5 - x) =
    // 0.5, and the same for y.
    const float toPixel[6] = {1, 0, 0, 1, 0.5f - x, 0.5f - y};
    // Non-zero bytes to start with: if rasterise left the pixel untouched, alpha would still be 4
    // and the result 0x010203, not a false kClear.
    uint8_t px[4] = {1, 2, 3, 4};
    paint.rasterise(toPixel, 0, 0, 1, 1, px);
    if (px[3] == 0) return kClear;
    return uint32_t(px[0]) << 16 | uint32_t(px[1]) << 8 | px[2];
}

::testing::AssertionResult near(uint32_t got, uint32_t want) {
    // kClear has to be handled before the channel loop, which looks at the low 24 bits alone and
    // would take a clear pixel for white.
    if (got == kClear || want == kClear) {
        if (got == want) return ::testing::AssertionSuccess();
    } else {
        bool close = true;
        // Each channel is compared by itself with a slack of 4 steps in 255, which absorbs
        // rounding and colour table steps: 0x7E against 0x80 passes, 0x7A against 0x80 does not.
        for (int s = 0; s < 24; s += 8) close = close && std::abs(int((got >> s) & 0xFF) - int((want >> s) & 0xFF)) <= 4;
        if (close) return ::testing::AssertionSuccess();
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "got %06X, want %06X", got, want);
    return ::testing::AssertionFailure() << buf;
}

// Shadings are written in page space with y up, so a probe at y reads page height 100 - y: probe
// (50, 75) lands on page point (50, 25).
struct Probe {
    float x, y;      // display space: the page is 200 x 100, y down
    uint32_t rgb;    // or kClear
};

struct ShadingCase {
    const char* name;
    std::string shading;  // object 1; objects after it may follow
    std::vector<Probe> probes;
    // The first entry becomes object 2, which is how the function-based cases reach their function
    // as 2 0 R.
    std::vector<std::string> more = {};
};

// With N 1 the blend is linear, so the colour at t is (1 - t, 0, t). At t = 0.25 that is 191, 0,
// 64, or 0xBF0040.
const std::string kRedToBlue = "/Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >>";

// Turns each int into one raw byte, not into hex digits. Zero bytes survive because the
// std::string carries its own length; values are expected to lie in 0 to 255.
std::string hex(const std::vector<int>& bytes) {
    std::string s;
    for (int b : bytes) s += char(b);
    return s;
}

// One triangle (0,0) red, (200,0) green, (0,100) blue; flags, coordinates, colours in 8 bits.
const std::string kTriangle = stream(
    "/ShadingType 4 /ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 "
    "/Decode [0 255 0 255 0 1 0 1 0 1]",
    hex({0, 0, 0, 255, 0, 0, 0, 200, 0, 0, 255, 0, 0, 0, 100, 0, 0, 255}));

// A square patch (0,0)-(90,90) whose grey runs from 0 on the left to 1 on the right:
// corners c00 (0,0) and c03 (0,90) black, c33 (90,90) and c30 (90,0) white.
std::string squarePatch(int type) {
    // An edge flag of 0, for a patch that stands alone, then twelve boundary control points as x,
    // y pairs: up the left edge from (0,0) to (0,90), along the top, down the right edge and back
    // along the bottom to (30,0).
    std::vector<int> d = {0, 0, 0, 0, 30, 0, 60, 0, 90, 30, 90, 60, 90, 90, 90, 90, 60, 90, 30, 90, 0, 60, 0, 30, 0};
    // The tensor patch takes four inner control points as well. On the even 30-unit grid they give
    // the same surface as the Coons patch, so both types share one set of expected greys: x / 90,
    // or 0x80 at x = 45.
    if (type == 7) d.insert(d.end(), {30, 30, 30, 60, 60, 60, 60, 30});
    // Corner colours close the patch record, so the inner points of type 7 must already be in
    // place.
    d.insert(d.end(), {0, 0, 255, 255});
    return stream("/ShadingType " + std::to_string(type) +
                      " /ColorSpace /DeviceGray /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 "
                      "/Decode [0 255 0 255 0 1]",
                  hex(d));
}

class ShadingColours : public testing::TestWithParam<ShadingCase> {};

// Draws the case with a bare sh, then samples the one recorded paint at each probe. Since the
// probes are in display space, a wrong page-to-display matrix fails here just as a wrong colour
// does.
TEST_P(ShadingColours, AtProbes) {
    const ShadingCase& c = GetParam();
    std::vector<std::string> objects = {c.shading};
    objects.insert(objects.end(), c.more.begin(), c.more.end());
    auto d = drawContent("/Sh1 sh", "<< /Shading << /Sh1 1 0 R >> >>", objects);
    ASSERT_EQ(d->rec.shadings.size(), 1u);
    // sh fills the current clip directly, so unlike a pattern fill it brings no save, clip or
    // restore of its own.
    EXPECT_EQ(d->rec.events, "shading");
    for (const Probe& p : c.probes) EXPECT_TRUE(near(pixelAt(d->rec.shadings[0], p.x, p.y), p.rgb)) << p.x << "," << p.y;
}

// Expected colours follow from the parameter at the probe. RadialTwoCircles: the centre is 50 +
// 100s and the radius 10, so the last circle to touch x = 100 has 40 + 100s = 100, s = 0.6, giving
// 0x660099. RadialNested: the radius is 40 - 30s, so 30 points from the centre s = 1/3 and the
// colour is 0xAA0055, while the centre itself would need s = 4/3 and stays clear. FunctionBased:
// probe (50, 75) is page (50, 25), which the matrix takes back to (0.25, 0.25), and the function
// pushes 0 for blue.
INSTANTIATE_TEST_SUITE_P(
    Types, ShadingColours,
    testing::Values(
        ShadingCase{"Axial",
                    "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 200 0] " + kRedToBlue + " >>",
                    {{0.5f, 50, 0xFF0000}, {100, 50, 0x800080}, {199.5f, 10, 0x0000FF}}},
        ShadingCase{"AxialNotExtended",
                    "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [50 0 150 0] " + kRedToBlue + " >>",
                    {{20, 50, kClear}, {100, 50, 0x800080}, {180, 50, kClear}}},
        ShadingCase{"AxialExtended",
                    "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [50 0 150 0] /Extend [true true] " +
                        kRedToBlue + " >>",
                    {{20, 50, 0xFF0000}, {180, 50, 0x0000FF}}},
        ShadingCase{"AxialDomain",
                    "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 200 0] /Domain [0.5 1] " + kRedToBlue +
                        " >>",
                    {{0.5f, 50, 0x800080}}},
        ShadingCase{"AxialBBox",
                    "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 200 0] /BBox [0 0 100 100] " +
                        kRedToBlue + " >>",
                    {{50, 50, 0xBF0040}, {150, 50, kClear}}},
        ShadingCase{"Radial",
                    "<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [100 50 0 100 50 50] " + kRedToBlue + " >>",
                    {{100, 50, 0xFF0000}, {125, 50, 0x800080}, {100, 25, 0x800080}, {160, 50, kClear}}},
        ShadingCase{"RadialExtended",
                    "<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [100 50 0 100 50 50] /Extend [false true] " +
                        kRedToBlue + " >>",
                    {{160, 50, 0x0000FF}, {5, 5, 0x0000FF}}},
        // Two circles of radius 10 side by side: only the tube between them is painted.
        ShadingCase{"RadialTwoCircles",
                    "<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [50 50 10 150 50 10] " + kRedToBlue + " >>",
                    {{100, 50, 0x660099}, {45, 50, 0xF2000D}, {100, 30, kClear}, {30, 50, kClear}}},
        // A small circle inside a large one: the later (larger s) circle paints over the earlier.
        ShadingCase{"RadialNested",
                    "<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [100 50 40 100 50 10] " + kRedToBlue + " >>",
                    {{100, 50, kClear}, {100, 80, 0xAA0055}, {100, 40, 0x0000FF}}},
        ShadingCase{"FunctionBased",
                    "<< /ShadingType 1 /ColorSpace /DeviceRGB /Domain [0 1 0 1] /Matrix [200 0 0 100 0 0] "
                    "/Function 2 0 R >>",
                    {{50, 75, 0x404000}, {150, 25, 0xBFBF00}},
                    {stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1]", "{ 0 }")}},
        ShadingCase{"FunctionBasedOutsideDomain",
                    "<< /ShadingType 1 /ColorSpace /DeviceGray /Domain [0 0.5 0 1] /Matrix [200 0 0 100 0 0] "
                    "/Function 2 0 R >>",
                    {{50, 50, 0x404040}, {150, 50, kClear}},
                    {stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1]", "{ pop }")}},
        ShadingCase{"FreeFormTriangle", kTriangle,
                    {{0.5f, 99.5f, 0xFD0001}, {100, 99.5f, 0x7E8001}, {190, 10, kClear}}},
        ShadingCase{"Lattice",
                    stream("/ShadingType 5 /ColorSpace /DeviceGray /BitsPerCoordinate 8 /BitsPerComponent 8 "
                           "/VerticesPerRow 2 /Decode [0 255 0 255 0 1]",
                           hex({0, 0, 0, 200, 0, 255, 0, 100, 0, 200, 100, 255})),
                    {{100, 50, 0x808080}, {10, 10, 0x0D0D0D}}},
        ShadingCase{"MeshWithFunction",
                    stream("/ShadingType 5 /ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent 8 "
                           "/VerticesPerRow 2 /Decode [0 255 0 255 0 1] " + kRedToBlue,
                           hex({0, 0, 0, 200, 0, 255, 0, 100, 0, 200, 100, 255})),
                    {{100, 50, 0x800080}}},
        ShadingCase{"Coons", squarePatch(6), {{45, 55, 0x808080}, {9, 55, 0x1A1A1A}, {95, 55, kClear}}},
        ShadingCase{"TensorProduct", squarePatch(7), {{45, 55, 0x808080}, {81, 90, 0xE6E6E6}, {45, 5, kClear}}}),
    [](const testing::TestParamInfo<ShadingCase>& i) { return i.param.name; });

TEST(ShadingPaint, ShInsideAClipAndBoundedBox) {
    auto d = drawContent("q 0 0 100 100 re W n /Sh1 sh Q", "<< /Shading << /Sh1 1 0 R >> >>",
                         {"<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [100 50 0 100 50 20] " + kRedToBlue + " >>"});
    // The save and restore come from q and Q, the clip from W n; sh adds just the shading.
    EXPECT_EQ(d->rec.events, "save clip shading restore");
    ASSERT_EQ(d->rec.shadings.size(), 1u);
    const pdf::ShadingPaint& p = d->rec.shadings[0];
    EXPECT_FALSE(p.background);
    // Without Extend the circles end at radius 20 round (100, 50), so the box is 80 to 120 by 30
    // to 70. It bounds the shading alone: the clip stops at x = 100, yet the right side stays at
    // 120.
    ASSERT_TRUE(p.bounded);
    EXPECT_NEAR(p.box[0], 80, 1e-3);
    EXPECT_NEAR(p.box[1], 30, 1e-3);
    EXPECT_NEAR(p.box[2], 120, 1e-3);
    EXPECT_NEAR(p.box[3], 70, 1e-3);
}

TEST(ShadingPaint, DamagedOrMissingShadingsPaintNothing) {
    const std::vector<std::string> damaged = {
        "<< /ShadingType 9 /ColorSpace /DeviceRGB >>",
        "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 200 0] >>",  // no function
        "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0] " + kRedToBlue + " >>",
        "<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [0 0 -1 1 1 1] " + kRedToBlue + " >>",
        "<< /ShadingType 4 /ColorSpace /DeviceRGB >>",  // a mesh must be a stream
        stream("/ShadingType 4 /ColorSpace /DeviceRGB /BitsPerCoordinate 7 /BitsPerComponent 8 /BitsPerFlag 8 "
               "/Decode [0 1 0 1 0 1 0 1 0 1]", "x"),
        "<< /ShadingType 2 /ColorSpace /Pattern /Coords [0 0 200 0] " + kRedToBlue + " >>",
    };
    for (const std::string& s : damaged) {
        // /Missing is not in the resources, so each round also covers a name that resolves to
        // nothing.
        auto d = drawContent("/Sh1 sh /Missing sh", "<< /Shading << /Sh1 1 0 R >> >>", {s});
        EXPECT_TRUE(d->rec.shadings.empty()) << s;
    }
}

TEST(ShadingPaint, DegenerateAxisPaintsNothing) {
    auto d = drawContent("/Sh1 sh", "<< /Shading << /Sh1 1 0 R >> >>",
                         {"<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [5 5 5 5] " + kRedToBlue + " >>"});
    // Unlike the damaged dictionaries, a zero-length axis still parses and reaches the recorder;
    // it is the rasteriser that leaves its pixels clear.
    ASSERT_EQ(d->rec.shadings.size(), 1u);
    // Display (5, 95) is page (5, 5), the very point where the axis starts and ends.
    EXPECT_EQ(pixelAt(d->rec.shadings[0], 5, 95), kClear);
}

// Many triangles against a small budget: the mesh keeps what fits and says so.
TEST(ShadingLimits, HugeMeshesStopAtTheTriangleBudget) {
    pdf::Limits limits;
    limits.maxMeshTriangles = 50;
    std::string freeForm, patches;
    // Each record is 18 bytes: three vertices of flag, x, y and RGB. Flag 0 on the first vertex
    // starts a new triangle, so this asks for 1000 of them against a budget of 50.
    for (int i = 0; i < 1000; ++i) freeForm += hex({0, 0, 0, 255, 0, 0, 0, 200, 0, 0, 255, 0, 0, 0, 100, 0, 0, 255});
    std::vector<int> patch = {0, 0, 0, 0, 30, 0, 60, 0, 90, 30, 90, 60, 90, 90, 90, 90, 60, 90, 30, 90, 0, 60, 0, 30, 0,
                              0, 0, 255, 255};
    for (int i = 0; i < 1000; ++i) patches += hex(patch);
    // The lattice has no flags and reads the same 18000 bytes as 5-byte vertices: 3600 vertices in
    // rows of 2 make 1799 cells, again far beyond the budget.
    const std::vector<std::string> meshes = {
        stream("/ShadingType 4 /ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 "
               "/Decode [0 255 0 255 0 1 0 1 0 1]", freeForm),
        stream("/ShadingType 6 /ColorSpace /DeviceGray /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 "
               "/Decode [0 255 0 255 0 1]", patches),
        stream("/ShadingType 5 /ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent 8 /VerticesPerRow 2 "
               "/Decode [0 255 0 255 0 1 0 1 0 1]", freeForm),
    };
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        ObjectFile f({meshes[i]}, limits);
        auto s = pdf::content::parseShading(*f.file, ObjectFile::at(1), nullptr, f.warn());
        // Running out of budget is not a parse failure: a shading must come back, with a warning
        // that it was cut short.
        ASSERT_TRUE(s);
        EXPECT_FALSE(f.warnings.empty()) << meshes[i].substr(0, 40);
        if (i == 2) continue;  // the lattice reads the free-form bytes as garbage: where it paints is unknown
        // The first triangle or patch covers the origin: what was kept is still drawn.
        std::vector<uint8_t> rgba(16 * 16 * 4);
        // Ten shading units per pixel and no y flip: the first pixel's centre is (5, 5), inside
        // both the triangle and the patch.
        const double toPixel[6] = {0.1, 0, 0, 0.1, 0, 0};
        s->rasterise(toPixel, 0, 0, 16, 16, false, rgba.data());
        EXPECT_EQ(rgba[3], 255);
    }
}

TEST(ShadingLimits, BackgroundOnlyWhereAsked) {
    ObjectFile f({"<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 10 0] /Background [0 1 0] " + kRedToBlue +
                  " >>"});
    auto s = pdf::content::parseShading(*f.file, ObjectFile::at(1), nullptr, f.warn());
    ASSERT_TRUE(s);
    const double toPixel[6] = {1, 0, 0, 1, 0, 0};
    uint8_t px[4];
    // The axis covers x from 0 to 10 without Extend, so a pixel at x = 20 gets nothing from the
    // gradient. The two calls differ only in the background flag, which decides between
    // transparent and the green /Background.
    s->rasterise(toPixel, 20, 0, 1, 1, false, px);  // past the axis' end
    EXPECT_EQ(px[3], 0);
    s->rasterise(toPixel, 20, 0, 1, 1, true, px);
    EXPECT_EQ(px[3], 255);
    EXPECT_EQ(px[1], 255);
    EXPECT_EQ(px[0], 0);
}

}  // namespace
