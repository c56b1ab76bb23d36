#include "view/smooth_paths.h"

#include <algorithm>
#include <cmath>

#include FT_OUTLINE_H

#include "view/gdi.h"

namespace reader {
namespace {

// Points a path may have once its curves are flattened; past this it is drawn the plain way.
constexpr std::size_t kMaxFlatPoints = 1u << 20;
// Pieces a dash pattern may cut a path into; a pattern finer than this is drawn the plain way
// (which rounds every dash to whole pixels) rather than made into millions of outlines.
constexpr std::size_t kMaxDashPieces = 1u << 17;
// FT_Outline counts points and contours in shorts: outlines are rasterised in batches of this.
constexpr std::size_t kMaxOutlinePoints = 32000;
// How far (device pixels) a flattened curve may stray from the true one: well under the
// rasteriser's sub-pixel precision at which edges would show facets.
constexpr double kFlatness = 0.1;
// Segments one curve is cut into at most (a damaged curve spanning a million pixels).
constexpr int kMaxCurveSegments = 256;
// Device coordinates are kept within this many pixels of the box painted: the rasteriser works
// in 24.8 fixed point, and whatever lies farther away cannot reach the box.
constexpr double kCoordReach = 1e6;
// Points this close (device pixels) are one: zero-length segments turn the stroker's joins.
constexpr double kSamePoint = 1e-3;
// How far a pen's shape may differ from a turn (in its axis scales, relative) and still be drawn
// round: float rounding of a turned matrix, not an uneven scale.
constexpr double kRoundPenSlack = 1e-3;
// Widest stretch of an uneven pen drawn as such (its longer axis over the shorter one's square
// root, the determinant being 1); past it the stroke is drawn the plain way.
constexpr double kMaxPenStretch = 1e3;
// Device pixels a stroker coordinate may reach in the pen's space: 26.6 fixed point in 32 bits.
constexpr double kMaxStrokerCoord = 1e7;

double clampReach(double v, double lo, double hi) {
    return std::isfinite(v) ? std::clamp(v, lo - kCoordReach, hi + kCoordReach) : lo;
}

// Renders `outline` (bitmap space, 26.6, y up) and keeps, per pixel, the larger of what the
// bitmap held and what the outline covers: batches of one path add up as a union.
bool renderInto(FT_Library lib, FT_Outline& outline, GlyphCoverage& out, std::vector<uint8_t>& scratch) {
    scratch.assign(out.alpha.size(), 0);
    FT_Bitmap bitmap = {};
    bitmap.rows = unsigned(out.height);
    bitmap.width = unsigned(out.width);
    bitmap.pitch = out.width;
    bitmap.buffer = scratch.data();
    bitmap.num_grays = 256;
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    if (FT_Outline_Get_Bitmap(lib, &outline, &bitmap) != 0) return false;
    for (std::size_t i = 0; i < scratch.size(); ++i) out.alpha[i] = std::max(out.alpha[i], scratch[i]);
    return true;
}

// The pixel box of `lines` grown by `margin`, cut to `within`; false when it is too large.
bool coverageBox(const std::vector<SmoothPaths::Polyline>& lines, double margin, const RECT& within,
                 long long maxPixels, GlyphCoverage& out) {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const auto& l : lines)
        for (const auto& p : l.points) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
    out = GlyphCoverage();
    if (!(x0 <= x1 && y0 <= y1)) return true;  // nothing to cover
    const double left = std::max(std::floor(x0 - margin), double(within.left));
    const double top = std::max(std::floor(y0 - margin), double(within.top));
    const double right = std::min(std::ceil(x1 + margin), double(within.right));
    const double bottom = std::min(std::ceil(y1 + margin), double(within.bottom));
    if (right <= left || bottom <= top) return true;  // nothing of it can be seen
    if ((right - left) * (bottom - top) > double(maxPixels)) return false;
    out.left = int(left), out.top = int(top), out.width = int(right - left), out.height = int(bottom - top);
    out.alpha.assign(std::size_t(out.width) * std::size_t(out.height), 0);
    return true;
}

}  // namespace

