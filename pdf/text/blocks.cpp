#include "text/blocks.h"

#include <algorithm>

#include "text/thresholds.h"

namespace pdf::text {
namespace {

struct RowBox {
    int dirKey = 0;
    float s0 = 0, s1 = 0, t = 0, size = 0;
};

RowBox boxOf(const Row& row, const std::vector<Line>& lines) {
    RowBox b;
    const Line& first = lines[row.lines.front()];
    b.dirKey = first.dirKey;
    b.s0 = first.s0;
    b.s1 = first.s1;
    b.t = first.t;
    for (uint32_t i : row.lines) {
        b.s0 = std::min(b.s0, lines[i].s0);
        b.s1 = std::max(b.s1, lines[i].s1);
        b.size = std::max(b.size, lines[i].size);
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
            float dt = cur.t - prev.t;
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
