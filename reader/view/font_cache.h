// The fonts the painter draws text with: outlines from the document's embedded programs, and
// system fonts standing in for fonts without one, made once per size and angle.
#pragma once
#include <windows.h>

#include <map>
#include <string>
#include <tuple>

#include "view/gdi.h"
#include "view/glyph_outlines.h"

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

private:
    GlyphOutlines outlines_;
    using Key = std::tuple<int, bool, bool, int, int>;
    std::map<Key, GdiObject<HFONT>> fonts_;
};

}  // namespace reader