bool SmoothPaths::flatten(const std::vector<pdf::PathPoint>& path, const PathPlacement& at, std::vector<Polyline>& out) {
    out.clear();
    std::size_t total = 0;
    Point start = {0, 0}, current = {0, 0};
    bool open = false;  // a subpath has begun
    const auto dev = [&](float x, float y) { return Point{at.originX + double(x) * at.scale, at.originY + double(y) * at.scale}; };
    const auto begin = [&](Point p) {
        out.push_back(Polyline{{p}, false});
        start = current = p;
        open = true;
        ++total;
    };
    for (const pdf::PathPoint& pt : path) {
        if (total > kMaxFlatPoints) return false;
        switch (pt.kind) {
        case pdf::PathPoint::Move: begin(dev(pt.x, pt.y)); break;
        case pdf::PathPoint::Line:
            if (!open) begin(current);
            current = dev(pt.x, pt.y);
            out.back().points.push_back(current);
            ++total;
            break;
        case pdf::PathPoint::Curve: {
            if (!open) begin(current);
            const Point p0 = current, p1 = dev(pt.c1x, pt.c1y), p2 = dev(pt.c2x, pt.c2y), p3 = dev(pt.x, pt.y);
            // Segments from the control points' largest second difference (how far the curve
            // bends away from its chords).
            const double ddx = std::max(std::fabs(p0.x - 2 * p1.x + p2.x), std::fabs(p1.x - 2 * p2.x + p3.x));
            const double ddy = std::max(std::fabs(p0.y - 2 * p1.y + p2.y), std::fabs(p1.y - 2 * p2.y + p3.y));
            const double dd = std::hypot(ddx, ddy);
            int n = std::isfinite(dd) ? int(std::ceil(std::sqrt(dd * 0.75 / kFlatness))) : 1;
            n = std::clamp(n, 1, kMaxCurveSegments);
            for (int i = 1; i <= n; ++i) {
                const double t = double(i) / n, u = 1 - t;
                const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
                out.back().points.push_back({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
            }
            total += std::size_t(n);
            current = p3;
            break;
        }
        case pdf::PathPoint::Close:
            if (open) out.back().closed = true;
            open = false;
            current = start;  // a segment after the close starts a new subpath here
            break;
        }
    }
    return total <= kMaxFlatPoints;
}

bool SmoothPaths::dash(const std::vector<Polyline>& lines, const std::vector<double>& pattern, double phase,
                       std::vector<Polyline>& out) {
    out.clear();
    double cycle = 0;
    for (double d : pattern) cycle += d;
    if (pattern.empty() || !(cycle > 0) || !std::isfinite(cycle)) return false;
    for (const Polyline& l : lines) {
        // Where in the pattern the subpath starts.
        std::size_t k = 0;
        double left = std::fmod(phase, cycle);  // of the current entry still to run
        if (!std::isfinite(left)) left = 0;
        if (left < 0) left += cycle;
        while (left >= pattern[k]) {
            left -= pattern[k];
            k = (k + 1) % pattern.size();
        }
        left = pattern[k] - left;
        bool on = k % 2 == 0;
        if (on) out.push_back(Polyline{{l.points.front()}, false});
        std::vector<Point> pts = l.points;
        if (l.closed) pts.push_back(l.points.front());
        for (std::size_t i = 1; i < pts.size(); ++i) {
            Point a = pts[i - 1];
            const Point b = pts[i];
            double seg = std::hypot(b.x - a.x, b.y - a.y);
            if (!std::isfinite(seg)) return false;
            while (seg > left) {
                const double t = left / seg;
                a = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
                seg -= left;
                if (on) out.back().points.push_back(a);
                on = !on;
                k = (k + 1) % pattern.size();
                left = pattern[k];
                if (on) {
                    if (out.size() >= kMaxDashPieces) return false;
                    out.push_back(Polyline{{a}, false});
                }
            }
            left -= seg;
            if (on) out.back().points.push_back(b);
        }
    }
    return true;
}

bool SmoothPaths::fill(const pdf::PathPaint& pp, const PathPlacement& at, const RECT& within, long long maxPixels,
                       GlyphCoverage& out) {
    if (!library_.get()) return false;
    std::vector<Polyline> lines;
    if (!flatten(pp.points, at, lines)) return false;
    if (!coverageBox(lines, 0, within, maxPixels, out)) return false;
    if (out.width == 0) return true;
    std::vector<FT_Vector> points;
    std::vector<char> tags;
    std::vector<short> ends;
    std::vector<uint8_t> scratch;
    FT_Outline outline = {};
    outline.flags = pp.evenOdd ? FT_OUTLINE_EVEN_ODD_FILL : FT_OUTLINE_NONE;
    const auto render = [&]() -> bool {
        if (points.empty()) return true;
        outline.n_points = short(points.size());
        outline.n_contours = short(ends.size());
        outline.points = points.data();
        outline.tags = tags.data();
        outline.contours = ends.data();
        const bool ok = renderInto(library_.get(), outline, out, scratch);
        points.clear(), tags.clear(), ends.clear();
        return ok;
    };
    for (const Polyline& l : lines) {
        if (l.points.size() < 3) continue;  // encloses nothing
        if (l.points.size() > kMaxOutlinePoints) return false;
        // A path past one outline's points is filled in batches of whole subpaths, laid one on
        // another: a hole whose outer edge falls in another batch is filled then, which beats
        // the plain way's time on such paths (a minute for tens of thousands of subpaths).
        if (points.size() + l.points.size() > kMaxOutlinePoints && !render()) return false;
        for (const Point& p : l.points) {
            const double x = clampReach(p.x - out.left, 0, out.width), y = clampReach(out.top + out.height - p.y, 0, out.height);
            points.push_back({FT_Pos(std::lround(x * 64)), FT_Pos(std::lround(y * 64))});
            tags.push_back(FT_CURVE_TAG_ON);
        }
        ends.push_back(short(points.size() - 1));
    }
    return render();
}

bool SmoothPaths::stroke(const pdf::PathPaint& pp, const PathPlacement& at, float minWidthPx, float maxWidthPx,
                         const RECT& within, long long maxPixels, GlyphCoverage& out) {
    if (!library_.get() || !stroker_.get()) return false;
    double width = double(pp.lineWidth) * at.scale;
    width = std::isfinite(width) ? std::clamp(width, double(minWidthPx), double(maxWidthPx)) : double(minWidthPx);
    std::vector<Polyline> lines;
    if (!flatten(pp.points, at, lines)) return false;
    // An uneven pen: the path is stroked in the space pen[] maps to display space, and the
    // outline mapped back. stretch is how far the pen reaches beyond a round one.
    const double n[4] = {pp.pen[0], pp.pen[1], pp.pen[2], pp.pen[3]};
    const double squares = n[0] * n[0] + n[1] * n[1] + n[2] * n[2] + n[3] * n[3], det = n[0] * n[3] - n[1] * n[2];
    const bool round = !std::isfinite(squares) || !std::isfinite(det) || std::fabs(det) < 1e-12 ||
                       (std::fabs(n[0] * n[0] + n[1] * n[1] - (n[2] * n[2] + n[3] * n[3])) < kRoundPenSlack * squares &&
                        std::fabs(n[0] * n[2] + n[1] * n[3]) < kRoundPenSlack * squares);
    double stretch = 1;
    if (!round) {
        stretch = std::sqrt((squares + std::sqrt(std::max(0.0, squares * squares - 4 * det * det))) / 2 / std::fabs(det));
        if (!(stretch <= kMaxPenStretch)) return false;
    }
    const double inv[4] = {n[3] / det, -n[1] / det, -n[2] / det, n[0] / det};
    // Miters reach miterLimit half-widths from the path, square caps sqrt(2).
    const double reach =
        width / 2 * std::max({1.5, pp.join == pdf::PathPaint::MiterJoin ? double(pp.miterLimit) : 1.0}) * stretch + 2;
    if (!coverageBox(lines, reach, within, maxPixels, out)) return false;
    if (out.width == 0) return true;
    // The stroker works from the box's top left corner, y down, in the pen's space; dashes are
    // measured there too.
    for (Polyline& l : lines)
        for (Point& p : l.points) {
            double x = clampReach(p.x - out.left, 0, out.width), y = clampReach(p.y - out.top, 0, out.height);
            if (!round) {
                const double px = x, py = y;
                x = inv[0] * px + inv[2] * py, y = inv[1] * px + inv[3] * py;
                if (!(std::fabs(x) < kMaxStrokerCoord && std::fabs(y) < kMaxStrokerCoord)) return false;
            }
            p = {x, y};
        }
    if (!pp.dash.empty()) {
        std::vector<double> pattern;
        // An odd pattern is one on/off cycle when said twice.
        const std::size_t count = pp.dash.size() % 2 ? pp.dash.size() * 2 : pp.dash.size();
        for (std::size_t i = 0; i < count; ++i) pattern.push_back(double(pp.dash[i % pp.dash.size()]) * at.scale);
        std::vector<Polyline> pieces;
        if (!dash(lines, pattern, double(pp.dashPhase) * at.scale, pieces)) return false;
        lines = std::move(pieces);
    }

    const FT_Stroker_LineCap cap = pp.cap == pdf::PathPaint::RoundCap    ? FT_STROKER_LINECAP_ROUND
                                   : pp.cap == pdf::PathPaint::SquareCap ? FT_STROKER_LINECAP_SQUARE
                                                                          : FT_STROKER_LINECAP_BUTT;
    const FT_Stroker_LineJoin join = pp.join == pdf::PathPaint::RoundJoin   ? FT_STROKER_LINEJOIN_ROUND
                                     : pp.join == pdf::PathPaint::BevelJoin ? FT_STROKER_LINEJOIN_BEVEL
                                                                             : FT_STROKER_LINEJOIN_MITER_VARIABLE;
    const double miter = std::isfinite(pp.miterLimit) ? std::clamp(double(pp.miterLimit), 1.0, 1e4) : 10.0;
    FT_Stroker s = stroker_.get();
    FT_Stroker_Set(s, FT_Fixed(std::lround(width / 2 * 64)), cap, join, FT_Fixed(std::lround(miter * 65536)));
    const auto toStroker = [](const Point& p) { return FT_Vector{FT_Pos(std::lround(p.x * 64)), FT_Pos(std::lround(p.y * 64))}; };
    std::vector<uint8_t> scratch;
    std::vector<FT_Vector> points;
    std::vector<char> tags;
    std::vector<short> ends;
    // Strokes the subpaths given since the last flush and lays their outline into `out`.
    bool pending = false;
    const auto flush = [&]() -> bool {
        if (!pending) return true;
        pending = false;
        FT_UInt np = 0, nc = 0;
        if (FT_Stroker_GetCounts(s, &np, &nc) != 0) return false;
        if (np == 0 || np > kMaxOutlinePoints || nc > kMaxOutlinePoints) return np == 0;
        points.assign(np, FT_Vector{0, 0});
        tags.assign(np, 0);
        ends.assign(nc, 0);
        FT_Outline outline = {};
        outline.points = points.data();
        outline.tags = tags.data();
        outline.contours = ends.data();
        FT_Stroker_Export(s, &outline);
        outline.flags = FT_OUTLINE_NONE;  // the stroker's borders fill by nonzero winding
        for (FT_Vector& v : points) {  // to the bitmap's space: back from the pen's, y up
            double x = v.x / 64.0, y = v.y / 64.0;
            if (!round) {
                const double qx = x, qy = y;
                x = n[0] * qx + n[2] * qy, y = n[1] * qx + n[3] * qy;
            }
            v = {FT_Pos(std::lround(x * 64)), FT_Pos(std::lround((out.height - y) * 64))};
        }
        const bool ok = renderInto(library_.get(), outline, out, scratch);
        FT_Stroker_Rewind(s);
        return ok;
    };
    std::size_t given = 0;  // points fed since the last flush
    for (const Polyline& l : lines) {
        // Zero-length steps dropped, and a closed subpath's repeated start.
        std::vector<FT_Vector> v;
        for (const Point& p : l.points) {
            const FT_Vector q = toStroker(p);
            if (!v.empty() && std::labs(q.x - v.back().x) + std::labs(q.y - v.back().y) < kSamePoint * 64) continue;
            v.push_back(q);
        }
        if (l.closed && v.size() > 2 && std::labs(v.front().x - v.back().x) + std::labs(v.front().y - v.back().y) < kSamePoint * 64)
            v.pop_back();
        if (v.size() < 2) continue;  // a point alone paints nothing here
        // The stroker's outline has about four points per point given, with caps and joins.
        if (given + v.size() > kMaxOutlinePoints / 6) {
            if (!flush()) return false;
            given = 0;
            if (v.size() > kMaxOutlinePoints / 6) return false;
        }
        const bool closed = l.closed && v.size() > 2;
        if (FT_Stroker_BeginSubPath(s, &v[0], !closed) != 0) return false;
        for (std::size_t i = 1; i < v.size(); ++i)
            if (FT_Stroker_LineTo(s, &v[i]) != 0) return false;
        if (FT_Stroker_EndSubPath(s) != 0) return false;
        given += v.size();
        pending = true;
    }
    return flush();
}

bool layCoverage(HDC dc, const GlyphCoverage& cover, uint32_t rgb) {
    if (cover.width == 0 || cover.height == 0) return true;
    BITMAPINFO bi = topDownDib(cover.width, cover.height, 32);
    uint32_t* bits = nullptr;
    GdiObject<HBITMAP> bitmap(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0));
    OwnedDc memory(CreateCompatibleDC(dc));
    if (!bitmap || !bits || !memory.get()) return false;
    // The colour with the coverage as its alpha, premultiplied as AlphaBlend takes it.
    const uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    for (std::size_t i = 0; i < cover.alpha.size(); ++i) {
        const uint32_t a = cover.alpha[i];
        bits[i] = a << 24 | (r * a + 127) / 255 << 16 | (g * a + 127) / 255 << 8 | (b * a + 127) / 255;
    }
    Selected sel(memory.get(), bitmap.get());
    const BLENDFUNCTION over = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    return AlphaBlend(dc, cover.left, cover.top, cover.width, cover.height, memory.get(), 0, 0, cover.width,
                      cover.height, over);
}

}  // namespace reader
