// Before directions are made one: an invisible text layer (render mode 3) placed upright over a
// skewed scan takes the direction its lines climb in. OCR tools that box words without deskewing
// write each word upright where the scan shows it, so a line's words step up or down along it:
// a degree and a half over a 450 pt line moves its last word 12 pt, far beyond the baseline
// tolerance, and lines break apart. The skew is the median of the slopes of the layer's lines in
// content order (word after word ahead along the line, each line fitted by least squares through
// its words' origins); it is taken when enough lines agree on it (kSkew* in thresholds.h). A layer
// written column by column gives no such lines across a table's cells: then each word is
// measured against its nearest neighbour along the baseline instead.
#pragma once
#include <vector>

#include "model/glyph.h"

namespace pdf::text {

// One pass over the glyphs; pages without an upright invisible layer exit after one scan.
void followSkew(std::vector<Glyph>& glyphs);

}  // namespace pdf::text
