// What the interpreter sends to the view: paths, images and Type 3 glyph procedures.
#include <gtest/gtest.h>

#include "api/document.h"
#include "draw_recorder.h"
#include "fixtures/content/test_fonts.h"
#include "pdf_builder.h"

namespace {

using pdftest::PageSpec;
using pdftest::stream;

// Draws one-page PDFs built in memory and checks the paint records that reach the recorder
// standing in for the view. Content, resources and extra objects go through drawContent, whose
// recorder keeps paths, images and glyphs in separate lists, each in painting order. The extra
// objects are numbered from 1 in the order given, so a resource such as "/Im1 1 0 R" names the
// first of them. Expected coordinates are in display space, y down on a page 100 high, so a user y
// of 10 is expected at 90. Tests about limits or the text pass open the document themselves, since
// they need their own Limits, repeated drawings or pageContent.
constexpr float kTol = 1e-3f;

using pdftest::drawContent;

TEST(ContentDraw, StrokedRectangleInDisplaySpace) {
    auto d = drawContent("1 0 0 RG 2 w 10 10 50 20 re S");
    ASSERT_EQ(d->rec.paths.size(), 1u);
    const pdf::PathPaint& p = d->rec.paths[0];
    EXPECT_TRUE(p.stroke);
    EXPECT_FALSE(p.fill);
    EXPECT_EQ(p.strokeColor, 0xFF0000u);
    EXPECT_NEAR(p.lineWidth, 2, kTol);
    // The re operator yields a move, three lines and a close, hence five points. Its corners run
    // (10,10), (60,10), (60,30), (10,30), so point 2 is the opposite corner, shown at (60, 100 -
    // 30 = 70).
    ASSERT_EQ(p.points.size(), 5u);
    EXPECT_EQ(p.points[0].kind, pdf::PathPoint::Move);
    EXPECT_NEAR(p.points[0].x, 10, kTol);
    EXPECT_NEAR(p.points[0].y, 90, kTol);
    EXPECT_NEAR(p.points[2].x, 60, kTol);
    EXPECT_NEAR(p.points[2].y, 70, kTol);
    EXPECT_EQ(p.points[4].kind, pdf::PathPoint::Close);
}

// The pen's shape is the matrix over its expansion: display space is y down, so a plain page
// mirrors it; an uneven scale keeps its proportions.
TEST(ContentDraw, StrokesCarryThePensShape) {
    // The expansion is the square root of the matrix's determinant, and the line width is 2 times
    // that. In the last case 0.3 x 0.1 = 0.03 has the root 0.1732; dividing the scales by it gives
    // 1.732 and 0.577, the latter negative because y is flipped. The quarter turn has determinant
    // 4, so its expansion is 2 and its width 4.
    struct Case {
        const char* cm;
        float width, pen[4];
    } cases[] = {
        {"", 2, {1, 0, 0, -1}},
        {"3 0 0 3 0 0 cm", 6, {1, 0, 0, -1}},
        {"0 2 -2 0 0 0 cm", 4, {0, -1, -1, 0}},
        {"0.3 0 0 0.1 0 0 cm", 2 * 0.17320508f, {1.7320508f, 0, 0, -0.57735027f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cm);
        auto d = drawContent(std::string(c.cm) + " 2 w 10 10 m 20 20 l S");
        ASSERT_EQ(d->rec.paths.size(), 1u);
        const pdf::PathPaint& p = d->rec.paths[0];
        EXPECT_NEAR(p.lineWidth, c.width, kTol);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(p.pen[i], c.pen[i], kTol) << i;
    }
}

TEST(ContentDraw, PaintingOperators) {
    // The flags follow the operator: lower-case s and b close the path first, a star selects the
    // even-odd rule. For f the closed flag is false although a fill closes subpaths implicitly,
    // because no Close point is added to the record.
    struct Case {
        const char* op;
        bool fill, stroke, evenOdd, closed;
    } cases[] = {
        {"S", false, true, false, false}, {"s", false, true, false, true},  {"f", true, false, false, false},
        {"F", true, false, false, false}, {"f*", true, false, true, false}, {"B", true, true, false, false},
        {"B*", true, true, true, false},  {"b", true, true, false, true},   {"b*", true, true, true, true},
    };
    for (const Case& c : cases) {
        auto d = drawContent(std::string("10 10 m 20 20 l ") + c.op);
        ASSERT_EQ(d->rec.paths.size(), 1u) << c.op;
        const pdf::PathPaint& p = d->rec.paths[0];
        EXPECT_EQ(p.fill, c.fill) << c.op;
        EXPECT_EQ(p.stroke, c.stroke) << c.op;
        EXPECT_EQ(p.evenOdd, c.evenOdd) << c.op;
        // Only the last point matters here: the path is one move and one line, so a Close can only
        // come from the operator itself.
        EXPECT_EQ(p.points.back().kind == pdf::PathPoint::Close, c.closed) << c.op;
    }
    // Ending a path with n paints nothing, and turning it into a clip with W is not a paint
    // either, so neither may leave a path record.
    EXPECT_TRUE(drawContent("10 10 m 20 20 l n")->rec.paths.empty());
    EXPECT_TRUE(drawContent("10 10 m 20 20 l W n")->rec.paths.empty());
}

TEST(ContentDraw, CurvesScaledLinesAndFillColour) {
    // The cm doubles everything after it, so the expected values are twice the operands with y
    // taken from 100: the control point 10 10 lands at (20, 80) and the end point 20 5 at (40,
    // 90).
    auto d = drawContent("2 0 0 2 0 0 cm 0 0 1 rg 3 w 5 5 m 10 10 15 10 20 5 c 25 0 30 5 v 35 10 40 5 y f");
    ASSERT_EQ(d->rec.paths.size(), 1u);
    const pdf::PathPaint& p = d->rec.paths[0];
    EXPECT_EQ(p.fillColor, 0x0000FFu);
    // The path is only filled, yet its record still carries the scaled width, 3 x 2.
    EXPECT_NEAR(p.lineWidth, 6, kTol);
    ASSERT_EQ(p.points.size(), 4u);
    const pdf::PathPoint& c = p.points[1];
    EXPECT_EQ(c.kind, pdf::PathPoint::Curve);
    EXPECT_NEAR(c.c1x, 20, kTol);
    EXPECT_NEAR(c.c1y, 80, kTol);
    EXPECT_NEAR(c.x, 40, kTol);
    EXPECT_NEAR(c.y, 90, kTol);
    const pdf::PathPoint& v = p.points[2];  // first control is the current point
    EXPECT_NEAR(v.c1x, 40, kTol);
    EXPECT_NEAR(v.c1y, 90, kTol);
    const pdf::PathPoint& y = p.points[3];  // second control is the end point
    EXPECT_NEAR(y.c2x, 80, kTol);
    EXPECT_NEAR(y.c2y, 90, kTol);
}

TEST(ContentDraw, RgbImagePixelsAndPlacement) {
    // The sample data contains NUL bytes, so the string is built with an explicit length of 6;
    // without it the literal would end after its first byte.
    auto d = drawContent("q 20 0 0 10 5 5 cm /Im1 Do Q", "<< /XObject << /Im1 1 0 R >> >>",
                  {stream("/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceRGB "
                          "/BitsPerComponent 8",
                          std::string("\xFF\x00\x00\x00\xFF\x00", 6))});
    ASSERT_EQ(d->rec.images.size(), 1u);
    const pdf::ImagePaint& im = d->rec.images[0];
    EXPECT_EQ(im.width, 2);
    EXPECT_EQ(im.height, 1);
    EXPECT_EQ(im.rgb, (std::vector<uint8_t>{0xFF, 0, 0, 0, 0xFF, 0}));
    EXPECT_TRUE(im.alpha.empty());
    // The matrix maps the unit square to display space. The flip turns the height 10 into -10 and
    // the origin's y of 5 into 100 - 5 = 95.
    const float m[6] = {20, 0, 0, -10, 5, 95};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(im.m[i], m[i], kTol) << i;
}

struct PixelCase {
    const char* name;
    std::string dict;   // after /Subtype /Image
    // Data with a NUL byte inside needs a string built with its length, since a plain literal
    // stops at the first NUL.
    std::string data;
    std::vector<uint8_t> rgb;
};

class ContentImagePixels : public ::testing::TestWithParam<PixelCase> {};

// No cm is set, so the image covers one unit of the page; that does not matter because only the
// decoded samples are compared, not the placement.
TEST_P(ContentImagePixels, Decoded) {
    const PixelCase& c = GetParam();
    auto d = drawContent("/Im1 Do", "<< /XObject << /Im1 1 0 R >> >>", {stream("/Subtype /Image " + c.dict, c.data)});
    ASSERT_EQ(d->rec.images.size(), 1u);
    EXPECT_EQ(d->rec.images[0].rgb, c.rgb);
}

// Some values by hand: 0x40 holds the one-bit samples 0, 1, 0, which /Decode [1 0] turns into
// white, black, white. 0x90 at two bits starts with 10 and 01, palette entries 2 and 1, red and
// green. In the Lab case byte 0xFF is lightness 100, and 0x80 over the range -128 to 127 is
// exactly 0, so the pixel is neutral. In the indexed spot case the table bytes 00 and FF are
// tints, no ink and full ink, not colours.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentImagePixels,
    ::testing::Values(
        PixelCase{"Gray8", "/Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8", "\x10\xF0",
                  {0x10, 0x10, 0x10, 0xF0, 0xF0, 0xF0}},
        PixelCase{"Gray1Decoded", "/Width 3 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 1 /Decode [1 0]",
                  "\x40", {255, 255, 255, 0, 0, 0, 255, 255, 255}},
        PixelCase{"Cmyk8", "/Width 1 /Height 1 /ColorSpace /DeviceCMYK /BitsPerComponent 8",
                  std::string("\x00\xFF\xFF\x00", 4), {0xFF, 0, 0}},
        PixelCase{"Indexed2", "/Width 2 /Height 1 /ColorSpace [/Indexed /DeviceRGB 2 <0000FF00FF00FF0000>] "
                  "/BitsPerComponent 2", "\x90", {0xFF, 0, 0, 0, 0xFF, 0}},
        PixelCase{"IccBasedRgb", "/Width 1 /Height 1 /ColorSpace [/ICCBased << /N 3 >>] /BitsPerComponent 8",
                  "\x01\x02\x03", {1, 2, 3}},
        PixelCase{"RowsPaddedToBytes", "/Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 4",
                  "\xF0\x0F", {255, 255, 255, 0, 0, 0, 0, 0, 0, 255, 255, 255}},
        PixelCase{"LabImageSpansItsRanges", "/Width 2 /Height 1 /BitsPerComponent 8 "
                  "/ColorSpace [/Lab << /WhitePoint [0.9505 1 1.089] /Range [-128 127 -128 127] >>]",
                  std::string("\xFF\x80\x80\x00\x80\x80", 6), {255, 255, 255, 0, 0, 0}},
        PixelCase{"SeparationImageThroughItsTintTransform", "/Width 2 /Height 1 /BitsPerComponent 8 "
                  "/ColorSpace [/Separation /Spot /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] "
                  "/C1 [0 1 1 0] /N 1 >>]", "\xFF\x00", {255, 0, 0, 255, 255, 255}},
        PixelCase{"IndexedOverASpotColour", "/Width 2 /Height 1 /BitsPerComponent 8 /ColorSpace [/Indexed "
                  "[/Separation /Spot /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 1 1 0] /N 1 >>] "
                  "1 <00FF>]", std::string("\x00\x01", 2), {255, 255, 255, 255, 0, 0}},
        PixelCase{"ShortDataIsPadded", "/Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8", "\x80",
                  {0x80, 0x80, 0x80, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Colours given in Separation, DeviceN and Lab spaces, as fills show them.
TEST(ContentDraw, SpotAndLabColours) {
    // Object 1, used by /Two, is the calculator function passed to drawContent below. /Bad has the
    // number 7 where a function belongs, which forces the fallback grey.
    const std::string spaces =
        "<< /ColorSpace << "
        "/Sep [/Separation /Spot /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 1 1 0] /N 1 >>] "
        "/Two [/DeviceN [/A /B] /DeviceRGB 1 0 R] "
        "/Bad [/Separation /Spot /DeviceRGB 7] "
        "/Lab [/Lab << /WhitePoint [0.9505 1 1.089] >>] >> >>";
    // The program pushes 0 and rolls it beneath the two tints, so inputs 0.5 and 1 become red 0,
    // green 0.5 and blue 1, that is 0x0080FF.
    const std::string twoInks = stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1]", "{ 0 3 1 roll }");
    // The margin is per channel. Half of 255 is 127.5, which may round either way, so half tints
    // get a margin of 1; the Lab red gets 2 because its operands are themselves rounded.
    struct Case {
        const char* ops;
        uint32_t colour;
        int margin;
        const char* what;
    } cases[] = {
        {"/Sep cs 1 scn", 0xFF0000, 0, "full tint: the alternate's magenta and yellow"},
        {"/Sep cs 0.5 scn", 0xFF8080, 1, "half tint"},
        {"/Sep cs", 0xFF0000, 0, "a tint space starts at full tint"},
        {"/Two cs 0.5 1 scn", 0x0080FF, 1, "two inks through a calculator function"},
        {"/Bad cs 1 scn", 0x000000, 0, "no usable tint transform: a grey of the strongest tint"},
        {"/Lab cs 53.24 80.09 67.2 scn", 0xFF0000, 2, "Lab of the screen's red"},
        {"/Lab cs 50 0 0 scn", 0x777777, 1, "mid lightness: mid grey on the sRGB curve"},
        {"/Lab cs 100 0 0 scn", 0xFFFFFF, 0, "the white point"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = drawContent(std::string(c.ops) + " 0 0 5 5 re f", spaces, {twoInks});
        ASSERT_EQ(d->rec.paths.size(), 1u);
        const uint32_t got = d->rec.paths[0].fillColor;
        // Compares blue, green and red in turn. Comparing the packed numbers instead would make a
        // difference of one in red look like 65536.
        for (int shift = 0; shift <= 16; shift += 8)
            EXPECT_NEAR(int(got >> shift & 0xFF), int(c.colour >> shift & 0xFF), c.margin) << std::hex << got;
    }
}

TEST(ContentDraw, InterpolateFlagReachesTheView) {
    auto d = drawContent("/A Do /B Do BI /W 1 /H 1 /CS /G /BPC 8 /I true ID \x80 EI",
                         "<< /XObject << /A 1 0 R /B 2 0 R >> >>",
                         {stream("/Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 "
                                 "/Interpolate true", "\x80"),
                          stream("/Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8", "\x80")});
    // Records come in the order of the operators: /A, then /B, then the inline image.
    ASSERT_EQ(d->rec.images.size(), 3u);
    EXPECT_TRUE(d->rec.images[0].interpolate);
    EXPECT_FALSE(d->rec.images[1].interpolate);
    EXPECT_TRUE(d->rec.images[2].interpolate);  // inline, as /I
}

TEST(ContentDraw, StencilMaskPaintsTheFillColour) {
    auto d = drawContent("1 0 0 rg /M Do", "<< /XObject << /M 1 0 R >> >>",
                  {stream("/Subtype /Image /Width 8 /Height 1 /ImageMask true", "\x0F")});
    ASSERT_EQ(d->rec.images.size(), 1u);
    const pdf::ImagePaint& im = d->rec.images[0];
    ASSERT_EQ(im.alpha.size(), 8u);
    // In a stencil mask a 0 bit paints and a 1 bit leaves the page untouched, so 0x0F makes the
    // first four pixels opaque and the last four clear.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(im.alpha[i], i < 4 ? 255 : 0) << i;
    // The mask has no colours of its own; the pixels carry the red that rg set before the image
    // was drawn.
    EXPECT_EQ(im.rgb[0], 0xFF);
    EXPECT_EQ(im.rgb[1], 0);
}

TEST(ContentDraw, JpegIsPassedThroughUndecoded) {
    // These bytes have the start and end markers but no frame, so there is nothing to decode. The
    // view then gets the original bytes and the filter's name, with no pixels; a JPEG that decodes
    // arrives as pixels with nothing in the encoded field.
    const std::string jpeg("\xFF\xD8\xFF\xE0 not really a jpeg \xFF\xD9");
    auto d = drawContent("/J Do", "<< /XObject << /J 1 0 R >> >>",
                  {stream("/Subtype /Image /Width 4 /Height 4 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
                          "/Filter /DCTDecode",
                          jpeg)});
    ASSERT_EQ(d->rec.images.size(), 1u);
    EXPECT_EQ(d->rec.images[0].filter, "DCTDecode");
    EXPECT_EQ(d->rec.images[0].encoded, jpeg);
    EXPECT_TRUE(d->rec.images[0].rgb.empty());
}

TEST(ContentDraw, AbsurdImageSizesGiveAPlaceholder) {
    // The first image would have 10^12 pixels. The second has 8 million, but 16 components of 2
    // bytes each bring it to 256 MB, so a check on pixels alone would let it through.
    const char* dicts[] = {
        "/Width 1000000 /Height 1000000 /ColorSpace /DeviceRGB /BitsPerComponent 8",
        // Few enough pixels, but 32 bytes each.
        "/Width 4000000 /Height 2 /ColorSpace [/DeviceN [/a /b /c /d /e /f /g /h /i /j /k /l /m /n /o /p] "
        "/DeviceGray null] /BitsPerComponent 16",
    };
    for (const char* dict : dicts) {
        auto d = drawContent("/Big Do", "<< /XObject << /Big 1 0 R >> >>",
                      {stream(std::string("/Subtype /Image ") + dict, "xyz")});
        ASSERT_EQ(d->rec.images.size(), 1u) << dict;
        EXPECT_TRUE(d->rec.images[0].rgb.empty()) << dict;
        // The placeholder keeps a width even though it has no pixels, so the view can still tell
        // that an image belongs here.
        EXPECT_GT(d->rec.images[0].width, 0) << dict;
    }
}

// RunLength-coded bytes (runs of one byte, 128 at most each): keeps large test images small.
std::string runLength(const std::string& bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size();) {
        // Measures the run that starts at i, stopping at 128 because a length byte cannot express
        // a longer one.
        std::size_t n = 1;
        while (i + n < bytes.size() && n < 128 && bytes[i + n] == bytes[i]) ++n;
        // A length byte L above 128 repeats the next byte 257 - L times, so a run of 128 is
        // written as 129. A single byte gives 256, which wraps to 0, and 0 means copy one byte
        // literally, so that case needs no branch of its own.
        out += char(257 - n);
        out += bytes[i];
        i += n;
    }
    // Byte 128 is the filter's end-of-data mark; no run above can produce it, since lengths code
    // to 0 or to 129 and up.
    return out + '\x80';
}

TEST(ContentDraw, ImagesPastThePixelCapAreAveragedDown) {
    // 8200 x 1024 one-bit samples (past the 8 M pixel cap: halved each way). Each row: eight
    // samples alternating white and black, 4096 black, then white.
    constexpr int kW = 8200, kH = 1024;
    // 0xAA is the eight alternating samples with white first, and 512 zero bytes are the 4096
    // black ones. The next line fills up to the row's 1025 bytes with white.
    std::string row = std::string(1, '\xAA') + std::string(512, '\x00');
    row += std::string((kW + 7) / 8 - row.size(), '\xFF');
    std::string data;
    for (int y = 0; y < kH; ++y) data += row;
    const std::string size = "/Width " + std::to_string(kW) + " /Height " + std::to_string(kH);
    // Each output pixel averages two samples each way. Pixels 0 to 3 mix white and black equally,
    // 127.5 or about 128; pixel 4 covers samples 8 and 9, both black. Black ends at sample 4104,
    // so pixel 2100, from sample 4200, is white. For the mask black samples are the painted ones,
    // so the opacities are reversed.
    struct Case {
        const char* what;
        std::string dict;
        int grey, black, white;  // red of pixels 0 and 4 and 2100, or their opacity for the mask
        bool mask;
    } cases[] = {
        {"grey image", size + " /ColorSpace /DeviceGray /BitsPerComponent 1", 128, 0, 255, false},
        {"stencil mask: the painted share becomes opacity", size + " /ImageMask true", 128, 255, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = drawContent("1 0 0 rg /Big Do", "<< /XObject << /Big 1 0 R >> >>",
                             {stream("/Subtype /Image " + c.dict + " /Filter /RunLengthDecode", runLength(data))});
        ASSERT_EQ(d->rec.images.size(), 1u);
        const pdf::ImagePaint& im = d->rec.images[0];
        ASSERT_EQ(im.width, kW / 2);
        ASSERT_EQ(im.height, kH / 2);
        ASSERT_EQ(im.rgb.size(), std::size_t(kW / 2) * (kH / 2) * 3);
        // Looking at the last row as well shows that averaging ran to the bottom of the picture
        // and kept its place in each row.
        const std::size_t last = std::size_t(kH / 2 - 1) * (kW / 2);  // the last row's first pixel
        if (c.mask) {
            ASSERT_EQ(im.alpha.size(), std::size_t(kW / 2) * (kH / 2));
            for (std::size_t at : {std::size_t(0), std::size_t(3), last}) EXPECT_NEAR(im.alpha[at], c.grey, 1) << at;
            EXPECT_EQ(im.alpha[4], c.black);
            EXPECT_EQ(im.alpha[2100], c.white);
            EXPECT_EQ(im.rgb[0], 255);  // the fill colour
        } else {
            EXPECT_TRUE(im.alpha.empty());
            for (std::size_t at : {std::size_t(0), std::size_t(3), last}) EXPECT_NEAR(im.rgb[at * 3], c.grey, 1) << at;
            EXPECT_EQ(im.rgb[4 * 3], c.black);
            EXPECT_EQ(im.rgb[2100 * 3], c.white);
        }
    }
    // Past what can be averaged down in one pass: a box.
    auto d = drawContent("/Big Do", "<< /XObject << /Big 1 0 R >> >>",
                         {stream("/Subtype /Image /Width 9000 /Height 8000 /ColorSpace /DeviceGray /BitsPerComponent 1",
                                 "")});
    ASSERT_EQ(d->rec.images.size(), 1u);
    EXPECT_TRUE(d->rec.images[0].rgb.empty());
}

// A small drawing (a thumbnail: DrawOptions::pixelsPerPoint) averages images down to about the
// pixels they cover, by a whole factor that keeps at least one pixel per device pixel.
TEST(ContentDraw, SmallDrawingsAverageImagesDown) {
    // 64 x 64 grey samples: black on the left half, white on the right.
    std::string row = std::string(32, '\x00') + std::string(32, '\xFF'), data;
    for (int y = 0; y < 64; ++y) data += row;
    // The factor is the largest whose result still covers the device pixels. For 10 pixels a side,
    // blocks of 7 give 64 / 7 rounded up = 10, while blocks of 8 would give only 8.
    struct Case {
        float side, pixelsPerPoint;
        int width;
        const char* what;
    } cases[] = {
        {8, 0, 64, "the view's own drawing: every sample"},
        {8, 1, 8, "8 pixels a side: blocks of 8"},
        {10, 1, 10, "10 pixels a side: blocks of 7, the last one short"},
        {64, 1, 64, "as many pixels as samples: kept"},
        {0.01f, 1, 1, "a speck: as far as the largest factor goes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Formats with fixed decimals, so 0.01 becomes "0.010000"; PDF numbers have no exponent
        // form, so the text must never contain one.
        const std::string side = std::to_string(c.side);
        pdf::DrawOptions options;
        options.pixelsPerPoint = c.pixelsPerPoint;
        const auto page = pdftest::drawContent(
            "q " + side + " 0 0 " + side + " 0 0 cm /Im Do Q", "<< /XObject << /Im 1 0 R >> >>",
            {stream("/Subtype /Image /Width 64 /Height 64 /ColorSpace /DeviceGray /BitsPerComponent 8", data)}, {},
            options);
        const pdftest::DrawRecorder& rec = page->rec;
        ASSERT_EQ(rec.images.size(), 1u);
        const pdf::ImagePaint& im = rec.images[0];
        EXPECT_EQ(im.width, c.width);
        EXPECT_EQ(im.height, c.width);
        ASSERT_EQ(im.rgb.size(), std::size_t(im.width) * im.height * 3);
        // The ends are compared only when there are enough pixels for each to lie in one half. The
        // speck's single pixel averages black and white together, and with blocks of 7 a middle
        // block also straddles the edge.
        if (c.width >= 8) {
            EXPECT_EQ(im.rgb[0], 0);                              // a block of the black half
            EXPECT_EQ(im.rgb[(std::size_t(im.width) - 1) * 3], 255);  // of the white half
        }
    }
}

// A page that draws a picture again and again decodes pixels up to the page's budget, then
// shows boxes; the next drawing of the page has the whole budget again.
// (Drawing keeps no warnings: the view draws a page many times.)
TEST(ContentDraw, ImagePixelsPerPageAreBounded) {
    pdf::Limits limits;
    // Each picture takes 10000 pixels. After two, 5000 are left, too few for the third, for the
    // inline image or for the last one.
    limits.maxImagePixelsPerPage = 25000;  // two 100x100 pictures and a half
    auto opened = pdf::Document::openMemory(
        pdftest::simpleDocument({PageSpec{"/Im Do /Im Do /Im Do BI /W 100 /H 100 /BPC 8 /CS /G ID\nx\nEI /Im Do", ""}},
                       "<< /XObject << /Im 1 0 R >> >>", "[0 0 200 100]",
                       {stream("/Subtype /Image /Width 100 /Height 100 /ColorSpace /DeviceGray /BitsPerComponent 8",
                               std::string(10000, '\x80'))}),
        limits);
    ASSERT_TRUE(opened) << opened.detail;
    // The same document is drawn twice, each time into a new recorder; if the budget carried over
    // between drawings, the second run would have no decoded pictures at all.
    for (int run = 0; run < 2; ++run) {
        pdftest::DrawRecorder rec;
        opened.value->drawPage(0, rec);
        ASSERT_EQ(rec.images.size(), 5u);
        for (std::size_t i = 0; i < rec.images.size(); ++i) {
            // Pictures past the budget still arrive as records with their stated width, just
            // without pixels, so all five are counted in both runs.
            EXPECT_EQ(rec.images[i].rgb.empty(), i >= 2) << "run " << run << ", image " << i;
            EXPECT_EQ(rec.images[i].width, 100);
        }
    }
}

TEST(ContentDraw, InlineImageDecodedForTheView) {
    // The four sample bytes are themselves "EI Q", which looks like the end of the image. The
    // dictionary calls for 4 x 1 samples of 8 bits, so these bytes must be read as data and only
    // the second EI ends the image.
    auto d = drawContent("q 4 0 0 1 0 0 cm BI /W 4 /H 1 /BPC 8 /CS /G ID\nEI Q\nEI Q");
    ASSERT_EQ(d->rec.images.size(), 1u);
    EXPECT_EQ(d->rec.images[0].rgb, (std::vector<uint8_t>{'E', 'E', 'E', 'I', 'I', 'I', ' ', ' ', ' ', 'Q', 'Q', 'Q'}));
}

TEST(ContentDraw, ImagesAndPathsAreNotProducedForText) {
    // The text pass must not pay for painting: its sink sees glyphs only, and that is all it keeps.
    auto opened = pdf::Document::openMemory(pdftest::simpleDocument(
        {PageSpec{"0 0 10 10 re f /Im1 Do", ""}}, "<< /XObject << /Im1 1 0 R >> >>", "[0 0 200 100]",
        {stream("/Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8", "\x00")}));
    ASSERT_TRUE(opened);
    // pageContent runs the text pass, unlike drawPage, which feeds a recorder. The page shows no
    // text, so the fill and the image must leave no glyph behind.
    EXPECT_TRUE(opened.value->pageContent(0).glyphs.empty());
}

// The Type 3 font of test_fonts.h; each test gives its glyph "a" a procedure.
using pdftest::kType3;

// The glyph procedure is object 2, drawn in units of a thousandth of the font size. At 10 pt its
// 1000 units span 10 points, so from the origin (10, 20) the triangle reaches x = 20 and user y =
// 30, which is 70 in display space.
TEST(ContentType3, GlyphProcedurePaintsThroughTheFontMatrix) {
    auto d = drawContent("BT /T3 10 Tf 10 20 Td (a) Tj ET", "<< /Font << /T3 1 0 R >> >>",
                  {kType3, stream("", "1000 0 0 0 1000 1000 d1 0 0 m 1000 0 l 1000 1000 l f")});
    ASSERT_EQ(d->rec.glyphs.size(), 1u);
    EXPECT_EQ(d->rec.glyphs[0].text, U"a");
    EXPECT_NEAR(d->rec.glyphs[0].adv, 10, kTol);
    ASSERT_EQ(d->rec.paths.size(), 1u);
    const auto& pts = d->rec.paths[0].points;
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_NEAR(pts[0].x, 10, kTol);
    EXPECT_NEAR(pts[0].y, 80, kTol);
    EXPECT_NEAR(pts[1].x, 20, kTol);
    EXPECT_NEAR(pts[2].y, 70, kTol);
}

// Text mode 3 hides the second glyph, but it is still text, so it stays in the glyph list while
// its procedure paints no path.
TEST(ContentType3, ProcedureTextIsNotTextAndInvisibleGlyphsAreNotPainted) {
    auto d = drawContent("BT /T3 10 Tf (a) Tj 3 Tr (a) Tj ET", "<< /Font << /T3 1 0 R /F1 3 0 R >> >>",
                  {kType3, stream("", "0 0 m 1000 0 l 1000 1000 l f BT /F1 1 Tf (zz) Tj ET"), pdftest::helvetica()});
    ASSERT_EQ(d->rec.glyphs.size(), 2u);  // the procedure's own Tj is painting, not text
    EXPECT_EQ(d->rec.glyphs[0].text, U"a");
    EXPECT_EQ(d->rec.paths.size(), 1u);   // the second glyph is invisible
}

TEST(ContentType3, ProcedureUsingItsOwnFontStops) {
    // The font lists itself in its own resources, so the procedure can select /T3 and show the
    // glyph it is drawing. Without a stop, that would recurse without end.
    const std::string selfUsing =
        "<< /Type /Font /Subtype /Type3 /FontMatrix [0.001 0 0 0.001 0 0] /CharProcs << /a 2 0 R >> "
        "/Encoding << /Differences [97 /a] >> /FirstChar 97 /LastChar 97 /Widths [1000] "
        "/Resources << /Font << /T3 1 0 R >> >> >>";
    auto d = drawContent("BT /T3 10 Tf (a) Tj ET", "<< /Font << /T3 1 0 R >> >>",
                  {selfUsing, stream("", "0 0 m 1 1 l S BT /T3 1 Tf (a) Tj ET")});
    // The outer glyph and its one stroked line remain. The inner show adds neither a glyph nor a
    // second path, which proves that the procedure was not entered again.
    EXPECT_EQ(d->rec.glyphs.size(), 1u);
    EXPECT_EQ(d->rec.paths.size(), 1u);
}

}  // namespace
