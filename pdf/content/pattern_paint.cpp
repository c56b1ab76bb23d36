// Shadings (sh) and pattern colours (ISO 32000-1 8.7): shading patterns become a ShadingPaint
// inside a clip of the painted path; tiling patterns replay their cell for each tile the path
// meets. Only the drawing pass does any of this: the text pass never paints.
#include <algorithm>
#include <cmath>

#include "content/interpreter.h"
#include "content/interpreter_frame.h"
#include "content/shading.h"

namespace pdf {
namespace content {
namespace {

// Shadings kept per page by object; a page that uses more starts the cache over.
constexpr std::size_t kMaxCachedShadings = 64;
// Cells, as a fraction of a step, that rounding may move an edge by: a fill that ends exactly
// on a cell's edge must not count the next cell.
constexpr double kTileSlack = 1e-9;

Matrix matrixOf(PdfFile& file, const Dict& d) {
    Object m = file.get(d, "Matrix");
    if (!m.isArray() || m.array().size() != 6) return Matrix();
    double v[6];
    for (int i = 0; i < 6; ++i) {
        Object n = file.resolve(m.array()[std::size_t(i)]);
        v[i] = n.isNumber() && std::isfinite(n.number()) ? n.number() : 0;
    }
    return Matrix{v[0], v[1], v[2], v[3], v[4], v[5]};
}

// The box of a path's points and control points, grown by `margin` on each side.
void pathBox(const std::vector<PathPoint>& points, double margin, double box[4]) {
    box[0] = box[1] = 1e300;
    box[2] = box[3] = -1e300;
    auto add = [&](double x, double y) {
        box[0] = std::min(box[0], x), box[2] = std::max(box[2], x);
        box[1] = std::min(box[1], y), box[3] = std::max(box[3], y);
    };
    for (const PathPoint& p : points) {
        add(p.x, p.y);
        if (p.kind == PathPoint::Curve) add(p.c1x, p.c1y), add(p.c2x, p.c2y);
    }
    box[0] -= margin, box[1] -= margin, box[2] += margin, box[3] += margin;
}

}  // namespace

std::shared_ptr<const ParsedShading> Interpreter::shadingOf(const Object& raw) {
    const bool cacheable = raw.isRef();
    if (cacheable) {
        for (const auto& s : shadings_)
            if (s.first == raw.ref()) return s.second;
    }
    std::shared_ptr<const ParsedShading> s =
        parseShading(file_, raw, resources(kColorSpace), [this](const std::string& m) { warn(m); });
    if (cacheable) {
        if (shadings_.size() >= kMaxCachedShadings) shadings_.clear();
        shadings_.emplace_back(raw.ref(), s);
    }
    return s;
}

ShadingPaint Interpreter::shadingPaint(std::shared_ptr<const ParsedShading> shading, const Matrix& m,
                                       bool background) const {
    ShadingPaint p;
    const double v[6] = {m.a, m.b, m.c, m.d, m.e, m.f};
    for (int i = 0; i < 6; ++i) p.m[i] = static_cast<float>(displayCoord(v[i]));
    double box[4];
    p.background = background;
    if (!background && shading->bounds(box)) {
        double out[4];
        mapBox(m, box, out);
        p.bounded = true;
        for (int i = 0; i < 4; ++i) p.box[i] = static_cast<float>(displayCoord(out[i]));
    }
    p.shading = std::move(shading);
    return p;
}

void Interpreter::paintShading() {
    if (!drawing_ || !shown() || !take(1) || !arg(0).isName()) return;
    const Dict* all = resources(kShading);
    const Object& raw = all ? all->get(arg(0).str()) : Object::null();
    if (raw.isNull()) {
        warn("shading /" + arg(0).str() + " not found");
        return;
    }
    if (std::shared_ptr<const ParsedShading> s = shadingOf(raw)) sink_.shading(shadingPaint(std::move(s), gs_.ctm, false));
}

void Interpreter::setPatternColour(bool stroke, const ColourSpace& cs) {
    const std::vector<Object>& ops = frame_->operands;
    uint32_t& colour = stroke ? gs_.strokeColour : gs_.fillColour;
    std::shared_ptr<const PatternColour>& slot = stroke ? gs_.strokePattern : gs_.fillPattern;
    slot.reset();
    colour = kStandInRgb;
    // The text pass paints nothing: it keeps the stand-in colour and reads no pattern.
    if (!drawing_ || ops.empty() || !ops.back().isName()) return;
    const Dict* all = resources(kPattern);
    auto pc = std::make_shared<PatternColour>();
    pc->ref = all ? all->get(ops.back().str()) : Object::null();
    pc->pattern = file_.resolve(pc->ref);
    if (!pc->pattern.isDict() && !pc->pattern.isStream()) {
        warn("pattern /" + ops.back().str() + " not found");
        return;
    }
    if (cs.under) {
        float c[32];
        int n = 0;
        for (std::size_t i = 0; i + 1 < ops.size() && n < 32; ++i)
            if (ops[i].isNumber()) c[n++] = static_cast<float>(ops[i].number());
        pc->underlying = toRgb(*cs.under, c, n);
    }
    const Dict& d = pc->pattern.dict();
    const int64_t type = file_.get(d, "PatternType").integer();
    if (type == 2) {
        std::shared_ptr<const ParsedShading> s = shadingOf(d.get("Shading"));
        if (!s) return;  // damaged: warned, painted in the stand-in colour
        colour = s->representative();
    } else if (type == 1) {
        if (file_.get(d, "PaintType").integer() == 2) colour = pc->underlying;
    } else {
        warn("unknown /PatternType");
        return;
    }
    slot = std::move(pc);
}

void Interpreter::paintWithPatterns(const PathPaint& paint) {
    // A pattern's content has paths of its own: the path being painted (and a clip waiting
    // for it) must survive it.
    std::vector<PathPoint> path = std::move(path_);
    path_.clear();
    const Point current = current_, start = subpathStart_;
    const PendingClip pending = pendingClip_;
    for (const bool stroke : {false, true}) {
        if (!(stroke ? paint.stroke : paint.fill)) continue;
        if (stroke ? gs_.strokePattern : gs_.fillPattern) {
            patternPaint(paint, stroke);
        } else {
            PathPaint plain = paint;
            plain.fill = !stroke;
            plain.stroke = stroke;
            sink_.path(plain);
        }
    }
    path_ = std::move(path);
    current_ = current, subpathStart_ = start;
    pendingClip_ = pending;
}

void Interpreter::patternPaint(const PathPaint& paint, bool stroke) {
    const std::shared_ptr<const PatternColour> pc = stroke ? gs_.strokePattern : gs_.fillPattern;
    PathPaint area = paint;
    area.fill = false;
    area.stroke = stroke;
    sink_.save();
    sink_.clip(area);
    const Dict& d = pc->pattern.dict();
    bool done = false;
    if (file_.get(d, "PatternType").integer() == 2) {
        if (std::shared_ptr<const ParsedShading> s = shadingOf(d.get("Shading"))) {
            sink_.shading(shadingPaint(std::move(s), matrixOf(file_, d) * frame_->base, true));
            done = true;
        }
    } else {
        done = replayTiles(*pc, area);
    }
    if (!done) {  // the stand-in colour over the path
        PathPaint flat = paint;
        flat.fill = !stroke;
        flat.stroke = stroke;
        sink_.path(flat);
    }
    sink_.restore();
}

bool Interpreter::replayTiles(const PatternColour& pc, const PathPaint& area) {
    const Object& pattern = pc.pattern;
    if (!pattern.isStream()) return false;
    const Dict& d = pattern.dict();
    double bbox[4] = {0, 0, 0, 0};
    Object b = file_.get(d, "BBox");
    for (int i = 0; b.isArray() && b.array().size() == 4 && i < 4; ++i) {
        Object v = file_.resolve(b.array()[std::size_t(i)]);
        bbox[i] = v.isNumber() && std::isfinite(v.number()) ? v.number() : 0;
    }
    if (bbox[0] > bbox[2]) std::swap(bbox[0], bbox[2]);
    if (bbox[1] > bbox[3]) std::swap(bbox[1], bbox[3]);
    const double xstep = file_.get(d, "XStep").number(), ystep = file_.get(d, "YStep").number();
    const Matrix toDisplay = matrixOf(file_, d) * frame_->base;
    Matrix toPattern;
    if (!std::isfinite(xstep) || !std::isfinite(ystep) || xstep == 0 || ystep == 0 || !(bbox[2] > bbox[0]) ||
        !(bbox[3] > bbox[1]) || !toDisplay.invert(toPattern)) {
        warn("tiling pattern without a usable cell: filled flat");
        return false;
    }
    // The tiles whose cell meets the painted area's box, in pattern space.
    double shown[4], box[4];
    pathBox(area.points, area.stroke ? area.lineWidth : 0, shown);
    mapBox(toPattern, shown, box);
    // Tile k covers [cellLo + k step, cellHi + k step]; it meets [lo, hi] for k strictly
    // between the two bounds below (a touching edge paints nothing).
    auto range = [](double lo, double hi, double cellLo, double cellHi, double step, double out[2]) {
        const double a = (lo - cellHi) / step, c = (hi - cellLo) / step;
        out[0] = std::floor(std::min(a, c) + kTileSlack) + 1;
        out[1] = std::ceil(std::max(a, c) - kTileSlack) - 1;
    };
    double is[2], js[2];
    range(box[0], box[2], bbox[0], bbox[2], xstep, is);
    range(box[1], box[3], bbox[1], bbox[3], ystep, js);
    const double tiles = std::max(0.0, is[1] - is[0] + 1) * std::max(0.0, js[1] - js[0] + 1);
    if (!std::isfinite(tiles) || tiles > double(limits_.maxTilesPerFill)) {
        warn("tiling pattern needs more than " + std::to_string(limits_.maxTilesPerFill) + " tiles: filled flat");
        return false;
    }
    if (frame_->depth + 1 > limits_.maxFormDepth) {
        warn("patterns nested too deeply");
        return false;
    }
    if (!enter(pc.ref)) {
        warn("pattern uses itself: skipped");
        return false;
    }
    const std::string content = file_.decode(pattern);
    Object res = file_.get(d, "Resources");
    if (!res.isDict()) res = frame_->resources;
    const bool uncoloured = file_.get(d, "PaintType").integer() == 2;
    const std::size_t floor = stack_.size();
    pushState();
    gs_.fillPattern.reset();
    gs_.strokePattern.reset();
    gs_.fillSpace = gs_.strokeSpace = ColourSpace::gray();
    gs_.fillColour = gs_.strokeColour = uncoloured ? pc.underlying : 0;
    if (uncoloured) ++colourLocked_;
    for (double j = js[0]; j <= js[1] && !stopped_; ++j) {
        for (double i = is[0]; i <= is[1] && !stopped_; ++i) {
            const std::size_t tileFloor = stack_.size();
            pushState();
            gs_.ctm = Matrix::translate(i * xstep, j * ystep) * toDisplay;
            pathPoint(PathPoint::Move, bbox[0], bbox[1]);
            pathPoint(PathPoint::Line, bbox[2], bbox[1]);
            pathPoint(PathPoint::Line, bbox[2], bbox[3]);
            pathPoint(PathPoint::Line, bbox[0], bbox[3]);
            pathPoint(PathPoint::Close, 0, 0);
            clip(std::move(path_), false);
            path_.clear();
            MemorySource source(content);
            runStream(source, res, frame_->depth + 1);
            restore(tileFloor);
        }
    }
    if (uncoloured) --colourLocked_;
    restore(floor);
    leave(pc.ref);
    return true;
}

}  // namespace content
}  // namespace pdf
