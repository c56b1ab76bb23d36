// The part of the graphics state the interpreter tracks: what positions, sizes and colours
// glyphs and paths.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "content/colour_space.h"
#include "content/matrix.h"
#include "core/object.h"
#include "font/embedded_glyphs.h"
#include "font/font.h"
#include "model/blend_mode.h"

namespace pdf {
namespace content {

struct TextState {
    double charSpacing = 0;   // Tc
    double wordSpacing = 0;   // Tw
    double hScale = 1;        // Tz / 100
    double leading = 0;       // TL
    double fontSize = 0;      // Tf size
    double rise = 0;          // Ts
    int renderMode = 0;       // Tr
    std::shared_ptr<Font> font;
    uint16_t fontIndex = 0;   // into the page's font list
    // Drawing pass only: the font's embedded glyphs or their substitute (null: a Type 3 font),
    // valid while embeddedFor is font.
    std::shared_ptr<const EmbeddedGlyphs> embedded;
    const Font* embeddedFor = nullptr;
};

// A colour of a Pattern colour space (scn /P): the pattern, and for an uncoloured pattern the
// colour it is painted in. The plain fill/stroke colour then holds a colour that stands for it.
struct PatternColour {
    Object ref;      // as the resources name it (a reference, for the cycle guard)
    Object pattern;  // resolved dictionary or stream
    uint32_t underlying = 0;
};

struct GraphicsState {
    Matrix ctm;               // user space to display space
    double lineWidth = 1;
    // Stroke style in user space: dash lengths (empty = solid), where the pattern starts,
    // and cap, join and miter limit as the d, J, j and M operators set them.
    std::vector<double> dash;
    double dashPhase = 0;
    uint8_t lineCap = 0, lineJoin = 0;
    double miterLimit = 10;
    // Saves the drawing sink has been sent for clips in force in this state; a restore of
    // the graphics state sends restores down to the count of the state it returns to.
    uint32_t sinkSaves = 0;
    // Masked groups the drawing sink has been sent for soft masks set in this state; a restore
    // ends them down to the count of the state it returns to.
    uint32_t maskGroups = 0;
    ColourSpace fillSpace, strokeSpace;
    uint32_t fillColour = 0, strokeColour = 0;
    double fillAlpha = 1, strokeAlpha = 1;  // ExtGState /ca and /CA, 0 (clear) to 1 (opaque)
    BlendMode blend = BlendMode::Normal;     // ExtGState /BM
    std::shared_ptr<const PatternColour> fillPattern, strokePattern;  // null: plain colours
    TextState text;
};

}  // namespace content
}  // namespace pdf
