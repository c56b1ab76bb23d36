// Affine matrices in the row-vector convention used by content streams: [a b c d e f] maps
// (x, y) to (a*x + c*y + e, b*x + d*y + f), and A*B means "A first, then B".
#pragma once
#include <cmath>

namespace pdf {
namespace content {

struct Point {
    double x = 0, y = 0;
};

struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    static Matrix translate(double tx, double ty) { return {1, 0, 0, 1, tx, ty}; }

    // this first, then m.
    Matrix operator*(const Matrix& m) const {
        return {a * m.a + b * m.c,       a * m.b + b * m.d,
                c * m.a + d * m.c,       c * m.b + d * m.d,
                e * m.a + f * m.c + m.e, e * m.b + f * m.d + m.f};
    }
    // translate(tx, ty) * *this, without the products by 0 and 1: the pen moves once per glyph.
    Matrix movedBy(double tx, double ty) const { return {a, b, c, d, tx * a + ty * c + e, tx * b + ty * d + f}; }
    Point apply(double x, double y) const { return {a * x + c * y + e, b * x + d * y + f}; }
    // Linear part only: for directions and lengths.
    Point applyVector(double x, double y) const { return {a * x + c * y, b * x + d * y}; }
    double det() const { return a * d - b * c; }
    // The inverse mapping; false (out untouched) when this one flattens the plane.
    bool invert(Matrix& out) const {
        const double k = det();
        if (!std::isfinite(k) || std::fabs(k) < 1e-12) return false;
        out = {d / k, -b / k, -c / k, a / k, (c * f - d * e) / k, (b * e - a * f) / k};
        return true;
    }
    // Geometric mean of the axis scales: how much a length grows, whatever its direction.
    double expansion() const { return std::sqrt(std::fabs(det())); }
};

// The box (left, bottom, right, top) that `m` maps the box `in` into.
inline void mapBox(const Matrix& m, const double in[4], double out[4]) {
    const Point c[4] = {m.apply(in[0], in[1]), m.apply(in[2], in[1]), m.apply(in[2], in[3]), m.apply(in[0], in[3])};
    out[0] = out[2] = c[0].x;
    out[1] = out[3] = c[0].y;
    for (const Point& p : c) {
        out[0] = p.x < out[0] ? p.x : out[0];
        out[2] = p.x > out[2] ? p.x : out[2];
        out[1] = p.y < out[1] ? p.y : out[1];
        out[3] = p.y > out[3] ? p.y : out[3];
    }
}

inline double length(Point p) { return std::sqrt(p.x * p.x + p.y * p.y); }

// Coordinates handed out are kept finite and within what a float and a view can take:
// hostile matrices multiply to infinity or NaN.
constexpr double kMaxDisplayCoord = 1e7;

inline double displayCoord(double v) {
    if (!(v == v)) return 0;  // NaN
    return v > kMaxDisplayCoord ? kMaxDisplayCoord : v < -kMaxDisplayCoord ? -kMaxDisplayCoord : v;
}

}  // namespace content
}  // namespace pdf
