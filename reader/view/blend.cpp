/*
 * Blends one source pixel with its backdrop under a PDF blend mode. blendPixel returns the source
 * at once for Normal, passes modes from Hue on to nonSeparable as whole colours, and runs channel
 * on one byte at a time for the rest. The arithmetic uses doubles from 0 to 1, with red in bits 16
 * to 23 and blue lowest. Blended results have a zero top byte; Normal keeps the source's.
 */
#include "view/blend.h"

#include <algorithm>
#include <cmath>

namespace reader {
namespace {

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
    // Swapped arguments let the backdrop choose the branch.
    case M::Overlay: return hardLight(s, b);
    case M::Darken: return std::min(b, s);
    case M::Lighten: return std::max(b, s);
    // The end cases come first to avoid dividing by zero; a black backdrop stays black even under
    // a white source.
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
    default: return s;  // the non-separable modes take whole colours (below)
    }
}

// The non-separable modes' helpers (ISO 32000-1 11.3.5.3), on colours of 0..1 channels.
struct Rgb { double r, g, b; };

double lum(const Rgb& c) { return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b; }

// Pulls channels towards the luminosity, which stays the same: (1.2, 0.2, 0.2) has l 0.5 and
// becomes about (1, 0.286, 0.286).
Rgb clipColour(Rgb c) {
    const double l = lum(c), n = std::min({c.r, c.g, c.b}), x = std::max({c.r, c.g, c.b});
    auto each = [&](double& v) {
        if (n < 0) v = l + (v - l) * l / (l - n);
        if (x > 1) v = l + (v - l) * (1 - l) / (x - l);
    };
    each(c.r), each(c.g), each(c.b);
    return c;
}

Rgb setLum(Rgb c, double l) {
    const double d = l - lum(c);
    return clipColour({c.r + d, c.g + d, c.b + d});
}

double sat(const Rgb& c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }

// c with saturation s: its largest channel s, its smallest 0, the middle one in proportion.
Rgb setSat(Rgb c, double s) {
    // Sorting pointers lets the writes below land in c's own channels: (0.2, 0.6, 0.4) with s 0.8
    // becomes (0, 0.8, 0.4).
    double* v[3] = {&c.r, &c.g, &c.b};
    std::sort(v, v + 3, [](const double* a, const double* b) { return *a < *b; });
    double &lo = *v[0], &mid = *v[1], &hi = *v[2];
    if (hi > lo) {
        // Needs the old hi and lo, so it precedes their overwriting.
        mid = (mid - lo) * s / (hi - lo);
        hi = s;
    } else {
        mid = hi = 0;
    }
    lo = 0;
    return c;
}

Rgb nonSeparable(pdf::BlendMode mode, const Rgb& b, const Rgb& s) {
    using M = pdf::BlendMode;
    switch (mode) {
    case M::Hue: return setLum(setSat(s, sat(b)), lum(b));
    case M::Saturation: return setLum(setSat(b, sat(s)), lum(b));
    case M::Color: return setLum(s, lum(b));
    case M::Luminosity: return setLum(b, lum(s));
    default: return s;
    }
}

Rgb unpack(uint32_t p) { return {((p >> 16) & 0xFF) / 255.0, ((p >> 8) & 0xFF) / 255.0, (p & 0xFF) / 255.0}; }

uint32_t pack(const Rgb& c) {
    auto q = [](double v) { return uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return q(c.r) << 16 | q(c.g) << 8 | q(c.b);
}

}  // namespace

uint32_t blendPixel(pdf::BlendMode mode, uint32_t backdrop, uint32_t source) {
    if (mode == pdf::BlendMode::Normal) return source;
    // Relies on the enum placing the non-separable modes from Hue on.
    if (mode >= pdf::BlendMode::Hue) return pack(nonSeparable(mode, unpack(backdrop), unpack(source)));
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double b = ((backdrop >> shift) & 0xFF) / 255.0, s = ((source >> shift) & 0xFF) / 255.0;
        const double v = std::clamp(channel(mode, b, s), 0.0, 1.0);
        out |= uint32_t(std::lround(v * 255)) << shift;
    }
    return out;
}

}  // namespace reader
