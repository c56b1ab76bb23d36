#include "view/glyph_outlines.h"

#include <algorithm>
#include <cmath>

#include FT_CID_H
#include FT_OUTLINE_H

namespace reader {
namespace {

// Faces kept open at once: a page uses a handful of fonts, a document a few dozen; each face
// holds its parsed tables (up to a few megabytes for a large CJK font).
constexpr std::size_t kMaxFaces = 64;
// Outlines kept at once (a few hundred bytes each): several pages of CJK text.
constexpr std::size_t kMaxOutlines = 1u << 16;
// Points one outline takes at most: real glyphs have a few hundred; more is a hostile program.
constexpr std::size_t kMaxOutlinePoints = 1u << 16;

struct Decomposer {
    GlyphOutline& out;
    double scale;  // font units to ems
    double x = 0, y = 0;
    bool open = false;

    void add(pdf::PathPoint p) {
        if (out.points.size() < kMaxOutlinePoints) out.points.push_back(p);
    }
    float fx(FT_Pos v) const { return float(double(v) * scale); }
};

Decomposer& of(void* user) { return *static_cast<Decomposer*>(user); }

int moveTo(const FT_Vector* to, void* user) {
    Decomposer& d = of(user);
    if (d.open) d.add({pdf::PathPoint::Close, 0, 0});
    d.add({pdf::PathPoint::Move, d.fx(to->x), d.fx(to->y)});
    d.x = double(to->x), d.y = double(to->y);
    d.open = true;
    return 0;
}

int lineTo(const FT_Vector* to, void* user) {
    Decomposer& d = of(user);
    d.add({pdf::PathPoint::Line, d.fx(to->x), d.fx(to->y)});
    d.x = double(to->x), d.y = double(to->y);
    return 0;
}

int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    Decomposer& d = of(user);
    d.add({pdf::PathPoint::Curve, d.fx(to->x), d.fx(to->y), d.fx(c1->x), d.fx(c1->y), d.fx(c2->x), d.fx(c2->y)});
    d.x = double(to->x), d.y = double(to->y);
    return 0;
}

// A quadratic segment is the cubic whose controls lie two thirds of the way to its control.
int conicTo(const FT_Vector* c, const FT_Vector* to, void* user) {
    Decomposer& d = of(user);
    const double c1x = d.x + 2.0 / 3 * (double(c->x) - d.x), c1y = d.y + 2.0 / 3 * (double(c->y) - d.y);
    const double c2x = double(to->x) + 2.0 / 3 * (double(c->x) - double(to->x));
    const double c2y = double(to->y) + 2.0 / 3 * (double(c->y) - double(to->y));
    d.add({pdf::PathPoint::Curve, d.fx(to->x), d.fx(to->y), float(c1x * d.scale), float(c1y * d.scale),
           float(c2x * d.scale), float(c2y * d.scale)});
    d.x = double(to->x), d.y = double(to->y);
    return 0;
}

void bound(GlyphOutline& o) {
    bool first = true;
    const auto cover = [&](float x, float y) {
        if (first) { o.left = o.right = x; o.bottom = o.top = y; first = false; return; }
        o.left = std::min(o.left, x); o.right = std::max(o.right, x);
        o.bottom = std::min(o.bottom, y); o.top = std::max(o.top, y);
    };
    for (const pdf::PathPoint& p : o.points) {
        if (p.kind == pdf::PathPoint::Close) continue;
        cover(p.x, p.y);
        if (p.kind == pdf::PathPoint::Curve) { cover(p.c1x, p.c1y); cover(p.c2x, p.c2y); }
    }
}

}  // namespace

void GlyphOutlines::clear() {
    outlines_.clear();
    faces_.clear();
}

FT_Face GlyphOutlines::face(const std::shared_ptr<const pdf::FontProgram>& program) {
    auto it = faces_.find(program->id);
    if (it != faces_.end()) return it->second.face.get();
    if (faces_.size() >= kMaxFaces) clear();  // outlines of closed faces are keyed by program: go too
    Face f{program, FtFace()};
    FT_Face ft = nullptr;
    const std::string& bytes = *program->bytes;
    if (library_.get() &&
        FT_New_Memory_Face(library_.get(), reinterpret_cast<const FT_Byte*>(bytes.data()), FT_Long(bytes.size()), 0,
                           &ft) == 0)
        f.face = FtFace(ft);
    return faces_.emplace(program->id, std::move(f)).first->second.face.get();
}

bool GlyphOutlines::load(FT_Face face, const pdf::GlyphShape& shape, GlyphOutline& out) {
    FT_UInt index = shape.glyph;
    if (shape.byName) {
        const auto& names = shape.program->glyphNames;
        index = shape.glyph < names.size() && !names[shape.glyph].empty()
                    ? FT_Get_Name_Index(face, names[shape.glyph].c_str())
                    : 0;
    } else if (FT_IS_CID_KEYED(face)) {
        // FreeType takes a CID-keyed CFF's glyphs by CID.
        FT_UInt cid = 0;
        if (FT_Get_CID_From_Glyph_Index(face, index, &cid) != 0) return false;
        index = cid;
    }
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    const double unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 1000;
    Decomposer d{out, 1.0 / unitsPerEm};
    FT_Outline_Funcs funcs = {};
    funcs.move_to = moveTo;
    funcs.line_to = lineTo;
    funcs.conic_to = conicTo;
    funcs.cubic_to = cubicTo;
    if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &d) != 0) return false;
    if (d.open) d.add({pdf::PathPoint::Close, 0, 0});
    bound(out);
    return true;
}

const GlyphOutline* GlyphOutlines::get(const pdf::GlyphShape& shape) {
    if (!shape.program || !shape.program->bytes) return nullptr;
    const std::pair<uint64_t, uint32_t> key{shape.program->id, shape.glyph};
    auto it = outlines_.find(key);
    if (it != outlines_.end()) return it->second.get();
    FT_Face f = face(shape.program);
    std::unique_ptr<GlyphOutline> o;
    if (f) {
        o = std::make_unique<GlyphOutline>();
        if (!load(f, shape, *o)) o.reset();
    }
    if (outlines_.size() >= kMaxOutlines) outlines_.clear();
    return outlines_.emplace(key, std::move(o)).first->second.get();
}

}  // namespace reader
