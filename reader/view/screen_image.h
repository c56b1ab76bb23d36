// Turns the engine's image paints into bitmaps for the screen (decoding JPEG data through the
// system's picture loader), once per image object while the cache keeps them.
#pragma once
#include <memory>

#include "api/draw.h"
#include "view/image_cache.h"

namespace reader {

// Images with more pixels than this are drawn as their placeholder: 16 M pixels is a 600 dpi
// scan of a letter page; more is damage or a file built to exhaust memory.
constexpr long long kMaxScreenImagePixels = 16ll << 20;

ImageKey imageKey(const pdf::ImagePaint& image);

// The paint's RGB samples as DIB rows; false when there are none or too few for its size.
bool bitmapFromRgb(const pdf::ImagePaint& image, ScreenImage& out);
// The paint's JPEG data decoded at the image's own size; false when it cannot be decoded.
bool bitmapFromJpeg(const pdf::ImagePaint& image, ScreenImage& out);

// `in` with rows and columns swapped: output pixel (x, y) is input pixel (y, height - 1 - x),
// so that an image shown turned a quarter can be drawn without a rotating transform.
ScreenImage transposed(const ScreenImage& in);

// The bitmap for `image` (transposed when asked): from `cache` when it has it, otherwise made
// and kept there. Null when the image cannot be shown (unsupported filter, damaged data, too
// large).
std::shared_ptr<const ScreenImage> screenImage(const pdf::ImagePaint& image, ImageCache& cache,
                                               bool transpose = false);

}  // namespace reader
