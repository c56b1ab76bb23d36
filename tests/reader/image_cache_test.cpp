// The view's image cache as a unit: byte budget, least-recently-used eviction, what is never
// kept, and the bitmaps made from the engine's RGB samples.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "view/image_cache.h"
#include "view/screen_image.h"

using reader::ImageCache;
using reader::ImageKey;
using reader::ScreenImage;

namespace {

ImageKey key(uint64_t source, uint32_t tint = 0) { return ImageKey{source, 10, 10, tint}; }

// An image of the given payload size (plus the fixed bookkeeping bytes()).
ScreenImage sized(std::size_t bytes, unsigned char fill = 0) {
    ScreenImage s;
    s.width = s.height = 10;
    s.bgr.assign(bytes, fill);
    return s;
}

constexpr std::size_t kEntry = 1000;
const std::size_t kEntryBytes = sized(kEntry).bytes();

}  // namespace

TEST(ImageCache, KeepsWithinTheBudgetDroppingTheLeastRecentlyUsed) {
    ImageCache cache(3 * kEntryBytes);
    for (uint64_t s = 1; s <= 3; ++s) cache.insert(key(s), sized(kEntry, static_cast<unsigned char>(s)));
    EXPECT_EQ(cache.count(), 3u);
    EXPECT_EQ(cache.bytes(), 3 * kEntryBytes);
    // Using 1 makes 2 the least recently used: the fourth image pushes 2 out.
    ASSERT_TRUE(cache.find(key(1)));
    cache.insert(key(4), sized(kEntry, 4));
    EXPECT_EQ(cache.count(), 3u);
    EXPECT_LE(cache.bytes(), cache.budget());
    EXPECT_FALSE(cache.find(key(2)));
    for (uint64_t s : {1, 3, 4}) {
        auto hit = cache.find(key(s));
        ASSERT_TRUE(hit) << s;
        EXPECT_EQ(hit->bgr[0], s);  // the image kept under that key, not another
    }
    // A large image evicts as many as it needs.
    cache.insert(key(5), sized(2 * kEntry));
    EXPECT_LE(cache.bytes(), cache.budget());
    EXPECT_TRUE(cache.find(key(5)));
    EXPECT_EQ(cache.count(), 2u);
}

TEST(ImageCache, WhatIsNeverKept) {
    ImageCache cache(3 * kEntryBytes);
    cache.insert(key(1), sized(kEntry));
    // Larger than the whole budget: returned for drawing, not kept, and evicts nothing.
    auto huge = cache.insert(key(2), sized(10 * kEntry));
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->bgr.size(), 10 * kEntry);
    EXPECT_FALSE(cache.find(key(2)));
    EXPECT_TRUE(cache.find(key(1)));
    // Inline images (no source object) are not kept either.
    EXPECT_TRUE(cache.insert(key(0), sized(kEntry)));
    EXPECT_FALSE(cache.find(key(0)));
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_EQ(cache.bytes(), kEntryBytes);
}

TEST(ImageCache, KeysAndReplacement) {
    ImageCache cache(10 * kEntryBytes);
    // The same mask under two fill colours, and the same object at another size, are distinct.
    cache.insert(key(7, 0xFF0000), sized(kEntry, 1));
    cache.insert(key(7, 0x00FF00), sized(kEntry, 2));
    cache.insert(ImageKey{7, 20, 10, 0xFF0000}, sized(kEntry, 3));
    EXPECT_EQ(cache.count(), 3u);
    EXPECT_EQ(cache.find(key(7, 0x00FF00))->bgr[0], 2);
    // Inserting under a key in use replaces the image and its bytes.
    cache.insert(key(7, 0xFF0000), sized(2 * kEntry, 9));
    EXPECT_EQ(cache.count(), 3u);
    EXPECT_EQ(cache.find(key(7, 0xFF0000))->bgr[0], 9);
    EXPECT_EQ(cache.bytes(), 2 * kEntryBytes + sized(2 * kEntry).bytes());
    // An image being drawn stays valid after it is evicted.
    auto held = cache.find(key(7, 0x00FF00));
    cache.clear();
    EXPECT_EQ(cache.count(), 0u);
    EXPECT_EQ(cache.bytes(), 0u);
    EXPECT_EQ(held->bgr[0], 2);
}

