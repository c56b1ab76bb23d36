// The fonts the painter draws text with: outlines from the document's embedded programs, else
// from installed faces like the font, else system fonts standing in, made once per size and angle.
#pragma once
#include <windows.h>

#include <map>
#include <string>
#include <tuple>

#include "view/gdi.h"
#include "view/glyph_outlines.h"
#include "view/substitute_faces.h"

namespace reader {

enum class FontFamily { Sans, Serif, Mono, Chinese };

// Picks a family from the font resource's name and the text to draw: CJK text always goes to
// the Chinese face so that it is drawn as glyphs, not boxes.
FontFamily chooseFamily(const std::string& fontName, const std::wstring& text);
bool isBold(const std::string& fontName);
bool isItalic(const std::string& fontName);

class FontCache {
public:
    // heightPx: the em size in pixels; escapement in tenths of a degree, counter-clockwise.
    HFONT get(FontFamily family, bool bold, bool italic, int heightPx, int escapement);
    // The stand-ins only: outlines do not depend on the size drawn.
    void clear() { fonts_.clear(); }
    GlyphOutlines& outlines() { return outlines_; }
    // The outline `shape` is drawn with and the glyph matrix that places it (ems to display
    // space, as GlyphShape::m): its embedded program's glyph, else its substitute's in an
    // installed face. Null when neither can be had: draw a stand-in font then. The outline
    // lives until the next call.
    const GlyphOutline* outline(const pdf::GlyphShape& shape, const std::wstring& text, float m[6]);
    SubstituteFaces& substitutes() { return substitutes_; }

private:
    GlyphOutlines outlines_;
    SubstituteFaces substitutes_;
    using Key = std::tuple<int, bool, bool, int, int>;
    std::map<Key, GdiObject<HFONT>> fonts_;
};

}  // namespace reader
