// What the engine knows of one page once it is interpreted for text: its size and its glyphs.
// Shared by the content interpreter, the text stages and the front door (api/document.h).
#pragma once
#include <string>
#include <vector>

#include "glyph.h"

namespace pdf {

struct PageInfo {
    float width = 0, height = 0;  // display size in points (crop box, after rotation)
    int rotate = 0;               // 0, 90, 180 or 270
};

// Everything the text stages need from one page.
struct PageContent {
    PageInfo info;
    std::vector<Glyph> glyphs;
    std::vector<std::u32string> actualTexts;  // replacement texts referenced by Glyph::actualText
    std::vector<std::string> fonts;           // names of the fonts referenced by Glyph::font
};

}  // namespace pdf
