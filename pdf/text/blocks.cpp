#include "text/blocks.h"

#include <algorithm>

#include "text/thresholds.h"

namespace pdf::text {
namespace {

struct RowBox {
    int dirKey = 0;
    float s0 = 0, s1 = 0, t = 0, size = 0;
    float tEnd = 0;  // baseline of its lowest line: below t when a table cell wraps
};

// A drop element in a row is measured by the text beside it: its size and baseline would end
// the block at every row it spans.
RowBox boxOf(const Row& row, const std::vector<Line>& lines) {
    RowBox b;
    auto text = std::find_if(row.lines.begin(), row.lines.end(), [&](uint32_t i) { return !lines[i].drop; });
    const bool onlyDrop = text == row.lines.end();
    const Line& first = lines[onlyDrop ? row.lines.front() : *text];
    b.dirKey = first.dirKey;
    b.s0 = first.s0;
    b.s1 = first.s1;
    b.t = first.t;
    b.tEnd = b.t;
    for (size_t k = 0; k < row.lines.size(); ++k) {
        const Line& l = lines[row.lines[k]];
        if (l.drop && !onlyDrop) continue;
        b.s0 = std::min(b.s0, l.s0);
        b.s1 = std::max(b.s1, l.s1);
        b.size = std::max(b.size, l.size);
        if (k < row.wraps.size() && row.wraps[k]) b.tEnd = std::max(b.tEnd, l.t);
    }
    return b;
}

}  // namespace

std::vector<uint32_t> assignBlocks(const std::vector<Row>& rows, const std::vector<Line>& lines) {
    std::vector<uint32_t> ids(rows.size(), 0);
    uint32_t block = 0;
    RowBox prev;
    float spacing = 0;  // baseline step between the block's first two lines, 0 while it has one line
    for (size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].lines.empty()) {
            ids[r] = block;
            continue;
        }
        RowBox cur = boxOf(rows[r], lines);
        if (r > 0) {
            float big = std::max(prev.size, cur.size), small = std::min(prev.size, cur.size);
            float dt = cur.t - prev.tEnd;
            float limit = spacing > 0 ? spacing * kBlockSpacingGrowth : kBlockLineSpacing * big;
            bool same = rows[r].column == rows[r - 1].column && cur.dirKey == prev.dirKey && dt > 0 &&
                        dt <= limit && small >= kBlockSizeRatio * big && cur.s0 <= prev.s1 && prev.s0 <= cur.s1;
            if (!same) {
                ++block;
                spacing = 0;
            } else if (spacing == 0) {
                spacing = dt;
            }
        }
        ids[r] = block;
        prev = cur;
    }
    return ids;
}

}  // namespace pdf::text
