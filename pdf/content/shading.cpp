/*
 * Turns a shading dictionary into an immutable shading object and paints the function-based, axial
 * and radial kinds pixel by pixel. parseShading collects the settings that all kinds share, then
 * either hands a mesh stream to parseMesh or builds one of the three point shadings. When drawing,
 * rasterise clears the buffer, inverts the matrix and calls paint, which asks colourAt for the
 * colour at each pixel centre. Background and bounding box are applied afterwards, with alpha 0
 * marking the pixels that paint left alone. Axial and radial shadings evaluate their function
 * once, at construction, and afterwards look colours up in a ramp.
 */
#include "content/shading.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "content/shading_base.h"

namespace pdf {
namespace content {

uint32_t ShadingBase::colour(const float* values) const {
    if (!c_.function) return toRgb(c_.space, values, c_.values);
    float out[kMaxFunctionOutputs];
    c_.function->eval(values, out);
    // The function may yield more or fewer outputs than the colour space has components, so only
    // as many as both sides have are passed on.
    return toRgb(c_.space, out, std::min(c_.function->outputs(), c_.space.comps));
}

// With bounded false, box is only written, so callers may pass it uninitialised. A box that misses
// /BBox collapses to zero size instead of turning inside out: 0..10 against 20..30 first gives
// 20..10, then 20..20.
bool ShadingBase::clipToBBox(double box[4], bool bounded) const {
    if (!c_.hasBBox) return bounded;
    if (!bounded) {
        std::copy(c_.bbox, c_.bbox + 4, box);
        return true;
    }
    box[0] = std::max(box[0], c_.bbox[0]);
    box[1] = std::max(box[1], c_.bbox[1]);
    box[2] = std::min(box[2], c_.bbox[2]);
    box[3] = std::min(box[3], c_.bbox[3]);
    if (box[2] < box[0]) box[2] = box[0];
    if (box[3] < box[1]) box[3] = box[1];
    return true;
}

void ShadingBase::rasterise(const double p[6], int x0, int y0, int w, int h, bool background, uint8_t* rgba) const {
    if (w <= 0 || h <= 0 || !rgba) return;
    // Clearing must come before the early return and before paint: a matrix without an inverse
    // then yields a fully transparent buffer, and alpha 0 can later be read as "not painted".
    std::memset(rgba, 0, std::size_t(w) * std::size_t(h) * 4);
    const Matrix toPixel{p[0], p[1], p[2], p[3], p[4], p[5]};
    Matrix toShading;
    if (!toPixel.invert(toShading)) return;
    paint(toPixel, toShading, x0, y0, w, h, rgba);
    const bool fillBackground = background && c_.hasBackground;
    if (!fillBackground && !c_.hasBBox) return;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* px = rgba + (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4;
            if (c_.hasBBox) {
                // Tests the same pixel centre that the point shadings sample, so clipping and
                // colour agree on where a pixel lies.
                const Point s = toShading.apply(x0 + x + 0.5, y0 + y + 0.5);
                if (s.x < c_.bbox[0] || s.x > c_.bbox[2] || s.y < c_.bbox[1] || s.y > c_.bbox[3]) {
                    // Only alpha is reset; the colour bytes keep what paint wrote. The continue
                    // also keeps the background from filling pixels outside /BBox.
                    px[3] = 0;
                    continue;
                }
            }
            if (fillBackground && px[3] == 0) putPixel(px, c_.background);
        }
    }
}

namespace {

// Colours kept along an axial or radial shading's parameter: finer steps than this are not
// visible on 8-bit channels, and a lookup keeps calculator functions out of the pixel loop.
constexpr int kRampSteps = 1024;

// Shadings that know the colour of each point on their own (types 1-3).
class PointShading : public ShadingBase {
public:
    using ShadingBase::ShadingBase;

protected:
    // On false the pixel stays transparent and rgb may be unset, so it must not be read.
    virtual bool colourAt(double x, double y, uint32_t& rgb) const = 0;
    void paint(const Matrix&, const Matrix& toShading, int x0, int y0, int w, int h, uint8_t* rgba) const override {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const Point s = toShading.apply(x0 + x + 0.5, y0 + y + 0.5);
                uint32_t rgb;
                if (colourAt(s.x, s.y, rgb)) putPixel(rgba + (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4, rgb);
            }
        }
    }
};

// Keeps the matrix in both directions: forward to find the bounds of the mapped domain, inverse to
// take a painted point back to the function's two inputs.
class FunctionBased : public PointShading {
public:
    FunctionBased(ShadingCommon c, const double domain[4], const Matrix& m) : PointShading(std::move(c)), m_(m) {
        std::copy(domain, domain + 4, domain_);
        // The zero linear part sends every point to one spot below both domain minima, (-1, -1)
        // for the default domain, which colourAt rejects.
        if (!m.invert(inverse_)) inverse_ = Matrix{0, 0, 0, 0, domain[0] - 1, domain[2] - 1};  // paints nothing
    }
    uint32_t representative() const override {
        const float mid[2] = {float((domain_[0] + domain_[1]) / 2), float((domain_[2] + domain_[3]) / 2)};
        return colour(mid);
    }
    bool bounds(double box[4]) const override {
        // The domain is stored as x min, x max, y min, y max and has to be reordered into two
        // corners for mapBox.
        const double domain[4] = {domain_[0], domain_[2], domain_[1], domain_[3]};
        mapBox(m_, domain, box);
        return clipToBBox(box, true);
    }

protected:
    bool colourAt(double x, double y, uint32_t& rgb) const override {
        const Point d = inverse_.apply(x, y);
        if (d.x < domain_[0] || d.x > domain_[1] || d.y < domain_[2] || d.y > domain_[3]) return false;
        const float in[2] = {float(d.x), float(d.y)};
        rgb = colour(in);
        return true;
    }

private:
    double domain_[4];
    Matrix m_, inverse_;
};

// Axial and radial: a colour ramp over the parameter s in [0, 1] (t0 to t1).
class RampShading : public PointShading {
public:
    // The base is initialised first, so colour() can already use the function here. Dividing by
    // kRampSteps - 1 puts t0 in entry 0 and t1 in entry 1023; t1 below t0 simply runs the ramp
    // backwards.
    RampShading(ShadingCommon c, double t0, double t1, bool extend0, bool extend1)
        : PointShading(std::move(c)), extend0_(extend0), extend1_(extend1), middle_(float((t0 + t1) / 2)) {
        ramp_.resize(kRampSteps);
        for (int i = 0; i < kRampSteps; ++i) {
            const float t = float(t0 + (t1 - t0) * i / (kRampSteps - 1));
            ramp_[std::size_t(i)] = colour(&t);
        }
    }
    uint32_t representative() const override { return colour(&middle_); }

protected:
    uint32_t at(double s) const {
        // Clamping gives extended areas the colour of the nearer end and keeps the index in range.
        // For example, s = 0.5 gives 511.5, which rounds to entry 512.
        const int i = static_cast<int>(std::lround(std::clamp(s, 0.0, 1.0) * (kRampSteps - 1)));
        return ramp_[std::size_t(i)];
    }
    bool extend0_, extend1_;

private:
    float middle_;
    std::vector<uint32_t> ramp_;
};

class Axial : public RampShading {
public:
    Axial(ShadingCommon c, const double coords[4], double t0, double t1, bool e0, bool e1)
        : RampShading(std::move(c), t0, t1, e0, e1) {
        std::copy(coords, coords + 4, p_);
        dx_ = p_[2] - p_[0];
        dy_ = p_[3] - p_[1];
        len2_ = dx_ * dx_ + dy_ * dy_;
    }
    bool bounds(double box[4]) const override { return clipToBBox(box, false); }

protected:
    bool colourAt(double x, double y, uint32_t& rgb) const override {
        // Coinciding end points give no direction to project on, and the division below would be
        // by zero.
        if (!(len2_ > 0)) return false;
        // Projects the point onto the axis as a fraction of its length. With an axis from (0, 0)
        // to (10, 0), the point (2.5, 7) gives 25 / 100 = 0.25.
        const double s = ((x - p_[0]) * dx_ + (y - p_[1]) * dy_) / len2_;
        if ((s < 0 && !extend0_) || (s > 1 && !extend1_)) return false;
        rgb = at(s);
        return true;
    }

private:
    double p_[4], dx_, dy_, len2_;
};

class Radial : public RampShading {
public:
    Radial(ShadingCommon c, const double coords[6], double t0, double t1, bool e0, bool e1)
        : RampShading(std::move(c), t0, t1, e0, e1) {
        std::copy(coords, coords + 6, k_);
    }
    bool bounds(double box[4]) const override {
        if (extend0_ || extend1_) return clipToBBox(box, false);
        // Centre and radius change linearly with s, so every circle between the ends stays inside
        // the box around the two end circles.
        box[0] = std::min(k_[0] - k_[2], k_[3] - k_[5]);
        box[1] = std::min(k_[1] - k_[2], k_[4] - k_[5]);
        box[2] = std::max(k_[0] + k_[2], k_[3] + k_[5]);
        box[3] = std::max(k_[1] + k_[2], k_[4] + k_[5]);
        return clipToBBox(box, true);
    }

protected:
    // The largest s whose circle (centre c0 + s(c1 - c0), radius r0 + s(r1 - r0) >= 0) passes
    // through the point, among the s the Extend flags allow: later circles paint over earlier.
    bool colourAt(double x, double y, uint32_t& rgb) const override {
        const double cdx = k_[3] - k_[0], cdy = k_[4] - k_[1], dr = k_[5] - k_[2];
        const double pdx = x - k_[0], pdy = y - k_[1], r0 = k_[2];
        // Setting the distance to the moving centre equal to the moving radius gives a*s*s - 2*b*s
        // + c = 0. The factor 2 is kept out of b, hence b*b - a*c below. For concentric circles of
        // radius 0 and 10 and a point 5 from the centre, a = -100, b = 0, c = 25, so the roots are
        // 0.5 and -0.5; the second has radius -5 and is refused.
        const double a = cdx * cdx + cdy * cdy - dr * dr;
        const double b = pdx * cdx + pdy * cdy + r0 * dr;
        const double c = pdx * pdx + pdy * pdy - r0 * r0;
        double roots[2];
        int n = 0;
        // When the centres are as far apart as the radii differ, the square term vanishes and
        // 2*b*s = c leaves a single root.
        if (std::fabs(a) < 1e-9) {
            if (std::fabs(b) < 1e-12) return false;
            roots[n++] = c / (2 * b);
        } else {
            const double disc = b * b - a * c;
            if (disc < 0) return false;
            const double q = std::sqrt(disc);
            const double s1 = (b + q) / a, s2 = (b - q) / a;
            // A negative a swaps which quotient is larger, so the roots are ordered explicitly;
            // the loop below takes the first acceptable one.
            roots[n++] = std::max(s1, s2);
            roots[n++] = std::min(s1, s2);
        }
        for (int i = 0; i < n; ++i) {
            const double s = roots[i];
            if (r0 + s * dr < 0) continue;
            if ((s < 0 && !extend0_) || (s > 1 && !extend1_)) continue;
            rgb = at(s);
            return true;
        }
        return false;
    }

private:
    double k_[6];
};

// Reads the first n entries and ignores extras. On failure out may be partly overwritten, so
// callers must discard it.
bool numbers(PdfFile& file, const Object& o, double* out, std::size_t n) {
    Object a = file.resolve(o);
    if (!a.isArray() || a.array().size() < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        Object v = file.resolve(a.array()[i]);
        if (!v.isNumber() || !std::isfinite(v.number())) return false;
        out[i] = v.number();
    }
    return true;
}

}  // namespace

