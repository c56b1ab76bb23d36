// A page's reading-order text with where each character sits on the page, so that a view can
// select and find text and copy exactly what the engine would give for that range.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pdf {

struct TextMap {
    // Where one character of text was drawn, in page display space (points from the top-left of
    // the shown page, y down). A character no glyph drew (a blank put between words, a line end)
    // has an empty box (right <= left) and glyph -1.
    struct Box {
        float left = 0, top = 0, right = 0, bottom = 0;
    };
    std::u32string text;            // exactly Document::pageText(index, TextLayout::Reading)
    std::vector<Box> boxes;         // one per character of text
    std::vector<int32_t> glyphs;    // one per character: index into pageContent(index).glyphs, or -1
};

}  // namespace pdf
