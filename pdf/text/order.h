// Fourth stage: reading order. Line fragments of one direction are cut recursively into columns
// (an empty band along the page at least kColumnGapMin wide, splitting it into parts at least
// kColumnMinWidth wide) and horizontal zones (empty bands across the page; consecutive bands that
// share a column cut stay together, so a header across two columns comes first and the columns
// are read one after the other). What cannot be cut is read row by row, fragments of one row
// joined left to right: table rows and list numbers stay with their text. A table wide enough
// to be cut is found by its rows, which run across the cut row after row while no side reads as
// running text (kTableMinRows, kTableTextFill; a side narrower than kColumnMinWidth never does):
// its rows are read across, what lies above and below it is cut anew. A run too small to tell by
// its shape is a table when the content draws it row by row with its cells lined up
// (kTableDrawnMinRows). A chart's labels, whose gaps allow cuts though no part between them is
// a column of text, are read row by row (kColumnTextSpan). Last, lines that continue wrapped
// cells join their row (cells.h).
// Coordinates are those of the frame (frame.h), so rotated text and vertical CJK columns (read
// right to left) are ordered like horizontal text. Directions are taken in content order of
// their first glyph.
#pragma once
#include <cstdint>
#include <vector>

#include "text/lines.h"

namespace pdf::text {

struct Row {
    std::vector<uint32_t> lines;  // fragments (indices into the lines) in order along the row
    uint32_t column = 0;          // rows of different columns never share a block
    std::vector<bool> wraps;      // per fragment, when a table cell wraps (cells.h): it continues
                                  // the fragment before it on the next line; empty when none does
};

std::vector<Row> readingOrder(const std::vector<Line>& lines);

}  // namespace pdf::text
