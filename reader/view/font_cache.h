// System fonts standing in for the document's fonts, made once per size and angle.
#pragma once
#include <windows.h>

#include <map>
#include <string>
#include <tuple>

#include "view/gdi.h"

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
    void clear() { fonts_.clear(); }

private:
    using Key = std::tuple<int, bool, bool, int, int>;
    std::map<Key, GdiObject<HFONT>> fonts_;
};

}  // namespace reader
