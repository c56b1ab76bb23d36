// After the reading order: horizontal lines on a page of vertical Chinese columns read in their
// place. Directions are read one after the other in content order of their first glyph, so a
// title drawn after the columns, or a page number drawn with a title before them, lands on the
// wrong side. Where the page's text that flows down is mostly CJK (vertical writing, not a
// turned label), a horizontal row comes before all of it when its baseline lies above that
// text's box (its descenders may reach in) and it stands off to the side of the columns or was
// drawn before them (a line right over the columns drawn after them is as often their caption
// or labels as their heading), or when it stands beside the box on its right, where columns are
// read from; every other horizontal row comes after. Rows keep their order within each side.
#pragma once
#include <vector>

#include "model/glyph.h"
#include "text/lines.h"
#include "text/order.h"

namespace pdf::text {

void placeAroundColumns(std::vector<Row>& rows, const std::vector<Line>& lines, const std::vector<Glyph>& glyphs);

}  // namespace pdf::text
