// The reading frame of a glyph: the direction its line runs ("along") and the direction the next
// line lies in ("across"), both in display space. Horizontal text has along = +x, across = +y;
// text rotated 90 degrees clockwise and vertical CJK columns run down with the next line to the
// left, so every later stage can treat them as plain left-to-right, top-to-bottom text.
#pragma once
#include "model/glyph.h"

namespace pdf::text {

struct Frame {
    float ux = 1, uy = 0;  // unit vector along the line
    int key = 0;           // direction group: glyphs of different groups never share a line

    float along(float x, float y) const { return x * ux + y * uy; }
    float across(float x, float y) const { return y * ux - x * uy; }
};

// Vertical glyphs (writing mode 1) flow down their column whichever way the interpreter
// reports their baseline vector.
Frame frameOf(const Glyph& g);

// The direction group of a horizontal glyph whose baseline runs along (dx, dy).
int directionKey(float dx, float dy);

}  // namespace pdf::text
