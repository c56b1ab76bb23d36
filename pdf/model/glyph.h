// One shown glyph, as the content interpreter reports it to the text stages and to the view.
// Coordinates are in page display space: points, origin at the top-left of the crop box after
// the page's /Rotate, y growing downward.
#pragma once
#include <cstdint>
#include <string>

#include "blend_mode.h"

namespace pdf {

struct Glyph {
    std::u32string text;      // Unicode for this glyph: empty, one or several code points
    float x = 0, y = 0;       // origin on the baseline (with text rise removed: see rise)
    float adv = 0;            // advance along dir, in points (width of the glyph cell)
    float spacing = 0;        // the part of adv that is character and word spacing (Tc, Tw), in points
    float dirX = 1, dirY = 0; // unit vector of the baseline direction in display space
    float size = 0;           // font size in display space (length of the transformed em)
    float ascent = 0.8f;      // above the baseline, fraction of size
    float descent = -0.2f;    // below the baseline, fraction of size (negative)
    float rise = 0;           // text rise in points, already removed from y
    uint32_t seq = 0;         // order in the content stream(s)
    int32_t actualText = -1;  // index into PageContent::actualTexts, or -1
    uint16_t font = 0;        // index into PageContent::fonts (identity of the font resource)
    uint8_t renderMode = 0;   // Tr: 3 is invisible, 7 clip only
    bool vertical = false;    // writing mode 1
    bool explicitSpace = false; // the glyph's own code is a space (code 32 or maps to U+0020)
    uint8_t alpha = 255;      // constant opacity of its paint (/ca, or /CA when only stroked), 255 opaque
    BlendMode blend = BlendMode::Normal;
    uint32_t color = 0;       // fill colour, 0xRRGGBB
};

}  // namespace pdf