TEST(ImageCache, BitmapsFromRgbAndTheirKeys) {
    pdf::ImagePaint im;
    im.width = 3;
    im.height = 2;
    im.source = 42u << 16;
    im.rgb = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    ScreenImage out;
    ASSERT_TRUE(reader::bitmapFromRgb(im, out));
    EXPECT_EQ(out.width, 3);
    EXPECT_EQ(out.height, 2);
    // Rows of 9 bytes padded to 12, blue first.
    const std::vector<unsigned char> want = {3, 2, 1, 6, 5, 4, 9, 8, 7, 0, 0, 0, 12, 11, 10, 15, 14, 13, 18, 17, 16, 0, 0, 0};
    EXPECT_EQ(out.bgr, want);
    EXPECT_EQ(reader::imageKey(im).source, im.source);
    EXPECT_EQ(reader::imageKey(im).tint, 0u);
    // A stencil mask is keyed by the colour painted through it; where it does not paint, its
    // colour is black and its AND mask white.
    im.alpha = {255, 0, 255, 0, 255, 0};
    EXPECT_EQ(reader::imageKey(im).tint, 0x010203u);
    ScreenImage masked;
    ASSERT_TRUE(reader::bitmapFromRgb(im, masked));
    const std::vector<unsigned char> maskColour = {3, 2, 1, 0, 0, 0, 9, 8, 7, 0, 0, 0, 0, 0, 0, 15, 14, 13, 0, 0, 0, 0, 0, 0};
    const std::vector<unsigned char> andMask = {0, 0, 0, 255, 255, 255, 0, 0, 0, 0, 0, 0,
                                                255, 255, 255, 0, 0, 0, 255, 255, 255, 0, 0, 0};
    EXPECT_EQ(masked.bgr, maskColour);
    EXPECT_EQ(masked.andMask, andMask);
    EXPECT_EQ(reader::transposed(masked).andMask.size(), 24u);
    im.alpha.clear();

    // Turned a quarter: 2 wide, 3 high; column x comes from input row 1 - x, row y from input
    // column y.
    const ScreenImage t = reader::transposed(out);
    EXPECT_EQ(t.width, 2);
    EXPECT_EQ(t.height, 3);
    const std::vector<unsigned char> turned = {12, 11, 10, 3, 2, 1, 0, 0, 15, 14, 13, 6, 5, 4, 0, 0,
                                               18, 17, 16, 9, 8, 7, 0, 0};
    EXPECT_EQ(t.bgr, turned);

    // Too few samples for the size, none, or too many pixels: no bitmap.
    pdf::ImagePaint shortData = im;
    shortData.rgb.resize(10);
    EXPECT_FALSE(reader::bitmapFromRgb(shortData, out));
    pdf::ImagePaint none = im;
    none.rgb.clear();
    EXPECT_FALSE(reader::bitmapFromRgb(none, out));
    pdf::ImagePaint vast = im;
    vast.width = 1 << 16;
    vast.height = 1 << 16;
    EXPECT_FALSE(reader::bitmapFromRgb(vast, out));
}

TEST(ImageCache, ScreenImagesAreMadeOnceAndUndecodableOnesAreRemembered) {
    ImageCache cache;
    pdf::ImagePaint im;
    im.width = im.height = 2;
    im.source = 5u << 16;
    im.rgb.assign(12, 200);
    auto first = reader::screenImage(im, cache);
    ASSERT_TRUE(first);
    // The same object again is the kept bitmap, even if the paint's samples are gone; its
    // transposed form is kept beside it.
    im.rgb.clear();
    EXPECT_EQ(reader::screenImage(im, cache).get(), first.get());
    auto turned = reader::screenImage(im, cache, true);
    ASSERT_TRUE(turned);
    EXPECT_NE(turned.get(), first.get());
    EXPECT_EQ(reader::screenImage(im, cache, true).get(), turned.get());
    EXPECT_EQ(cache.count(), 2u);
    // JPEG data the system cannot decode gives no bitmap, and is not tried again.
    pdf::ImagePaint bad;
    bad.width = bad.height = 4;
    bad.source = 6u << 16;
    bad.filter = "DCTDecode";
    bad.encoded = "not a jpeg";
    EXPECT_FALSE(reader::screenImage(bad, cache));
    EXPECT_EQ(cache.count(), 3u);
    EXPECT_FALSE(reader::screenImage(bad, cache));
    EXPECT_FALSE(reader::screenImage(bad, cache, true));
    EXPECT_EQ(cache.count(), 3u);
}

