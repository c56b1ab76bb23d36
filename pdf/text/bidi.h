// Right-to-left text: lines are assembled in visual order (left to right on the page); Hebrew
// and Arabic must come out in logical order.
#pragma once
#include <cstdint>
#include <vector>

#include "model/glyph.h"

namespace pdf::text {

// Reorders a line's items (glyph indices and kSpaceItem, words.h) from visual to logical order,
// undoing the bidirectional display reordering: the line is right to left when its visual ends
// say so (the majority of strong letters decides when they disagree); numbers with their
// separators and terminators ("1,000.5", "50%", "$3") stay left to right and read with Latin
// text to their left; neutrals between two runs of one direction take it, others the line's;
// bracket pairs resolve together; combining marks move with the glyph they are drawn over.
// Glyphs read right to left get mirrored brackets. Lines
// without right-to-left letters or Arabic digits are left as they are.
void visualToLogical(std::vector<int32_t>& items, std::vector<Glyph>& glyphs);

}  // namespace pdf::text
