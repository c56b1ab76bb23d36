/*
 * Blends one pixel at a time: blendPixel splits both colours into 0..1 channels, passes each pair
 * through channel and packs the rounded results, keeping no state and leaving opacity to the
 * caller.
 */
#include "view/blend.h"

#include <algorithm>
#include <cmath>

namespace reader {
namespace {

// Multiplies by 2s up to one half and screens with 2s - 1 above it: b = 0.5, s = 0.75 gives t =
// 0.5 and a result of 0.75.
double hardLight(double b, double s) {
    if (s <= 0.5) return b * 2 * s;
    const double t = 2 * s - 1;
    return b + t - b * t;
}

double channel(pdf::BlendMode mode, double b, double s) {
    using M = pdf::BlendMode;
    switch (mode) {
    case M::Normal: return s;
    case M::Multiply: return b * s;
    case M::Screen: return b + s - b * s;
    // Overlay is hard light with the arguments swapped, so the backdrop picks the branch.
    case M::Overlay: return hardLight(s, b);
    case M::Darken: return std::min(b, s);
    case M::Lighten: return std::max(b, s);
    // The end values are tested first so that 1 - s is not zero in the division; a black backdrop
    // stays black even when s is 1.
    case M::ColorDodge: return b <= 0 ? 0 : s >= 1 ? 1 : std::min(1.0, b / (1 - s));
    case M::ColorBurn: return b >= 1 ? 1 : s <= 0 ? 0 : 1 - std::min(1.0, (1 - b) / s);
    case M::HardLight: return hardLight(b, s);
    case M::SoftLight: {
        if (s <= 0.5) return b - (1 - 2 * s) * b * (1 - b);
        const double d = b <= 0.25 ? ((16 * b - 12) * b + 4) * b : std::sqrt(b);
        return b + (2 * s - 1) * (d - b);
    }
    case M::Difference: return std::fabs(b - s);
    case M::Exclusion: return b + s - 2 * b * s;
    }
    return s;
}

}  // namespace

uint32_t blendPixel(pdf::BlendMode mode, uint32_t backdrop, uint32_t source) {
    if (mode == pdf::BlendMode::Normal) return source;
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double b = ((backdrop >> shift) & 0xFF) / 255.0, s = ((source >> shift) & 0xFF) / 255.0;
        const double v = std::clamp(channel(mode, b, s), 0.0, 1.0);
        out |= uint32_t(std::lround(v * 255)) << shift;
    }
    return out;
}

}  // namespace reader
