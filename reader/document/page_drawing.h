// A page's drawing as the engine reports it, kept so that repainting does not interpret the
// content again.
#pragma once
#include <string>
#include <vector>

#include "api/document.h"

namespace reader {

struct DrawnGlyph {
    pdf::Glyph glyph;
    std::wstring text;    // UTF-16 of glyph.text
    std::string font;     // the font resource's name, for choosing a similar system font
    pdf::GlyphShape shape;  // its outline in the embedded program, when there is one
};

struct PageDrawing {
    // Save, Restore, Clip and TextClip are the sink's clip events (see pdf/model/draw.h); a
    // Clip's index is into paths, like a Path's. BeginGroup's index is into groups, BeginMask's
    // into masks, Shading's into shadings.
    enum Kind : unsigned char { Glyph, Path, Image, Save, Restore, Clip, TextClip, BeginGroup, EndGroup, BeginMask,
                                EndMask, Shading };
    struct Item { Kind kind; unsigned index; };
    std::vector<Item> order;            // content order
    std::vector<DrawnGlyph> glyphs;
    std::vector<pdf::PathPaint> paths;  // painted paths and clip paths
    std::vector<pdf::ImagePaint> images;
    std::vector<pdf::GroupPaint> groups;
    std::vector<pdf::MaskPaint> masks;
    std::vector<pdf::ShadingPaint> shadings;  // each shares its evaluated shading with the engine's paint
    std::size_t bytes = 0;              // rough memory held, for the cache's budget
};

}  // namespace reader
