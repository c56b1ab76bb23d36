// After the reading order: horizontal lines on a page of vertical Chinese columns read in their
// place. Directions are read one after the other in content order of their first glyph, so a
// title drawn after the columns, or a page number drawn before them, lands on the wrong side.
// Where the page's text that flows down is mostly CJK (vertical writing, not a turned label), a
// horizontal row whose baseline lies above the box of that text (its descenders may reach in), or
// that stands beside it on its right where columns are read from, comes before all of it; every
// other horizontal row comes after. Rows keep their order within each side.
#pragma once
#include <vector>

#include "model/glyph.h"
#include "text/lines.h"
#include "text/order.h"

namespace pdf::text {

void placeAroundColumns(std::vector<Row>& rows, const std::vector<Line>& lines, const std::vector<Glyph>& glyphs);

}  // namespace pdf::text
