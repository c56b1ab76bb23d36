// The painter's own resampling, on plain memory: images averaged down to fewer pixels than
// their samples, and the pixels an upright image covers.
#include <gtest/gtest.h>

#include <vector>

#include "view/image_transform.h"

using reader::ScreenImage;

namespace {

// A one-row image of grey samples (blue = green = red), optionally with per-sample opacity.
ScreenImage greyRow(std::initializer_list<unsigned char> samples, std::vector<unsigned char> alpha = {}) {
    ScreenImage s;
    s.width = int(samples.size());
    s.height = 1;
    s.bgr.assign((std::size_t(s.width) * 3 + 3) & ~std::size_t(3), 0);
    int x = 0;
    for (unsigned char v : samples) s.bgr[3 * x] = s.bgr[3 * x + 1] = s.bgr[3 * x + 2] = v, ++x;
    s.alpha = std::move(alpha);
    return s;
}

}  // namespace

TEST(ImageTransform, ReducedImagesAverageTheSamplesUnderEachPixel) {
    struct Case {
        std::initializer_list<unsigned char> samples;
        int width;
        std::vector<int> expected;
        const char* what;
    } cases[] = {
        {{0, 255, 0, 255}, 2, {128, 128}, "two samples a pixel: a one-sample line is half grey, not kept or lost"},
        {{0, 255, 0, 255}, 3, {64, 128, 191}, "four samples over three pixels: shares of the samples cut by a pixel edge"},
        {{10, 20, 30}, 3, {10, 20, 30}, "same size: the samples themselves"},
        {{0, 255, 255, 255, 255, 0}, 1, {170}, "all to one pixel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScreenImage out = reader::reducedImage(greyRow(c.samples), c.width, 1);
        ASSERT_EQ(out.width, c.width);
        ASSERT_EQ(out.height, 1);
        EXPECT_TRUE(out.alpha.empty());
        for (int x = 0; x < c.width; ++x) {
            EXPECT_NEAR(out.bgr[3 * x], c.expected[x], 1) << x;
            EXPECT_EQ(out.bgr[3 * x], out.bgr[3 * x + 2]) << x;
        }
    }
    // Rows average as columns do: a 1x4 column to 1x2.
    ScreenImage column;
    column.width = 1;
    column.height = 4;
    column.bgr = {0, 0, 0, 0, 255, 255, 255, 0, 0, 0, 0, 0, 255, 255, 255, 0};  // rows padded to 4 bytes
    const ScreenImage half = reader::reducedImage(column, 1, 2);
    ASSERT_EQ(half.height, 2);
    EXPECT_NEAR(half.bgr[0], 128, 1);
    EXPECT_NEAR(half.bgr[4], 128, 1);
    // Sizes past the image's own are clamped to it.
    EXPECT_EQ(reader::reducedImage(column, 5, 9).height, 4);
}

TEST(ImageTransform, ReducedOpacityWeighsTheColours) {
    // A red sample at full opacity beside a clear blue one: the pixel is red at half opacity.
    ScreenImage soft;
    soft.width = 2;
    soft.height = 1;
    soft.bgr = {0, 0, 255, 255, 0, 0, 0, 0};
    soft.alpha = {255, 0};
    ScreenImage out = reader::reducedImage(soft, 1, 1);
    ASSERT_EQ(out.alpha.size(), 1u);
    EXPECT_NEAR(out.alpha[0], 128, 1);
    EXPECT_EQ(out.bgr[0], 0);
    EXPECT_EQ(out.bgr[2], 255);

    // A stencil mask of 2x2 painting one sample (andMask black there): a quarter opaque, in its colour.
    ScreenImage stencil;
    stencil.width = stencil.height = 2;
    stencil.bgr = {0, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    stencil.andMask = {0, 0, 0, 255, 255, 255, 0, 0, 255, 255, 255, 255, 255, 255, 0, 0};
    out = reader::reducedImage(stencil, 1, 1);
    EXPECT_TRUE(out.andMask.empty());
    ASSERT_EQ(out.alpha.size(), 1u);
    EXPECT_NEAR(out.alpha[0], 64, 1);
    EXPECT_EQ(out.bgr[1], 200);
}

TEST(ImageTransform, EnlargedImagesInterpolateBetweenSampleCentres) {
    // Two samples over four pixels: centres of output pixels at -0.25, 0.25, 0.75 and 1.25
    // samples from the first centre (clamped at the ends).
    ScreenImage out = reader::enlargedImage(greyRow({0, 255}), 4, 1);
    ASSERT_EQ(out.width, 4);
    EXPECT_TRUE(out.alpha.empty());
    const int expected[] = {0, 64, 191, 255};
    for (int x = 0; x < 4; ++x) EXPECT_NEAR(out.bgr[3 * x], expected[x], 1) << x;
    // A stencil mask painting its first sample: its edge fades, in the mask's colour.
    ScreenImage stencil;
    stencil.width = 2;
    stencil.height = 1;
    stencil.bgr = {0, 0, 200, 0, 0, 0, 0, 0};
    stencil.andMask = {0, 0, 0, 255, 255, 255, 0, 0};
    out = reader::enlargedImage(stencil, 4, 1);
    EXPECT_TRUE(out.andMask.empty());
    ASSERT_EQ(out.alpha.size(), 4u);
    const int cover[] = {255, 191, 64, 0};
    for (int x = 0; x < 4; ++x) {
        EXPECT_NEAR(out.alpha[x], cover[x], 1) << x;
        if (x < 3) {
            EXPECT_EQ(out.bgr[3 * x + 2], 200) << x;
        }
    }
    // Never smaller than the samples.
    EXPECT_EQ(reader::enlargedImage(greyRow({1, 2, 3}), 2, 1).width, 3);
}

TEST(ImageTransform, UprightImagesCoverEveryPixelTheyTouch) {
    struct Case {
        double from, to;
        int at, extent;
        const char* what;
    } cases[] = {
        {0.3, 2.7, 0, 3, "edges part way into pixels take those pixels"},
        {2.7, 0.3, 3, -3, "right to left: starts at the far edge, negative extent"},
        {1.0, 3.0, 1, 2, "edges on pixel boundaries take no more"},
        {1.0000001, 2.9999999, 1, 2, "rounding noise of a matrix adds no pixel"},
        {1.2, 1.3, 1, 1, "inside one pixel: that pixel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const reader::SnappedRect r = reader::snapToPixels(c.from, 10.5, c.to, 12.5);
        EXPECT_EQ(r.x, c.at);
        EXPECT_EQ(r.w, c.extent);
        EXPECT_EQ(r.y, 10);
        EXPECT_EQ(r.h, 3);
    }
}