namespace {

// The JPEG data of the jpeg.pdf fixture (16 x 16 pixels).
std::string fixtureJpeg() {
    std::ifstream in(std::string(READER_FIXTURES "/jpeg.pdf"), std::ios::binary);
    const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t start = pdf.find("\xFF\xD8\xFF");
    const std::size_t end = pdf.find("\xFF\xD9", start);
    if (start == std::string::npos || end == std::string::npos) return {};
    return pdf.substr(start, end + 2 - start);
}

// Start of image, an APP0 segment, fill bytes, then a baseline frame header of w x h.
std::string frameHeader(int w, int h) {
    std::string j = "\xFF\xD8\xFF\xE0";
    j += std::string("\x00\x06JFIF", 6);
    j += "\xFF\xFF\xFF\xC0";
    j += std::string("\x00\x11\x08", 3);
    j += char(h >> 8); j += char(h & 0xFF); j += char(w >> 8); j += char(w & 0xFF);
    j += std::string(12, '\x01');
    return j;
}

}  // namespace

TEST(ImageCache, JpegFrameSizes) {
    struct Case { std::string data; bool found; int w, h; const char* what; };
    const Case cases[] = {
        {frameHeader(640, 480), true, 640, 480, "frame after APP0 and fill bytes"},
        {frameHeader(60000, 60000), true, 60000, 60000, "a claim of 3.6 G pixels"},
        {frameHeader(640, 480).substr(0, 20), false, 0, 0, "cut inside the frame header"},
        {std::string("\xFF\xD8\xFF\xDA\x00\x02", 6) + frameHeader(1, 1), false, 0, 0, "scan data before any frame"},
        {std::string("\xFF\xD8\xFF\xE0\x00\x00", 6), false, 0, 0, "a segment length too small to move on"},
        {"GIF89a", false, 0, 0, "not a JPEG"},
        {fixtureJpeg(), true, 16, 16, "the fixture's picture"},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        EXPECT_EQ(reader::jpegFrameSize(c.data, w, h), c.found) << c.what;
        if (c.found) {
            EXPECT_EQ(w, c.w) << c.what;
            EXPECT_EQ(h, c.h) << c.what;
        }
    }
}

TEST(ImageCache, JpegBitmapsAreDecodedWithinTheirLimits) {
    pdf::ImagePaint im;
    im.filter = "DCTDecode";
    im.encoded = fixtureJpeg();
    ASSERT_FALSE(im.encoded.empty());
    im.width = im.height = 16;
    ScreenImage out;
    ASSERT_TRUE(reader::bitmapFromJpeg(im, out));
    EXPECT_EQ(out.width, 16);
    EXPECT_EQ(out.height, 16);
    // Top-left pixel red (blue first in the bitmap), within JPEG's loss.
    EXPECT_LT(out.bgr[0], 48);
    EXPECT_GT(out.bgr[2], 200);
    // A page that shows it as a vast image gets a bitmap scaled down to the pixel limit, of
    // the same shape.
    im.width = 8000;
    im.height = 4000;
    ASSERT_TRUE(reader::bitmapFromJpeg(im, out));
    EXPECT_LE((long long)out.width * out.height, reader::kMaxScreenImagePixels);
    EXPECT_GT((long long)out.width * out.height, reader::kMaxScreenImagePixels * 9 / 10);
    EXPECT_NEAR(double(out.width) / out.height, 2.0, 0.01);
    // A frame claiming more pixels than the decoder may hold is not decoded.
    im.width = im.height = 60000;
    im.encoded = frameHeader(60000, 60000);
    EXPECT_FALSE(reader::bitmapFromJpeg(im, out));
}
