/*
 * Resamples an image by walking the device pixels, not the image: drawTransformed inverts the
 * matrix, maps each pixel centre back to the unit square and reads the nearest sample. Stencil,
 * soft mask and opacity decide how much of it counts. blendPixel then gives the colour and
 * mixPixel lays it over the pixel already there, changing the area in place.
 */
#include "view/image_transform.h"

#include <algorithm>
#include <cmath>

#include "view/blend.h"

namespace reader {
namespace {

// Determinants below this (device pixels squared per unit square) draw nothing visible.
constexpr double kMinDeterminant = 1e-9;

}  // namespace

// Alpha must be 0..255, as 255 - alpha is unsigned. Adding 127 rounds the division, and the ends
// are exact: 0 gives the colour of under, 255 that of over.
uint32_t mixPixel(uint32_t under, uint32_t over, unsigned alpha) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const unsigned from = (under >> shift) & 0xFF, to = (over >> shift) & 0xFF;
        out |= uint32_t((to * alpha + from * (255 - alpha) + 127) / 255) << shift;
    }
    return out;
}

bool drawTransformed(const ScreenImage& image, const DeviceMatrix& m, const PixelArea& area, float opacity,
                     pdf::BlendMode blend) {
    const double det = m.a * m.d - m.b * m.c;
    if (!std::isfinite(det) || std::fabs(det) < kMinDeterminant || image.width <= 0 || image.height <= 0) return false;
    // Written as a negation so that NaN also draws nothing; the map itself is usable, hence true.
    if (!(opacity > 0)) return true;
    const unsigned constant = unsigned(std::lround(std::min(opacity, 1.0f) * 255));
    // Inverse map: device offset from (e, f) to (u, v).
    const double ia = m.d / det, ib = -m.b / det, ic = -m.c / det, id = m.a / det;
    // Rows are padded to 4 bytes: a width of 5 takes 15 bytes and a stride of 16.
    const std::size_t stride = (std::size_t(image.width) * 3 + 3) & ~std::size_t(3);
    const bool stencil = !image.andMask.empty();
    const bool soft = image.alpha.size() >= std::size_t(image.width) * image.height;
    for (int y = 0; y < area.height; ++y) {
        const double dy = area.top + y + 0.5 - m.f;
        uint32_t* row = area.pixels + std::size_t(y) * area.width;
        for (int x = 0; x < area.width; ++x) {
            const double dx = area.left + x + 0.5 - m.e;
            const double u = ia * dx + ic * dy, v = ib * dx + id * dy;
            // v excludes 0 and includes 1 because rows are counted by 1 - v: v = 1 is row 0, while
            // v = 0 would be one row past the end.
            if (!(u >= 0 && u < 1 && v > 0 && v <= 1)) continue;
            const int col = std::min(image.width - 1, int(u * image.width));
            const int line = std::min(image.height - 1, int((1 - v) * image.height));
            const std::size_t at = std::size_t(line) * stride + std::size_t(col) * 3;
            if (stencil && image.andMask[at] != 0) continue;  // the page shows through
            unsigned alpha = constant;
            if (soft) alpha = (alpha * image.alpha[std::size_t(line) * image.width + col] + 127) / 255;
            if (alpha == 0) continue;
            const uint32_t over = uint32_t(image.bgr[at + 2]) << 16 | uint32_t(image.bgr[at + 1]) << 8 | image.bgr[at];
            row[x] = mixPixel(row[x], blendPixel(blend, row[x], over), alpha);
        }
    }
    return true;
}

}  // namespace reader
