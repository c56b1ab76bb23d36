/*
 * Turns an image paint into a top-down 24-bit BGR bitmap with rows padded to four bytes, carrying
 * either an AND mask for on-off opacity or a byte per pixel for graded opacity. screenImage looks
 * in the cache, then tries the paint's raw samples and after them its JPEG data, and records a
 * failure as an empty bitmap. drawnImage takes that bitmap and caches a further copy resized for
 * the device size. Both build their cache keys from imageKey and add the orientation or drawn size
 * themselves.
 */
#include "view/screen_image.h"

#include <ocidl.h>
#include <olectl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "util/com_ptr.h"
#include "util/global_memory.h"
#include "view/gdi.h"
#include "view/image_transform.h"

namespace reader {
namespace {

// JPEG data larger than this is not handed to the system's decoder.
constexpr std::size_t kMaxJpegBytes = 64u << 20;

// DIB rows must start on four-byte boundaries: a width of 5 needs 15 bytes and takes 16.
std::size_t strideOf(int width) { return (std::size_t(width) * 3 + 3) & ~std::size_t(3); }

// The image's per-pixel opacity holds values between clear and opaque: a soft mask, which needs
// compositing, rather than a stencil that GDI's AND and OR can draw.
bool softAlpha(const pdf::ImagePaint& image) {
    return std::any_of(image.alpha.begin(), image.alpha.end(), [](unsigned char a) { return a != 0 && a != 255; });
}

// The image's opacity resampled (nearest sample) to a bitmap of width x height.
std::vector<unsigned char> resampledAlpha(const pdf::ImagePaint& image, int width, int height) {
    std::vector<unsigned char> out(std::size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        // Rounds down, so the source row stays below image.height: reducing 8 rows to 4 reads rows
        // 0, 2, 4 and 6. The caller must have checked that alpha holds a byte for each pixel of
        // the image.
        const std::size_t sy = std::size_t((long long)y * image.height / height);
        for (int x = 0; x < width; ++x)
            out[std::size_t(y) * width + x] = image.alpha[sy * image.width + std::size_t((long long)x * image.width / width)];
    }
    return out;
}

bool sizeAllowed(const pdf::ImagePaint& image) {
    return image.width > 0 && image.height > 0 && (long long)image.width * image.height <= kMaxScreenImagePixels;
}

// The image's size, or a smaller one of the same shape within kMaxScreenImagePixels.
void fittedSize(int width, int height, int& w, int& h) {
    // The square root spreads the reduction over both sides: 8192 x 4096 is four times the limit,
    // so f is 0.5 and the result 4096 x 2048. The lower bound of 1 keeps a very thin image from
    // losing a side altogether.
    const double pixels = double(width) * height;
    const double f = pixels > kMaxScreenImagePixels ? std::sqrt(kMaxScreenImagePixels / pixels) : 1.0;
    w = std::max(1, int(width * f));
    h = std::max(1, int(height * f));
}

}  // namespace

// The tint keeps one stencil painted in two colours from sharing a bitmap; a first sample of 255,
// 0, 0 gives 0xFF0000. The transposed flag and drawn size are left for the caller to set.
ImageKey imageKey(const pdf::ImagePaint& image) {
    ImageKey key;
    key.source = image.source;
    key.width = image.width;
    key.height = image.height;
    // A stencil mask's samples are all the fill colour it is painted with.
    if (!image.alpha.empty() && image.rgb.size() >= 3)
        key.tint = uint32_t(image.rgb[0]) << 16 | uint32_t(image.rgb[1]) << 8 | image.rgb[2];
    return key;
}

bool bitmapFromRgb(const pdf::ImagePaint& image, ScreenImage& out) {
    // These checks come before anything is written, so on false `out` is unchanged and screenImage
    // can pass it on to the JPEG decoder.
    if (image.rgb.empty() || !sizeAllowed(image)) return false;
    const std::size_t pixels = std::size_t(image.width) * image.height;
    if (image.rgb.size() < pixels * 3) return false;
    // At most one of soft and masked is true, so a bitmap made here has alpha or andMask but not
    // both. An alpha array too short for the image is ignored, and the image comes out opaque.
    const bool soft = image.alpha.size() >= pixels && softAlpha(image);
    const bool masked = image.alpha.size() >= pixels && !soft;
    if (soft) out.alpha.assign(image.alpha.begin(), image.alpha.begin() + pixels);
    const std::size_t stride = strideOf(image.width);
    out.width = image.width;
    out.height = image.height;
    out.bgr.assign(stride * image.height, 0);
    if (masked) out.andMask.assign(stride * image.height, 0);
    for (int y = 0; y < image.height; ++y) {
        const unsigned char* s = &image.rgb[std::size_t(y) * image.width * 3];
        const unsigned char* a = masked ? &image.alpha[std::size_t(y) * image.width] : nullptr;
        unsigned char* d = &out.bgr[std::size_t(y) * stride];
        unsigned char* m = masked ? &out.andMask[std::size_t(y) * stride] : nullptr;
        for (int x = 0; x < image.width; ++x, s += 3, d += 3) {
            // Only 0 and 255 can occur here, since anything between would have made the image
            // soft.
            if (masked && a[x] < 128) {
                // ANDing with 0xFF keeps the page's pixel, and ORing the black bgr pixel then adds
                // nothing to it.
                m[3 * x] = m[3 * x + 1] = m[3 * x + 2] = 0xFF;  // shows through; bgr stays black
                continue;
            }
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
        }
    }
    return true;
}

bool jpegFrameSize(const std::string& jpeg, int& width, int& height) {
    const auto* p = reinterpret_cast<const unsigned char*>(jpeg.data());
    const std::size_t n = jpeg.size();
    if (n < 4 || p[0] != 0xFF || p[1] != 0xD8) return false;
    std::size_t i = 2;
    while (i + 3 < n) {
        // Each step must land on a marker's 0xFF; anything else means a segment length was wrong.
        if (p[i] != 0xFF) return false;
        const unsigned char marker = p[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length follows
            i += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) return false;  // scan data or end before a frame
        // The big-endian length counts its own two bytes but not the marker's two, so a segment at
        // 2 with length 16 is followed by one at 20.
        const std::size_t length = std::size_t(p[i + 2]) << 8 | p[i + 3];
        // C4, C8 and CC lie within the range of frame markers but are not frame headers.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Marker, length and sample precision take five bytes, then come height and width of
            // two bytes each, so i + 8 is the last byte read.
            if (i + 8 >= n || length < 7) return false;
            height = int(p[i + 5]) << 8 | p[i + 6];
            width = int(p[i + 7]) << 8 | p[i + 8];
            return true;
        }
        if (length < 2) return false;
        i += 2 + length;
    }
    return false;
}

