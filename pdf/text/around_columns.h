// After the reading order: horizontal lines on a page of vertical Chinese columns read in their
// place. Directions are read one after the other in content order of their first glyph, so a
// title drawn after the columns, or a page number drawn with a title before them, lands on the
// wrong side. This applies where the page's text that flows down is mostly CJK (vertical writing,
// not a turned label).
// - A page mostly vertical: its columns fall into sections (rows of one reading-order column:
//   tiers and blocks of the page, at most kAroundMaxSections). A horizontal row is read just
//   before the first section, in reading order, whose top lies under its baseline (its descenders
//   may reach in) - a heading between two tiers goes with the lower one - unless it stands right
//   over that section and was drawn after it (as often its caption or labels as its heading: such
//   a row, and every row under all sections or left of them, comes after everything). A row
//   beside the columns on their right, where they are read from, comes first.
// - A page mostly horizontal (a form whose labels are stacked down their cells): each vertical
//   piece is read just before the first horizontal row whose baseline lies under its top.
// Rows keep their order within each place.
#pragma once
#include <vector>

#include "model/glyph.h"
#include "text/lines.h"
#include "text/order.h"

namespace pdf::text {

void placeAroundColumns(std::vector<Row>& rows, const std::vector<Line>& lines, const std::vector<Glyph>& glyphs);

}  // namespace pdf::text
