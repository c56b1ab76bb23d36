/*
 * Resamples ScreenImage bitmaps in plain memory: averaged down, interpolated up, or laid through
 * an affine map onto 32-bit pixels. The two resizers weight colour by opacity while summing,
 * divide it out when a pixel is written, and return a new image. drawTransformed instead picks one
 * sample per device pixel and changes the area in place, through blendPixel and then mixPixel.
 * Callers must supply bgr, and andMask where it is set, with a full padded stride for every row.
 */
#include "view/image_transform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "view/blend.h"

namespace reader {
namespace {

// Determinants below this (device pixels squared per unit square) draw nothing visible.
constexpr double kMinDeterminant = 1e-9;
// An image edge this close to a pixel boundary (device pixels) is taken as on it: float
// rounding of a matrix must not add a pixel column the image does not reach.
constexpr double kEdgeSlack = 1e-3;

// Rounds up to a multiple of 4: a width of 5 needs 15 bytes and takes 16.
std::size_t strideOf(int width) { return (std::size_t(width) * 3 + 3) & ~std::size_t(3); }

// Where input sample i (of `from`) lands among `to` output pixels (to <= from): at most two
// output pixels, with the share of that output pixel's area it covers.
struct Share {
    int first;
    float w0, w1;  // shares of pixel `first` and of `first + 1`
};

// Needs 1 <= to <= from. For 3 samples into 2 pixels the span is 1.5: sample 0 gives 2/3 to pixel
// 0, sample 1 gives 1/3 to each, sample 2 gives 2/3 to pixel 1, so each pixel's shares add up to
// 1.
std::vector<Share> sharesOf(int from, int to) {
    std::vector<Share> out(static_cast<std::size_t>(from));
    const double span = double(from) / to;  // input samples per output pixel, >= 1
    for (int i = 0; i < from; ++i) {
        const int j = std::min(to - 1, int(i / span));
        const double split = (j + 1) * span;  // where output pixel j ends, in input samples
        const double inFirst = std::clamp(split - i, 0.0, 1.0);
        // The last pixel has no neighbour, so w1 is forced to 0 there even if rounding leaves a
        // remainder; reducedImage relies on that to stay inside its rows.
        out[std::size_t(i)] = {j, float(inFirst / span), j + 1 < to ? float((1 - inFirst) / span) : 0.0f};
    }
    return out;
}

}  // namespace

// Spreads each input row across into `line`, then adds `line` to the one or two output rows it
// reaches. Two rows of sums are enough because the `first` values from sharesOf never decrease.
ScreenImage reducedImage(const ScreenImage& in, int width, int height) {
    width = std::clamp(width, 1, std::max(1, in.width));
    height = std::clamp(height, 1, std::max(1, in.height));
    ScreenImage out;
    if (in.width <= 0 || in.height <= 0) return out;
    const std::size_t inStride = strideOf(in.width), outStride = strideOf(width);
    const bool stencil = !in.andMask.empty();
    const bool soft = in.alpha.size() >= std::size_t(in.width) * in.height;
    const std::vector<Share> across = sharesOf(in.width, width), down = sharesOf(in.height, height);
    // Per output pixel: blue, green, red weighted by opacity, and opacity; for the output row
    // being made and the next one (an input row can reach both).
    std::vector<float> rows[2] = {std::vector<float>(std::size_t(width) * 4), std::vector<float>(std::size_t(width) * 4)};
    std::vector<float> line(std::size_t(width) * 4);
    out.width = width;
    out.height = height;
    out.bgr.assign(outStride * height, 0);
    std::vector<unsigned char> alpha(std::size_t(width) * height);
    bool opaque = true;
    int current = 0;  // the output row rows[0] accumulates
    // Finishes output row `current`, then moves the next row's sums up and clears their old place.
    // A pixel with no opacity keeps the zeros it was assigned, which avoids dividing by zero.
    const auto emit = [&]() {
        unsigned char* d = &out.bgr[std::size_t(current) * outStride];
        const float* acc = rows[0].data();
        for (int x = 0; x < width; ++x, acc += 4, d += 3) {
            const float a = acc[3];
            const unsigned char ab = (unsigned char)std::lround(std::clamp(a, 0.0f, 1.0f) * 255);
            alpha[std::size_t(current) * width + x] = ab;
            // Judged on the rounded byte, so float shares that add up to 0.9999 still count as
            // opaque.
            opaque = opaque && ab == 255;
            if (a > 0)
                for (int k = 0; k < 3; ++k) d[k] = (unsigned char)std::lround(std::clamp(acc[k] / a, 0.0f, 255.0f));
        }
        std::swap(rows[0], rows[1]);
        std::fill(rows[1].begin(), rows[1].end(), 0.0f);
        ++current;
    };
    for (int y = 0; y < in.height; ++y) {
        const Share& dy = down[std::size_t(y)];
        while (current < dy.first) emit();
        std::fill(line.begin(), line.end(), 0.0f);
        const unsigned char* src = &in.bgr[std::size_t(y) * inStride];
        for (int x = 0; x < in.width; ++x, src += 3) {
            float a = 1;
            if (stencil) a = in.andMask[std::size_t(y) * inStride + std::size_t(x) * 3] ? 0.0f : 1.0f;
            else if (soft) a = in.alpha[std::size_t(y) * in.width + x] / 255.0f;
            if (a == 0) continue;
            const Share& dx = across[std::size_t(x)];
            float* p = &line[std::size_t(dx.first) * 4];
            const float v[4] = {src[0] * a, src[1] * a, src[2] * a, a};
            for (int k = 0; k < 4; ++k) p[k] += v[k] * dx.w0;
            // For the last output pixel w1 is 0, and p + 4 would lie past the end of `line`.
            if (dx.w1 > 0)
                for (int k = 0; k < 4; ++k) p[4 + k] += v[k] * dx.w1;
        }
        for (std::size_t i = 0; i < line.size(); ++i) {
            rows[0][i] += line[i] * dy.w0;
            rows[1][i] += line[i] * dy.w1;
        }
    }
    while (current < height) emit();
    if (!opaque) out.alpha = std::move(alpha);
    return out;
}

// Mixes the four input samples around each output centre. Halfway between an opaque 200 and a
// fully transparent sample the sums are 100 and 0.5, so the pixel becomes 200 at alpha 128 and
// takes nothing from the hidden colour.
ScreenImage enlargedImage(const ScreenImage& in, int width, int height) {
    ScreenImage out;
    if (in.width <= 0 || in.height <= 0) return out;
    width = std::max(width, in.width);
    height = std::max(height, in.height);
    const std::size_t inStride = strideOf(in.width), outStride = strideOf(width);
    const bool stencil = !in.andMask.empty();
    const bool soft = in.alpha.size() >= std::size_t(in.width) * in.height;
    // Opacity of input sample (x, y), 0..1.
    const auto opacity = [&](int x, int y) -> float {
        if (stencil) return in.andMask[std::size_t(y) * inStride + std::size_t(x) * 3] ? 0.0f : 1.0f;
        return soft ? in.alpha[std::size_t(y) * in.width + x] / 255.0f : 1.0f;
    };
    // Where output index i's centre falls between input sample centres: the lower sample and
    // the weight of the next.
    const auto between = [](int i, int to, int from, int& lower, float& t) {
        // From 2 samples to 4 the positions are -0.25, 0.25, 0.75 and 1.25, clamped to 0, 0.25,
        // 0.75 and 1, so the outermost pixels repeat the edge sample.
        const double at = std::clamp((i + 0.5) * from / to - 0.5, 0.0, double(from - 1));
        lower = std::min(int(at), from - 1);
        t = float(at - lower);
    };
    out.width = width;
    out.height = height;
    out.bgr.assign(outStride * height, 0);
    std::vector<unsigned char> alpha(std::size_t(width) * height);
    bool opaque = true;
    for (int y = 0; y < height; ++y) {
        int y0;
        float ty;
        between(y, height, in.height, y0, ty);
        const int y1 = std::min(y0 + 1, in.height - 1);
        unsigned char* d = &out.bgr[std::size_t(y) * outStride];
        for (int x = 0; x < width; ++x, d += 3) {
            int x0;
            float tx;
            between(x, width, in.width, x0, tx);
            const int x1 = std::min(x0 + 1, in.width - 1);
            const int xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
            const float w[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
            float acc[3] = {0, 0, 0}, a = 0;
            for (int k = 0; k < 4; ++k) {
                const float o = opacity(xs[k], ys[k]) * w[k];
                const unsigned char* s = &in.bgr[std::size_t(ys[k]) * inStride + std::size_t(xs[k]) * 3];
                for (int c = 0; c < 3; ++c) acc[c] += s[c] * o;
                a += o;
            }
            const unsigned char ab = (unsigned char)std::lround(std::clamp(a, 0.0f, 1.0f) * 255);
            alpha[std::size_t(y) * width + x] = ab;
            opaque = opaque && ab == 255;
            if (a > 0)
                for (int c = 0; c < 3; ++c) d[c] = (unsigned char)std::lround(std::clamp(acc[c] / a, 0.0f, 255.0f));
        }
    }
    if (!opaque) out.alpha = std::move(alpha);
    return out;
}

SnappedRect snapToPixels(double x0, double y0, double x1, double y1) {
    const auto axis = [](double from, double to, int& at, int& extent) {
        // With the slack, 10.0004 to 20.0004 covers pixels 10 to 19; a bare ceil would add pixel
        // 20.
        const int lo = int(std::floor(std::min(from, to) + kEdgeSlack));
        const int hi = std::max(lo + 1, int(std::ceil(std::max(from, to) - kEdgeSlack)));
        // Run backwards, 20 to 10 gives at = 20 and extent = -10: the start is the far boundary
        // and the sign carries the mirroring.
        at = from <= to ? lo : hi;
        extent = from <= to ? hi - lo : lo - hi;
    };
    SnappedRect r = {};
    axis(x0, x1, r.x, r.w);
    axis(y0, y1, r.y, r.h);
    return r;
}

// `alpha` must be 0 to 255, since 255 - alpha is unsigned. Adding 127 rounds to nearest, so 0
// gives `under` and 255 gives `over` exactly, with the top byte cleared.
uint32_t mixPixel(uint32_t under, uint32_t over, unsigned alpha) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const unsigned from = (under >> shift) & 0xFF, to = (over >> shift) & 0xFF;
        out |= uint32_t((to * alpha + from * (255 - alpha) + 127) / 255) << shift;
    }
    return out;
}

