// Draws a bitmap through any affine map (turned, skewed, mirrored) into 32-bit pixels by hand:
// GDI implementations differ on bitmaps under rotating world transforms, so the view resamples
// itself. No Windows calls: it works on plain memory.
#pragma once
#include <cstdint>

#include "api/document.h"
#include "view/image_cache.h"

namespace reader {

// Maps image space to device pixels: device = (a*u + c*v + e, b*u + d*v + f), where (u, v)
// runs over the unit square with v = 1 at the image's top row (as a PDF image's matrix).
struct DeviceMatrix {
    double a, b, c, d, e, f;
};

// Pixels of a device rectangle, 0x00RRGGBB as a 32-bit DIB holds them, top row first.
struct PixelArea {
    uint32_t* pixels;
    int width, height;
    int left, top;  // device position of pixels[0]
};

// `over` laid on `under` (both 0x00RRGGBB) at opacity alpha/255.
uint32_t mixPixel(uint32_t under, uint32_t over, unsigned alpha);

// Paints `image` over `area` where the map covers it: each device pixel takes the nearest
// image sample at its centre, laid over what is there with that sample's opacity (a stencil
// mask's shown-through pixels and a soft mask's alpha) times `opacity` (0..1), its colour
// combined with what is there by `blend`. False when the map is degenerate (nothing drawn).
bool drawTransformed(const ScreenImage& image, const DeviceMatrix& m, const PixelArea& area, float opacity = 1.0f,
                     pdf::BlendMode blend = pdf::BlendMode::Normal);

// `in` averaged down to width x height (each clamped to 1..the input's): every output pixel is
// the mean of the input pixels under its area, each weighted by the share of it covered, so that
// a line one sample wide neither vanishes nor stands out whole when an image is drawn smaller
// than its samples (a pick of one sample per pixel keeps or drops it by chance). Colours are
// weighted by opacity; a stencil mask's painted share becomes the output's opacity (with
// `alpha` set, `andMask` empty); an output that comes out opaque everywhere has no `alpha`.
ScreenImage reducedImage(const ScreenImage& in, int width, int height);

// `in` resampled to width x height (each at least the input's) by bilinear interpolation
// between sample centres, as an image asking for /Interpolate is drawn when enlarged. Colours
// are weighted by opacity; a stencil mask's edges become partial opacity (`alpha` set,
// `andMask` empty).
ScreenImage enlargedImage(const ScreenImage& in, int width, int height);

// The pixel rectangle an image drawn from device point (x0, y0) to (x1, y1) covers: every pixel
// its area touches, as for a fill. `x`, `y` is the corner the image's first sample goes to and
// `w`, `h` are signed: negative where the image runs right to left or bottom to top.
struct SnappedRect {
    int x, y, w, h;
};
SnappedRect snapToPixels(double x0, double y0, double x1, double y1);

}  // namespace reader
