// Between cleaning and lines: nearly parallel directions become one. A scan's text layer is
// turned by the skew the OCR measured, often per line or per word: 0.9 and 1.1 degrees fall on two
// sides of a kDirectionStepDegrees step, and lines of different direction groups never form
// together nor read in turn. Directions whose angles chain with steps of at most
// kDirectionJoinDegrees, over at most kDirectionStepDegrees in all, take their median.
#pragma once
#include <vector>

#include "model/glyph.h"

namespace pdf::text {

// O(n log n) in the glyphs that are not upright; a page of upright text only is one scan.
void alignDirections(std::vector<Glyph>& glyphs);

}  // namespace pdf::text
