// Table rows whose cells wrap onto more lines. A line continues the row above it when every
// fragment of it that lies under a fragment of that row is a wrapped cell: its first word would
// not have fitted after the cell's text before the next cell to the right (within kLineSplitGap,
// the gap that keeps cells apart), and the line steps down by at most kBlockLineSpacing. Such a
// row is read cell by cell, each cell's lines in turn: "Filing" / "cabinet" stays one cell.
// The next cell must start where a cell of the row above or below starts (kTableColumnAlign),
// both lines stop a cell's gap short of it, the cell is kTableWrapMinWidth wide and the line
// steps down at least kTableWrapMinStep. A line ending in a hyphen goes on below; a line that
// could start the cell below instead goes with the nearer row. A cell in the last column has no
// next cell to measure against, and lines of running text split only by justified spaces
// (closer than kTableCellGap) have no cells: neither ever joins.
#pragma once
#include <vector>

#include "text/lines.h"
#include "text/order.h"

namespace pdf::text {

// rows are in reading order, each with its fragments in order along it. A row that continues
// the one before it in the same column is joined into it. O(n log n) in the fragments.
void joinWrappedCells(std::vector<Row>& rows, const std::vector<Line>& lines);

}  // namespace pdf::text
