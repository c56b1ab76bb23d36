// Turns the engine's image paints into bitmaps for the screen (decoding JPEG data through the
// system's picture loader), once per image object while the cache keeps them.
#pragma once
#include <memory>
#include <string>

#include "api/document.h"
#include "view/image_cache.h"

namespace reader {

// Bitmaps are made with at most this many pixels (24 MB), so that each fits the cache's
// budget: larger JPEG images are decoded scaled down to it (a 300 dpi letter page still fits
// whole), and the engine hands out no larger RGB images.
constexpr long long kMaxScreenImagePixels = 8ll << 20;
static_assert(kMaxScreenImagePixels * 3 < static_cast<long long>(kImageCacheBudget), "a bitmap must fit the cache");
// JPEG pictures larger than this are not decoded: the system's decoder holds the whole picture
// at its own size first, and a frame header is easily made to claim gigabytes.
constexpr long long kMaxJpegPixels = 64ll << 20;

ImageKey imageKey(const pdf::ImagePaint& image);

// The paint's RGB samples as DIB rows; false when there are none or too few for its size.
bool bitmapFromRgb(const pdf::ImagePaint& image, ScreenImage& out);
// The size the JPEG data's frame header gives; false when there is no frame header before
// the scan data.
bool jpegFrameSize(const std::string& jpeg, int& width, int& height);
// The paint's JPEG data decoded at the image's own size, or scaled down to kMaxScreenImagePixels;
// false when it cannot be decoded.
bool bitmapFromJpeg(const pdf::ImagePaint& image, ScreenImage& out);

// `in` with rows and columns swapped: output pixel (x, y) is input pixel (y, height - 1 - x),
// so that an image shown turned a quarter can be drawn without a rotating transform.
ScreenImage transposed(const ScreenImage& in);

// The bitmap for `image` (transposed when asked): from `cache` when it has it, otherwise made
// and kept there. Null when the image cannot be shown (unsupported filter, damaged data, too
// large).
std::shared_ptr<const ScreenImage> screenImage(const pdf::ImagePaint& image, ImageCache& cache,
                                               bool transpose = false);

// Device pixels an image asking for /Interpolate is smoothed to at most (12 MB at 24 bits): past
// that (a small image zoomed far in) GDI repeats its samples.
constexpr long long kMaxSmoothedPixels = 4ll << 20;
static_assert(kMaxSmoothedPixels * 3 < static_cast<long long>(kImageCacheBudget), "a smoothed bitmap must fit the cache");

// `bitmap` (screenImage's for `image`, transposed or not) as it is drawn over width x height
// device pixels: averaged down (reducedImage) where that is fewer than its samples, smoothed up
// (enlargedImage) where it is more and the image asks for /Interpolate, kept in `cache` beside
// it; `bitmap` itself where it is drawn at its size, or larger without /Interpolate.
std::shared_ptr<const ScreenImage> drawnImage(const pdf::ImagePaint& image,
                                              const std::shared_ptr<const ScreenImage>& bitmap, bool transposed,
                                              int width, int height, ImageCache& cache);

}  // namespace reader