std::shared_ptr<const ParsedShading> parseShading(PdfFile& file, const Object& in, const Dict* colourSpaces,
                                                  const Warn& warn) {
    Object obj = file.resolve(in);
    auto fail = [&](const std::string& why) {
        warn("shading: " + why);
        return nullptr;
    };
    if (!obj.isDict() && !obj.isStream()) return fail("not a dictionary");
    const Dict& d = obj.dict();
    const int64_t type = file.get(d, "ShadingType").integer();
    if (type < 1 || type > 7) return fail("unknown /ShadingType");
    ShadingCommon c;
    c.space = parseColourSpace(file, d.get("ColorSpace"), colourSpaces);
    if (c.space.kind == ColourSpace::Pattern) return fail("pattern colour space");
    // Type 1 functions take a point (x, y); the others take a single parameter.
    const int inputs = type == 1 ? 2 : 1;
    c.function = parseFunctionList(file, d.get("Function"), inputs, warn);
    if (!c.function && !d.get("Function").isNull()) return nullptr;  // damaged: warned already
    if (!c.function && type <= 3) return fail("no /Function");
    // This is also the number of values parseMesh reads per vertex: an RGB mesh carries three
    // without a function and one with it.
    c.values = c.function ? inputs : c.space.comps;
    double bg[kMaxFunctionOutputs];
    // The background is given as colour components, so it bypasses the function. A malformed
    // /Background or /BBox is ignored rather than failing the shading.
    if (numbers(file, d.get("Background"), bg, std::size_t(c.space.comps))) {
        float f[kMaxFunctionOutputs];
        for (int i = 0; i < c.space.comps; ++i) f[i] = float(bg[i]);
        c.hasBackground = true;
        c.background = toRgb(c.space, f, c.space.comps);
    }
    double bbox[4];
    if (numbers(file, d.get("BBox"), bbox, 4)) {
        c.hasBBox = true;
        // Any two opposite corners are accepted; sorting them gives the min and max order that
        // clipping relies on.
        c.bbox[0] = std::min(bbox[0], bbox[2]);
        c.bbox[1] = std::min(bbox[1], bbox[3]);
        c.bbox[2] = std::max(bbox[0], bbox[2]);
        c.bbox[3] = std::max(bbox[1], bbox[3]);
    }
    if (type >= 4) {
        if (!obj.isStream()) return fail("mesh shading is not a stream");
        return parseMesh(file, obj, static_cast<int>(type), std::move(c), warn);
    }
    double domain[4] = {0, 1, 0, 1};
    // An absent /Domain keeps the 0 to 1 defaults, while one that is present but malformed rejects
    // the shading.
    if (!d.get("Domain").isNull() && !numbers(file, d.get("Domain"), domain, type == 1 ? 4 : 2))
        return fail("bad /Domain");
    if (type == 1) {
        double m[6] = {1, 0, 0, 1, 0, 0};
        if (!d.get("Matrix").isNull() && !numbers(file, d.get("Matrix"), m, 6)) return fail("bad /Matrix");
        return std::make_shared<FunctionBased>(std::move(c), domain, Matrix{m[0], m[1], m[2], m[3], m[4], m[5]});
    }
    bool extend[2] = {false, false};
    Object e = file.get(d, "Extend");
    // Anything but a two-element array leaves both ends unextended.
    if (e.isArray() && e.array().size() == 2) {
        extend[0] = file.resolve(e.array()[0]).boolean();
        extend[1] = file.resolve(e.array()[1]).boolean();
    }
    double coords[6];
    if (type == 2) {
        if (!numbers(file, d.get("Coords"), coords, 4)) return fail("bad /Coords");
        return std::make_shared<Axial>(std::move(c), coords, domain[0], domain[1], extend[0], extend[1]);
    }
    // The radii are checked last because coords is filled only once numbers has succeeded.
    if (!numbers(file, d.get("Coords"), coords, 6) || coords[2] < 0 || coords[5] < 0) return fail("bad /Coords");
    return std::make_shared<Radial>(std::move(c), coords, domain[0], domain[1], extend[0], extend[1]);
}

}  // namespace content
}  // namespace pdf
