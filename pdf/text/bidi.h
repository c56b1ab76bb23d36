// Right-to-left text: lines are assembled in visual order (left to right on the page); Hebrew
// and Arabic must come out in logical order.
#pragma once
#include <cstdint>
#include <vector>

#include "api/glyph.h"

namespace pdf::text {

// Reorders a line's items (glyph indices and kSpaceItem, words.h) from visual to logical order.
// A line with more right-to-left letters than left-to-right ones is read right to left: its runs
// are reversed, except that runs of left-to-right letters and numbers keep their inner order.
// In a left-to-right line only the right-to-left runs are reversed. Reversed glyphs get mirrored
// brackets. Lines without right-to-left letters are left as they are.
void visualToLogical(std::vector<int32_t>& items, std::vector<Glyph>& glyphs);

}  // namespace pdf::text
