// Annotations over the page: each visible annotation's normal appearance stream is run as a
// form whose box, after the form's own matrix, is fitted onto the annotation's rectangle.
// FreeText comments without any appearance are laid out from their text (free_text.cpp), and
// text notes without one are shown as an icon.
#include <algorithm>
#include <cmath>
#include <set>

#include "content/interpreter.h"
#include "content/interpreter_frame.h"

namespace pdf {
namespace content {
namespace {

// Annotation flags (/F) under which a viewer does not show the annotation.
constexpr int64_t kFlagHidden = 1 << 1;
constexpr int64_t kFlagNoView = 1 << 5;
// Entries of one page's /Annots that are looked at. Link-heavy index pages reach a few
// thousand; far more is damage or an attack, and each entry costs a lookup.
constexpr std::size_t kMaxAnnotations = 1u << 16;
// A box side shorter than this (user space units) has no area to place an appearance in.
constexpr double kMinBoxSide = 1e-6;
// The icon a text note without an appearance is shown as: points wide and tall, its top left
// corner at the rectangle's (the rectangle often has no size), drawn the same at any zoom of
// the page, as viewers show such notes.
constexpr double kNoteIconWidth = 20, kNoteIconHeight = 22;
// The icon's greys: a light sheet, a darker frame and darker lines of writing on it.
constexpr double kNoteSheetGray = 0.85, kNoteInkGray = 0.45;

struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double width() const { return x1 - x0; }
    double height() const { return y1 - y0; }
};

// A rectangle array in any corner order; false when damaged.
bool readBox(PdfFile& file, const Object& raw, Box& box) {
    Object a = file.resolve(raw);
    if (!a.isArray() || a.array().size() != 4) return false;
    double v[4];
    for (int i = 0; i < 4; ++i) {
        Object n = file.resolve(a.array()[static_cast<std::size_t>(i)]);
        if (!n.isNumber() || !std::isfinite(n.number())) return false;
        v[i] = n.number();
    }
    box = Box{std::min(v[0], v[2]), std::min(v[1], v[3]), std::max(v[0], v[2]), std::max(v[1], v[3])};
    return true;
}

uint32_t grayRgb(double g) {
    const uint32_t v = static_cast<uint32_t>(std::lround(std::clamp(g, 0.0, 1.0) * 255));
    return v << 16 | v << 8 | v;
}

// The form's /Matrix, identity when absent or damaged (as runForm reads it).
Matrix formMatrix(PdfFile& file, const Dict& form) {
    Object m = file.get(form, "Matrix");
    if (!m.isArray() || m.array().size() != 6) return Matrix();
    double v[6];
    for (int i = 0; i < 6; ++i) {
        Object n = file.resolve(m.array()[static_cast<std::size_t>(i)]);
        v[i] = n.isNumber() && std::isfinite(n.number()) ? n.number() : 0;
    }
    return Matrix{v[0], v[1], v[2], v[3], v[4], v[5]};
}

// The bounding box of `b`'s four corners after `m`.
Box transformed(const Box& b, const Matrix& m) {
    const Point corners[4] = {m.apply(b.x0, b.y0), m.apply(b.x1, b.y0), m.apply(b.x0, b.y1), m.apply(b.x1, b.y1)};
    Box out{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Point& p : corners) {
        out.x0 = std::min(out.x0, p.x);
        out.y0 = std::min(out.y0, p.y);
        out.x1 = std::max(out.x1, p.x);
        out.y1 = std::max(out.y1, p.y);
    }
    return out;
}

}  // namespace

void Interpreter::runAnnotations(const Object& annots, const Matrix& toDisplay) {
    Object list = file_.resolve(annots);
    if (!list.isArray()) return;
    std::set<Ref> seen;  // an annotation listed twice is shown once
    std::size_t count = 0;
    for (const Object& entry : list.array()) {
        if (stopped_) break;
        if (++count > kMaxAnnotations) {
            warn("more than " + std::to_string(kMaxAnnotations) + " annotations: the rest skipped");
            break;
        }
        if (entry.isRef() && !seen.insert(entry.ref()).second) continue;
        runAppearance(entry, toDisplay);
    }
}

void Interpreter::runAppearance(const Object& annotation, const Matrix& toDisplay) {
    Object annot = file_.resolve(annotation);
    if (!annot.isDict()) return;
    const Dict& a = annot.dict();
    Object flags = file_.get(a, "F");
    if (flags.isNumber() && (flags.integer() & (kFlagHidden | kFlagNoView))) return;
    if (drawing_ && ocHidden(a)) return;  // in a layer that is off: not drawn, its text still read
    // A popup shows its parent's text in a window of the viewer, not on the page.
    const Object subtype = file_.get(a, "Subtype");
    if (subtype.isName("Popup")) return;
    Box rect, bbox;
    if (!readBox(file_, a.get("Rect"), rect)) return;
    Object ap = file_.get(a, "AP");
    Object normalRef = ap.isDict() ? ap.dict().get("N") : Object::null();
    Object normal = file_.resolve(normalRef);
    if (normal.isNull() && subtype.isName("Text")) {
        drawNoteIcon(rect.x0, rect.y1, toDisplay);
        return;
    }
    if (rect.width() < kMinBoxSide || rect.height() < kMinBoxSide) return;
    if (normal.isNull() && subtype.isName("FreeText")) {
        // A comment without any appearance: shown from its text, as viewers generate one.
        runFreeTextContents(a, rect.x0, rect.y0, rect.x1, rect.y1, toDisplay);
        return;
    }
    if (normal.isDict()) {  // one appearance per state: /AS picks it, none is drawn without it
        Object state = file_.get(a, "AS");
        if (!state.isName()) return;
        normalRef = normal.dict().get(state.str());
        normal = file_.resolve(normalRef);
    }
    if (!normal.isStream()) return;

    if (!readBox(file_, normal.dict().get("BBox"), bbox)) {
        warn("annotation appearance without /BBox: skipped");
        return;
    }
    // The form's box after its matrix is scaled and moved onto the rectangle; runForm then
    // applies the matrix itself, so the whole transform is Matrix x fit.
    const Box placed = transformed(bbox, formMatrix(file_, normal.dict()));
    if (placed.width() < kMinBoxSide || placed.height() < kMinBoxSide) return;
    const double sx = rect.width() / placed.width(), sy = rect.height() / placed.height();
    const Matrix fit{sx, 0, 0, sy, rect.x0 - placed.x0 * sx, rect.y0 - placed.y0 * sy};

    gs_ = GraphicsState();
    gs_.ctm = fit * toDisplay;
    tm_ = tlm_ = Matrix();
    Frame page;  // stands for the page: depth 0, and no resources for the form to inherit
    Frame* outer = frame_;
    frame_ = &page;
    runForm(normalRef, normal);
    frame_ = outer;
}

void Interpreter::drawNoteIcon(double left, double top, const Matrix& toDisplay) {
    gs_ = GraphicsState();
    gs_.ctm = Matrix::translate(left, top - kNoteIconHeight) * toDisplay;
    const uint32_t sheet = grayRgb(kNoteSheetGray), ink = grayRgb(kNoteInkGray);
    gs_.fillColour = sheet;
    gs_.strokeColour = ink;
    gs_.lineWidth = 1;
    // The sheet, framed.
    pathPoint(PathPoint::Move, 1.5, 0.5);
    pathPoint(PathPoint::Line, kNoteIconWidth - 1.5, 0.5);
    pathPoint(PathPoint::Line, kNoteIconWidth - 1.5, kNoteIconHeight - 0.5);
    pathPoint(PathPoint::Line, 1.5, kNoteIconHeight - 0.5);
    paintPath(true, true, false, true);
    // Four lines of writing.
    for (int i = 0; i < 4; ++i) {
        const double y = kNoteIconHeight - 5.5 - 4 * i;
        pathPoint(PathPoint::Move, 4.5, y);
        pathPoint(PathPoint::Line, kNoteIconWidth - (i == 3 ? 8.5 : 4.5), y);
        paintPath(false, true, false, false);
    }
}

}  // namespace content
}  // namespace pdf
