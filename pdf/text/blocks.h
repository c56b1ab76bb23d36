// Fifth stage: blocks (paragraph-like groups) over rows in reading order. A row continues the
// block of the row before it when both are in the same column and direction, the baseline steps
// down by at most kBlockLineSpacing (the block's second line) or by at most kBlockSpacingGrowth
// times the step its first two lines set (later lines), their sizes are within kBlockSizeRatio
// and their extents along the line overlap. A row whose table cells wrap (cells.h) steps from its
// lowest line.
#pragma once
#include <cstdint>
#include <vector>

#include "text/lines.h"
#include "text/order.h"

namespace pdf::text {

// One block number per row, starting at 0 and growing by one at each new block.
std::vector<uint32_t> assignBlocks(const std::vector<Row>& rows, const std::vector<Line>& lines);

}  // namespace pdf::text