bool bitmapFromJpeg(const pdf::ImagePaint& image, ScreenImage& out) {
    if (image.filter != "DCTDecode" || image.encoded.empty() || image.encoded.size() > kMaxJpegBytes ||
        image.width <= 0 || image.height <= 0)
        return false;
    int frameW = 0, frameH = 0;
    // The limit is tested on the frame's own size, which may differ from the paint's and is what
    // the decoder has to hold.
    if (!jpegFrameSize(image.encoded, frameW, frameH) || (long long)frameW * frameH > kMaxJpegPixels) return false;
    int width = 0, height = 0;
    fittedSize(image.width, image.height, width, height);
    GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, image.encoded.size()));
    if (!block.fill(image.encoded.data(), image.encoded.size())) return false;
    ComPtr<IStream> stream;
    // TRUE gives the memory to the stream, but only on success; until then `block` must still own
    // it.
    if (FAILED(CreateStreamOnHGlobal(block.get(), TRUE, stream.put()))) return false;
    block.release();  // the stream frees it from here
    ComPtr<IPicture> picture;
    if (FAILED(OleLoadPicture(stream.get(), LONG(image.encoded.size()), FALSE, IID_IPicture, picture.putVoid())))
        return false;
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC hgt = 0;
    picture->get_Width(&w);
    picture->get_Height(&hgt);

    // Rendered once into a top-down 24-bit section of the image's size (or smaller), then
    // copied out.
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width;
    // A negative height makes the rows top-down, the order bitmapFromRgb writes.
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    OwnedDc dc(CreateCompatibleDC(nullptr));
    if (!dc.get()) return false;
    GdiObject<HBITMAP> section(CreateDIBSection(dc.get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!section || !bits) return false;
    {
        Selected sel(dc.get(), section.get());
        RECT all = {0, 0, width, height};
        FillRect(dc.get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        // The picture's vertical axis points up, so the source starts at its top edge, hgt, and
        // runs by -hgt; otherwise the image would be upside down.
        if (FAILED(picture->Render(dc.get(), 0, 0, width, height, 0, hgt, w, -hgt, nullptr)))
            return false;
        // GDI may batch drawing, so it has to finish before the section's bits are read directly.
        GdiFlush();
    }
    const std::size_t size = strideOf(width) * height;
    out.width = width;
    out.height = height;
    out.bgr.assign(static_cast<const unsigned char*>(bits), static_cast<const unsigned char*>(bits) + size);
    // Opacity goes into alpha here even when it is only 0 or 255, resampled because the bitmap may
    // be smaller than the image.
    if (image.alpha.size() >= std::size_t(image.width) * image.height) out.alpha = resampledAlpha(image, width, height);
    return true;
}

// Amounts to a quarter turn clockwise: for a 3 x 2 input the output is 2 x 3, and its top-left
// pixel is the input's bottom-left one.
ScreenImage transposed(const ScreenImage& in) {
    ScreenImage out;
    out.width = in.height;
    out.height = in.width;
    const std::size_t inStride = strideOf(in.width), outStride = strideOf(out.width);
    const auto turn = [&](const std::vector<unsigned char>& from, std::vector<unsigned char>& to) {
        to.assign(outStride * out.height, 0);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                memcpy(&to[y * outStride + std::size_t(x) * 3], &from[(in.height - 1 - x) * inStride + std::size_t(y) * 3], 3);
    };
    turn(in.bgr, out.bgr);
    if (!in.andMask.empty()) turn(in.andMask, out.andMask);
    // Alpha rows have no padding, so they are indexed by width and not by stride.
    if (!in.alpha.empty()) {
        out.alpha.resize(in.alpha.size());
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                out.alpha[std::size_t(y) * out.width + x] = in.alpha[std::size_t(in.height - 1 - x) * in.width + y];
    }
    return out;
}

std::shared_ptr<const ScreenImage> screenImage(const pdf::ImagePaint& image, ImageCache& cache, bool transpose) {
    if (transpose) {
        ImageKey key = imageKey(image);
        key.transposed = true;
        if (key.source != 0)
            if (auto hit = cache.find(key)) return hit;
        // Going through the upright bitmap caches it too, and leaves a failure recorded under the
        // upright key only, so a transposed hit needs no width test.
        std::shared_ptr<const ScreenImage> upright = screenImage(image, cache, false);
        if (!upright) return nullptr;
        return cache.insert(key, transposed(*upright));
    }
    const ImageKey key = imageKey(image);
    // A source of 0 is never looked up. A hit of zero width is a recorded failure and is reported
    // as null.
    if (key.source != 0)
        if (auto hit = cache.find(key)) return hit->width > 0 ? hit : nullptr;
    ScreenImage made;
    if (!bitmapFromRgb(image, made) && !bitmapFromJpeg(image, made)) {
        // Kept empty, so that data the system cannot decode is not tried again on every paint.
        cache.insert(key, ScreenImage());
        return nullptr;
    }
    return cache.insert(key, std::move(made));
}

std::shared_ptr<const ScreenImage> drawnImage(const pdf::ImagePaint& image,
                                              const std::shared_ptr<const ScreenImage>& bitmap, bool transposed,
                                              int width, int height, ImageCache& cache) {
    if (!bitmap) return nullptr;
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Enlarged only for an image that asks to be smoothed, and only to a size worth keeping;
    // otherwise GDI repeats its samples.
    const bool smooth = image.interpolate && (width > bitmap->width || height > bitmap->height) &&
                        (long long)width * height <= kMaxSmoothedPixels;
    if (!smooth) {
        // Clamping makes all enlargements share one entry: a 100 x 100 bitmap drawn at 300 x 50 is
        // kept as 100 x 50, and GDI stretches the rest.
        width = std::min(width, bitmap->width);
        height = std::min(height, bitmap->height);
    }
    if (width == bitmap->width && height == bitmap->height) return bitmap;
    ImageKey key = imageKey(image);
    key.transposed = transposed;
    key.drawnWidth = width;
    key.drawnHeight = height;
    if (key.source != 0)
        if (auto hit = cache.find(key)) return hit;
    if (!smooth) return cache.insert(key, reducedImage(*bitmap, width, height));
    // Averaged down along an axis drawn smaller first, then smoothed up along the others.
    const int fewer = std::min(width, bitmap->width), lower = std::min(height, bitmap->height);
    // A 100 x 100 bitmap smoothed to 200 x 50 fails this test, so it is first reduced to 100 x 50
    // and then enlarged to 200 x 50.
    if (fewer == bitmap->width && lower == bitmap->height) return cache.insert(key, enlargedImage(*bitmap, width, height));
    return cache.insert(key, enlargedImage(reducedImage(*bitmap, fewer, lower), width, height));
}

}  // namespace reader
