/*
 * Turns glyphs of font programs into outlines measured in ems, and outlines into 8-bit coverage
 * bitmaps, both through FreeType. get answers from the outline cache, or else opens the program
 * with face and has load decompose the glyph; failures are cached too. find and style use the same
 * open faces to look up a character or the font's style. coverage needs only an outline and a
 * matrix, not a face. Outlines are keyed by program, so clear drops them together with the faces.
 */
#include "view/glyph_outlines.h"

#include <algorithm>
#include <cmath>

#include FT_ADVANCES_H
#include FT_CID_H
#include FT_OUTLINE_H

namespace reader {
namespace {

// Faces kept open at once: a page uses a handful of fonts, a document a few dozen; each face
// holds its parsed tables (up to a few megabytes for a large CJK font).
constexpr std::size_t kMaxFaces = 64;
// Outlines kept at once (a few hundred bytes each): several pages of CJK text.
constexpr std::size_t kMaxOutlines = 1u << 16;
// A simulated bold thickens strokes by this part of the em (FreeType's FT_GlyphSlot_Embolden).
constexpr double kEmboldenPerEm = 24;
// Points one outline takes at most: real glyphs have a few hundred; more is a hostile program.
constexpr std::size_t kMaxOutlinePoints = 1u << 16;

// State handed through FreeType's callbacks. x and y are the current point in font units, which
// conicTo needs as the start of its segment. FreeType does not report the end of a contour, so
// `open` remembers that one still needs its Close: moveTo adds it before the next contour, and
// load after the last.
struct Decomposer {
    GlyphOutline& out;
    double scale;  // font units to ems
    double x = 0, y = 0;
    bool open = false;