// Maps each device pixel's centre back into the unit square, so an enlarged or turned image leaves
// no holes, as stepping through its samples could. The cost follows the size of `area`, not of the
// image.
bool drawTransformed(const ScreenImage& image, const DeviceMatrix& m, const PixelArea& area, float opacity,
                     pdf::BlendMode blend) {
    const double det = m.a * m.d - m.b * m.c;
    if (!std::isfinite(det) || std::fabs(det) < kMinDeterminant || image.width <= 0 || image.height <= 0) return false;
    // Also catches NaN. Drawing nothing still counts as success here, because the map itself is
    // usable.
    if (!(opacity > 0)) return true;
    const unsigned constant = unsigned(std::lround(std::min(opacity, 1.0f) * 255));
    // Inverse map: device offset from (e, f) to (u, v).
    const double ia = m.d / det, ib = -m.b / det, ic = -m.c / det, id = m.a / det;
    const std::size_t stride = (std::size_t(image.width) * 3 + 3) & ~std::size_t(3);
    const bool stencil = !image.andMask.empty();
    const bool soft = image.alpha.size() >= std::size_t(image.width) * image.height;
    for (int y = 0; y < area.height; ++y) {
        const double dy = area.top + y + 0.5 - m.f;
        uint32_t* row = area.pixels + std::size_t(y) * area.width;
        for (int x = 0; x < area.width; ++x) {
            const double dx = area.left + x + 0.5 - m.e;
            const double u = ia * dx + ic * dy, v = ib * dx + id * dy;
            // Open at v = 0 and closed at v = 1, because rows are counted by 1 - v and v = 1 must
            // give row 0.
            if (!(u >= 0 && u < 1 && v > 0 && v <= 1)) continue;
            const int col = std::min(image.width - 1, int(u * image.width));
            // With 4 rows, v = 0.6 gives 1.6, so row 1. For a tiny v, 1 - v rounds to 1 and the
            // product reaches the height, hence the min.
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
