// CCITT-coded images through the engine's image path: grey images and stencil masks, with
// /Decode and BlackIs1, and rows the data lacks.
#include <gtest/gtest.h>

#include "ccitt_fixture.h"
#include "draw_recorder.h"
#include "pdf_builder.h"

namespace {

using pdftest::Bitmap;
using pdftest::stream;

struct ImageCase {
    const char* name;
    std::string dict;        // entries besides size and filter
    std::string parms;       // DecodeParms entries besides Columns
    bool mask;               // an /ImageMask: painted pixels have alpha 255
    bool blackPainted;       // black pixels come out black (grey) or painted (mask)
    bool truncated = false;  // only half the data: missing rows white (grey) or unpainted (mask)
};

class CcittImage : public ::testing::TestWithParam<ImageCase> {};

TEST_P(CcittImage, Pixels) {
    const ImageCase& c = GetParam();
    const Bitmap image = pdftest::ccittImage("small");
    std::string data = pdftest::ccittFixture("small.g4.fax");
    if (c.truncated) data.resize(data.size() / 2);
    const std::string dict = "/Subtype /Image /Width " + std::to_string(image.width) + " /Height " +
                             std::to_string(image.height) + " " + c.dict +
                             " /Filter /CCITTFaxDecode /DecodeParms << /K -1 /Columns " +
                             std::to_string(image.width) + " " + c.parms + " >>";
    auto d = pdftest::drawContent("1 0 0 rg /I Do", "<< /XObject << /I 1 0 R >> >>", {stream(dict, data)});
    ASSERT_EQ(d->rec.images.size(), 1u);
    const pdf::ImagePaint& im = d->rec.images[0];
    ASSERT_EQ(im.rgb.size(), std::size_t(image.width) * image.height * 3);
    ASSERT_EQ(im.alpha.size(), c.mask ? std::size_t(image.width) * image.height : 0u);
    auto on = [&](int x, int y) {
        const std::size_t i = std::size_t(y) * image.width + x;
        if (c.mask) EXPECT_EQ(im.rgb[3 * i], 0xFF);  // the fill colour
        return c.mask ? im.alpha[i] == 255 : im.rgb[3 * i] == 0;
    };
    auto rowRight = [&](int y) {
        for (int x = 0; x < image.width; ++x)
            if (on(x, y) != (image.black(x, y) == c.blackPainted)) return false;
        return true;
    };
    int y = 0;
    while (y < image.height && rowRight(y)) ++y;
    if (!c.truncated) {
        EXPECT_EQ(y, image.height) << "first wrong row";
        return;
    }
    EXPECT_GE(y, 3) << "rows decoded before the cut";
    EXPECT_LT(y, image.height);
    // The last row (all black in the image) is missing: white, or not painted.
    for (int x = 0; x < image.width; ++x) EXPECT_FALSE(on(x, image.height - 1)) << x;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CcittImage,
    ::testing::Values(
        ImageCase{"Gray", "/ColorSpace /DeviceGray /BitsPerComponent 1", "", false, true},
        ImageCase{"GrayDecodeInverted", "/ColorSpace /DeviceGray /BitsPerComponent 1 /Decode [1 0]", "", false, false},
        ImageCase{"GrayBlackIs1", "/ColorSpace /DeviceGray /BitsPerComponent 1", "/BlackIs1 true", false, false},
        ImageCase{"GrayTruncated", "/ColorSpace /DeviceGray /BitsPerComponent 1", "", false, true, true},
        ImageCase{"Mask", "/ImageMask true", "", true, true},
        ImageCase{"MaskBlackIs1Decode", "/ImageMask true /Decode [1 0]", "/BlackIs1 true", true, true},
        ImageCase{"MaskDecodeInverted", "/ImageMask true /Decode [1 0]", "", true, false},
        ImageCase{"MaskTruncated", "/ImageMask true", "", true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