    void add(pdf::PathPoint p) {
        // Points past the limit are dropped while the callbacks go on returning 0, so the
        // decomposition itself does not fail.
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
    // For example, from (0,0) with control (300,600) to (600,0), the cubic's controls are
    // (200,400) and (400,400).
    Decomposer& d = of(user);
    const double c1x = d.x + 2.0 / 3 * (double(c->x) - d.x), c1y = d.y + 2.0 / 3 * (double(c->y) - d.y);
    const double c2x = double(to->x) + 2.0 / 3 * (double(c->x) - double(to->x));
    const double c2y = double(to->y) + 2.0 / 3 * (double(c->y) - double(to->y));
    d.add({pdf::PathPoint::Curve, d.fx(to->x), d.fx(to->y), float(c1x * d.scale), float(c1y * d.scale),
           float(c2x * d.scale), float(c2y * d.scale)});
    d.x = double(to->x), d.y = double(to->y);
    return 0;
}

// Control points are covered as well: a curve stays within the hull of its points, so the box
// surely holds it, though it may be larger than the ink. Close is skipped because its coordinates
// are just zeros and would stretch the box to the origin.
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
    // FT_New_Memory_Face reads from the caller's buffer without copying it, so the entry keeps the
    // program, and with it the bytes, next to the face.
    Face f{program, FtFace()};
    FT_Face ft = nullptr;
    const std::string& bytes = *program->bytes;
    if (library_.get() &&
        FT_New_Memory_Face(library_.get(), reinterpret_cast<const FT_Byte*>(bytes.data()), FT_Long(bytes.size()), 0,
                           &ft) == 0)
        f.face = FtFace(ft);
    // A program that could not be opened is stored with a null face, so later calls return null
    // without parsing it again.
    return faces_.emplace(program->id, std::move(f)).first->second.face.get();
}

// Tries the Unicode value, then the glyph name, then the code in a symbol charmap, going on while
// the index is 0, the missing glyph. `glyph` and `advance` are written only on success; the
// advance is in ems, so 1024 units of a 2048-unit em give 0.5.
bool GlyphOutlines::find(const std::shared_ptr<const pdf::FontProgram>& program, char32_t unicode,
                         const std::string& name, uint32_t code, uint32_t& glyph, float& advance) {
    if (!program || !program->bytes) return false;
    FT_Face f = face(program);
    if (!f) return false;
    FT_UInt index = 0;
    if (unicode && FT_Select_Charmap(f, FT_ENCODING_UNICODE) == 0) index = FT_Get_Char_Index(f, FT_ULong(unicode));
    if (!index && !name.empty() && name != ".notdef" && FT_HAS_GLYPH_NAMES(f))
        index = FT_Get_Name_Index(f, name.c_str());
    if (!index && code < 0x100 && FT_Select_Charmap(f, FT_ENCODING_MS_SYMBOL) == 0) {
        // Symbol fonts usually place their codes from 0xF000 up: code 0x41 is looked up as 0xF041
        // first, then as plain 0x41.
        index = FT_Get_Char_Index(f, 0xF000 + code);
        if (!index) index = FT_Get_Char_Index(f, code);
    }
    if (!index || index >= FT_UInt(f->num_glyphs)) return false;
    FT_Fixed units = 0;
    if (FT_Get_Advance(f, index, FT_LOAD_NO_SCALE, &units) != 0) return false;
    glyph = index;
    advance = float(double(units) / (f->units_per_EM > 0 ? f->units_per_EM : 1000));
    return true;
}

bool GlyphOutlines::style(const std::shared_ptr<const pdf::FontProgram>& program, bool& bold, bool& italic) {
    if (!program || !program->bytes) return false;
    FT_Face f = face(program);
    if (!f) return false;
    bold = (f->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    italic = (f->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    return true;
}

// shape.glyph is an index into the program's glyphNames when byName is set, otherwise a glyph
// index. A missing or empty name gives index 0, which loads the font's missing glyph instead of
// failing.
bool GlyphOutlines::load(FT_Face face, const pdf::GlyphShape& shape, bool embolden, GlyphOutline& out) {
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
    // Without scaling the coordinates stay in font units, so one cached outline serves all sizes.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    const double unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 1000;
    if (embolden) {
        // An em of 2048 units gives a strength of 85 units, one of 1000 units gives 41.
        const FT_Pos strength = FT_Pos(unitsPerEm / kEmboldenPerEm);
        FT_Outline_EmboldenXY(&face->glyph->outline, strength, strength);
    }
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

// `m` maps ems to device pixels with y down. True with an empty `out` means that nothing falls
// inside `within`; false means that no bitmap could be made: no library or points, unusable
// bounds, too many pixels or points, or a failed rendering.
bool GlyphOutlines::coverage(const GlyphOutline& o, const double* m, const RECT& within, long long maxPixels,
                             GlyphCoverage& out) {
    if (!library_.get() || o.points.empty()) return false;
    // The device box of the outline's bounds, cut to what may be painted.
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    // All four corners are mapped, since under a rotation or a flip any of them may become the
    // extreme one.
    for (float x : {o.left, o.right})
        for (float y : {o.bottom, o.top}) {
            const double dx = m[0] * x + m[2] * y + m[4], dy = m[1] * x + m[3] * y + m[5];
            x0 = std::min(x0, dx); x1 = std::max(x1, dx);
            y0 = std::min(y0, dy); y1 = std::max(y1, dy);
        }
    // NaN corners never replace the starting values, so the box stays inverted and is refused
    // here.
    if (!(x0 <= x1 && y0 <= y1)) return false;
    const double left = std::max(std::floor(x0), double(within.left)), top = std::max(std::floor(y0), double(within.top));
    const double right = std::min(std::ceil(x1), double(within.right));
    const double bottom = std::min(std::ceil(y1), double(within.bottom));
    out = GlyphCoverage();
    if (right <= left || bottom <= top) return true;  // nothing of it can be seen
    // Worked out in doubles, so a huge box cannot overflow, and tested before the sizes become
    // ints and memory is taken.
    if ((right - left) * (bottom - top) > double(maxPixels)) return false;
    out.left = int(left), out.top = int(top), out.width = int(right - left), out.height = int(bottom - top);

    // The outline in the bitmap's space: 26.6 fixed point, y up from the box's bottom edge.
    std::vector<FT_Vector> points;
    std::vector<char> tags;
    std::vector<short> ends;
    const auto add = [&](float x, float y, char tag) {
        // y is turned over because FreeType's runs upwards: with bottom at 40, a device y of 37.5
        // becomes 2.5, stored as 160 in 26.6. The clamp keeps the value times 64 within a 32-bit
        // FT_Pos.
        const double dx = m[0] * x + m[2] * y + m[4] - left, dy = bottom - (m[1] * x + m[3] * y + m[5]);
        points.push_back({FT_Pos(std::lround(std::clamp(dx, -1e6, 1e6) * 64)),
                          FT_Pos(std::lround(std::clamp(dy, -1e6, 1e6) * 64))});
        tags.push_back(tag);
    };
    const auto endContour = [&] {
        // Records the index of the contour's last point, but only if points were added since the
        // previous end. A Close followed by a Move calls this twice, and the second call must not
        // add an empty contour.
        if (!points.empty() && (ends.empty() || ends.back() + 1 < short(points.size())))
            ends.push_back(short(points.size() - 1));
    };
    // FT_Outline counts in shorts.
    constexpr std::size_t kMaxRasterPoints = 32000;
    for (const pdf::PathPoint& p : o.points) {
        // Three is the most that one step adds, for a curve, so the total stays within a short.
        if (points.size() + 3 > kMaxRasterPoints) return false;
        switch (p.kind) {
        case pdf::PathPoint::Move: endContour(); add(p.x, p.y, FT_CURVE_TAG_ON); break;
        case pdf::PathPoint::Line: add(p.x, p.y, FT_CURVE_TAG_ON); break;
        case pdf::PathPoint::Curve:
            add(p.c1x, p.c1y, FT_CURVE_TAG_CUBIC);
            add(p.c2x, p.c2y, FT_CURVE_TAG_CUBIC);
            add(p.x, p.y, FT_CURVE_TAG_ON);
            break;
        case pdf::PathPoint::Close: endContour(); break;
        }
    }
    endContour();
    FT_Outline outline = {};
    outline.n_points = short(points.size());
    outline.n_contours = short(ends.size());
    outline.points = points.data();
    outline.tags = tags.data();
    outline.contours = ends.data();
    outline.flags = FT_OUTLINE_NONE;  // nonzero winding, as glyphs are filled
    // One byte per pixel, starting at 0 for uncovered. The positive pitch puts the top row first,
    // which agrees with out.top.
    out.alpha.assign(std::size_t(out.width) * out.height, 0);
    FT_Bitmap bitmap = {};
    bitmap.rows = unsigned(out.height);
    bitmap.width = unsigned(out.width);
    bitmap.pitch = out.width;
    bitmap.buffer = out.alpha.data();
    bitmap.num_grays = 256;
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    return FT_Outline_Get_Bitmap(library_.get(), &outline, &bitmap) == 0;
}

const GlyphOutline* GlyphOutlines::get(const pdf::GlyphShape& shape, bool embolden) {
    if (!shape.program || !shape.program->bytes) return nullptr;
    // The matrix is not part of the key: the same glyph placed elsewhere shares the outline, and
    // the caller applies its own matrix.
    const std::tuple<uint64_t, uint32_t, bool> key{shape.program->id, shape.glyph, embolden};
    auto it = outlines_.find(key);
    if (it != outlines_.end()) return it->second.get();
    // face may call clear and empty outlines_, so `it` must not be used after this, and an outline
    // returned by an earlier call may be gone.
    FT_Face f = face(shape.program);
    std::unique_ptr<GlyphOutline> o;
    if (f) {
        o = std::make_unique<GlyphOutline>();
        if (!load(f, shape, embolden, *o)) o.reset();
    }
    if (outlines_.size() >= kMaxOutlines) outlines_.clear();
    // A glyph that failed to load is stored as null and not tried again until the cache is
    // emptied.
    return outlines_.emplace(key, std::move(o)).first->second.get();
}

}  // namespace reader
