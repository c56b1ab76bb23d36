// Between cleaning and lines: upright glyphs that stand in vertical columns. Some producers set
// vertical Chinese with a horizontal font, one glyph under the other in content order; vertical
// fonts have digits and short Latin set across the column (tate-chu-yoko) with a horizontal one.
// Either way those glyphs report a horizontal baseline and would be read as rows across the
// columns, or as lines apart from the column they stand in. A piece is an upright glyph, or an
// upright run of glyphs at most kStackPieceMaxWidth wide, or one glyph that flows down the page
// (vertical, or turned a quarter clockwise). Pieces in content order, each standing under the one
// before (kStackAlign, kStackGapMax, kStackOverlapMax; an upright run under a vertical glyph up to
// kStackFootGapMax: page numbers at the foot of a table of contents), make a column when there
// are at least kStackMinPieces of them and one holds a CJK character. The column's upright glyphs
// are then given its flow: vertical glyphs where the column has vertical ones, glyphs turned
// clockwise (baseline along the left edge of the em box) where it has none; each takes its share
// of the piece's height in its order across it. Everything else is left as it was.
#pragma once
#include <vector>

#include "model/glyph.h"

namespace pdf::text {

// One pass over the glyphs in content order; they keep their order and their number.
void stackUprightGlyphs(std::vector<Glyph>& glyphs);

}  // namespace pdf::text
