// A page's reading-order text with the box of each character, from the same text stages as
// pageText, which trace each character back to the glyph that drew it.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "api/document.h"
#include "api/document_impl.h"
#include "text/frame.h"
#include "text/page_text.h"

namespace pdf {
namespace {

// The box around the part of a cleaned glyph's advance from `from` to `to` (points along its
// line), from its ascent above the baseline to its descent below (half its size either side for
// a vertical glyph), as the clean stage measures a glyph's cell.
TextMap::Box partBox(const Glyph& g, const text::Frame& f, float from, float to) {
    const float ascent = std::isfinite(g.ascent) ? std::max(g.ascent, 0.0f) : 1.0f;
    const float descent = std::isfinite(g.descent) ? std::max(-g.descent, 0.0f) : 0.0f;
    const float up = g.vertical ? 0.5f * g.size : ascent * g.size;
    const float down = g.vertical ? 0.5f * g.size : descent * g.size;
    TextMap::Box box{INFINITY, INFINITY, -INFINITY, -INFINITY};
    // Corners: the origin moved t along the line (ux, uy) and s toward the next line (-uy, ux).
    for (float t : {from, to})
        for (float s : {-up, down}) {
            const float x = g.x + t * f.ux - s * f.uy, y = g.y + t * f.uy + s * f.ux;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    return box;
}

}  // namespace

TextMap Document::pageTextMap(int index) {
    TextMap map;
    text::TextTrace trace;
    const bool cached = index >= 0 && index < pageCount() && impl_->contents[index] != nullptr;
    map.text = text::assemble(pageContent(index), &trace);
    // As for the document's text: a view that maps page after page must not keep every page's
    // glyphs; the glyph numbers stay valid, the page is interpreted the same way again.
    if (!cached && index >= 0 && index < pageCount()) impl_->contents[index].reset();
    const size_t n = map.text.size();
    map.boxes.assign(n, TextMap::Box{});
    map.glyphs.assign(n, -1);
    // A glyph whose text is several characters (a ligature, an ActualText span) shares its
    // advance out evenly among the characters it gave, in order along its line.
    for (size_t i = 0; i < n;) {
        const int32_t k = i < trace.chars.size() ? trace.chars[i] : -1;
        size_t end = i + 1;
        if (k < 0) {
            i = end;
            continue;
        }
        while (end < n && trace.chars[end] == k) ++end;
        const Glyph& g = trace.glyphs[static_cast<size_t>(k)];
        const text::Frame f = text::frameOf(g);
        const float part = g.adv / static_cast<float>(end - i);
        for (size_t c = i; c < end; ++c) {
            const float from = part * static_cast<float>(c - i);
            map.boxes[c] = partBox(g, f, from, from + part);
            map.glyphs[c] = static_cast<int32_t>(trace.origins[static_cast<size_t>(k)]);
        }
        i = end;
    }
    return map;
}

}  // namespace pdf
