#include "text/cells.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "text/coverage.h"
#include "text/thresholds.h"

namespace pdf::text {
namespace {

// A row being built: its lowest line, where its cells start along it, and once a line has joined
// it, its cells (fragments top to bottom).
struct TableRow {
    const Row* last = nullptr;
    uint32_t column = 0;
    std::vector<float> starts;              // fragment starts of its first line, in order
    std::multiset<float> joinedStarts;      // fragment starts of the lines that joined it
    std::vector<float> cellStarts;          // cell starts of all its lines
    std::vector<std::vector<uint32_t>> cells;
    std::vector<size_t> lastCells;          // cell of each fragment of the lowest line
    Coverage above;                         // extents of its lines above the lowest
};

class Joiner {
public:
    explicit Joiner(const std::vector<Line>& lines) : lines_(lines) {}

    // Starts of a row's fragments, in order. With cellsOnly, only its first and those a table
    // cell's gap after the one before (closer fragments are one line split by justified spaces).
    std::vector<float> starts(const Row& row, bool cellsOnly) const {
        std::vector<float> out;
        for (size_t k = 0; k < row.lines.size(); ++k) {
            const Line& l = lines_[row.lines[k]];
            if (k == 0 || !cellsOnly || l.s0 - lines_[row.lines[k - 1]].s1 >= kTableCellGap * l.size)
                out.push_back(l.s0);
        }
        return out;
    }
    std::vector<float> cellStarts(const Row& row) const { return starts(row, true); }

    // For each fragment of cur, the fragment of the row's lowest line it lies under (or -1);
    // empty when cur does not continue the row. A cell only ends where a column of the table
    // starts: the row above or below has a cell starting there too (a wide justified space in
    // running text lines up with nothing). A cell that begins on cur (the rest of a row whose
    // first lines are set higher) lines up with one of the row above: a caption over a table
    // is not the first line of its first cell.
    std::vector<long> continuation(const TableRow& row, const Row& cur, const std::vector<float>& aboveStarts,
                                   const std::vector<float>& belowStarts, bool* hyphen = nullptr) const {
        const Row& prev = *row.last;
        const Line &p0 = lines_[prev.lines.front()], &c0 = lines_[cur.lines.front()];
        float size = std::max(p0.size, c0.size);
        float dt = c0.rowT - p0.rowT;
        if (dt < kTableWrapMinStep * size || dt > kBlockLineSpacing * size) return {};
        std::vector<float> curStarts = starts(cur, false);
        // A cell's text and its next cell need two starts besides the first of each line.
        if (row.starts.size() + row.joinedStarts.size() + curStarts.size() <= 2) return {};
        // The next cell to the right of x in the row or in cur.
        auto nextCell = [&](float x, float& at) {
            at = INFINITY;
            auto a = std::upper_bound(row.starts.begin(), row.starts.end(), x);
            if (a != row.starts.end()) at = *a;
            auto b = std::upper_bound(curStarts.begin(), curStarts.end(), x);
            if (b != curStarts.end()) at = std::min(at, *b);
            auto c = row.joinedStarts.upper_bound(x);
            if (c != row.joinedStarts.end()) at = std::min(at, *c);
            return at != INFINITY;
        };
        // A row's first start is its left edge, not a column.
        auto column = [&](const std::vector<float>& starts, float x, float em) {
            if (starts.size() < 2) return false;
            auto it = std::lower_bound(starts.begin() + 1, starts.end(), x - kTableColumnAlign * em);
            return it != starts.end() && *it <= x + kTableColumnAlign * em;
        };
        std::vector<long> under(cur.lines.size(), -1);
        bool any = false;
        size_t i = 0;
        for (size_t k = 0; k < cur.lines.size(); ++k) {
            const Line& b = lines_[cur.lines[k]];
            while (i < prev.lines.size() && lines_[prev.lines[i]].s1 <= b.s0) ++i;
            for (size_t j = i; j < prev.lines.size() && lines_[prev.lines[j]].s0 < b.s1; ++j) {
                const Line& a = lines_[prev.lines[j]];
                float em = std::max(a.size, b.size), bound = 0;
                if (!nextCell(std::max(a.s1, b.s1), bound)) return {};
                // Both lines stop a cell's gap before the next cell, in a cell wide enough for words.
                if (bound - std::max(a.s1, b.s1) < kLineSplitGap * em) return {};
                if (bound - std::min(a.s0, b.s0) < kTableWrapMinWidth * em) return {};
                // The word broke at a hyphen, or it would not have fitted: else a row of its own.
                float wouldEnd = a.s1 + kWordGap * em + (b.firstWordEnd - b.s0);
                if (!a.endsHyphen && wouldEnd <= bound - kLineSplitGap * em) return {};
                if (!column(aboveStarts, bound, em) && !column(belowStarts, bound, em)) return {};
                if (under[k] < 0) under[k] = static_cast<long>(j);
                if (hyphen && b.endsHyphen) *hyphen = true;
                any = true;
            }
            // Text under a cell that ended on an earlier line starts a new row.
            if (under[k] < 0 && overlaps(row.above, b.s0, b.s1)) return {};
            if (under[k] < 0 && !column(aboveStarts, b.s0, b.size)) return {};
        }
        if (!any) return {};
        return under;
    }

    void start(TableRow& row, const Row& r) const {
        row.last = &r;
        row.column = r.column;
        row.starts = starts(r, false);
        row.cellStarts = cellStarts(r);
        row.joinedStarts.clear();
        row.cells.clear();
        row.lastCells.clear();
        row.above.clear();
    }

    void join(TableRow& row, const Row& cur, const std::vector<long>& under) const {
        if (row.cells.empty()) {  // the first join: each fragment of the first line is a cell
            for (uint32_t li : row.last->lines) {
                row.lastCells.push_back(row.cells.size());
                row.cells.push_back({li});
            }
        }
        std::vector<size_t> cells(cur.lines.size());
        for (size_t k = 0; k < cur.lines.size(); ++k) {
            if (under[k] >= 0) {
                cells[k] = row.lastCells[static_cast<size_t>(under[k])];
            } else {
                cells[k] = row.cells.size();
                row.cells.emplace_back();
            }
            row.cells[cells[k]].push_back(cur.lines[k]);
        }
        for (float s : starts(cur, false)) row.joinedStarts.insert(s);
        for (float s : cellStarts(cur)) row.cellStarts.push_back(s);
        Coverage last;
        for (uint32_t li : row.last->lines) {
            const Line& l = lines_[li];
            last = unite(last, {{l.s0, l.s1}});
        }
        row.above = unite(row.above, last);
        row.last = &cur;
        row.lastCells.swap(cells);
    }

    // Where the row's cells start, on all its lines, in order.
    static std::vector<float> allCellStarts(const TableRow& row) {
        std::vector<float> out(row.cellStarts);
        std::sort(out.begin(), out.end());
        return out;
    }

    void finish(TableRow& row, std::vector<Row>& out) const {
        if (row.cells.empty()) {
            out.push_back(*row.last);
            return;
        }
        std::stable_sort(row.cells.begin(), row.cells.end(), [&](const auto& a, const auto& b) {
            return lines_[a.front()].s0 < lines_[b.front()].s0;
        });
        Row joined;
        joined.column = row.column;
        for (const auto& cell : row.cells)
            for (size_t k = 0; k < cell.size(); ++k) {
                joined.lines.push_back(cell[k]);
                joined.wraps.push_back(k > 0);
            }
        out.push_back(std::move(joined));
    }

    float baseline(const Row& r) const { return lines_[r.lines.front()].rowT; }

private:
    const std::vector<Line>& lines_;
};

}  // namespace

void joinWrappedCells(std::vector<Row>& rows, const std::vector<Line>& lines) {
    if (rows.size() < 2) return;
    Joiner joiner(lines);
    const std::vector<Row> in = std::move(rows);
    rows.clear();
    rows.reserve(in.size());
    // Cell starts of the row at this index if it is in the column (an index past the end names
    // none): where cells should line up.
    auto startsAt = [&](uint32_t column, size_t k) {
        return k < in.size() && in[k].column == column && !in[k].lines.empty() ? joiner.cellStarts(in[k])
                                                                               : std::vector<float>{};
    };
    TableRow row, alone;
    std::vector<float> aboveRow;  // cell starts of the row before `row`, in its column
    joiner.start(row, in.front());
    for (size_t r = 1; r < in.size(); ++r) {
        std::vector<long> under;
        bool hyphen = false;  // a line of a cell that ends in a hyphen
        if (in[r].column == row.column && !in[r].lines.empty() && !row.last->lines.empty())
            under = joiner.continuation(row, in[r], aboveRow, startsAt(row.column, r + 1), &hyphen);
        if (hyphen) under.clear();  // its cell goes on below: not the last line of a cell above
        if (!under.empty() && r + 1 < in.size() && in[r + 1].column == in[r].column && !in[r + 1].lines.empty()) {
            // A cell's first line set above the rest of its row (cells aligned to the middle or
            // the bottom) may continue the row above as well: it goes with the nearer row.
            joiner.start(alone, in[r]);
            float up = joiner.baseline(in[r]) - joiner.baseline(*row.last);
            float down = joiner.baseline(in[r + 1]) - joiner.baseline(in[r]);
            if (down < up &&
                !joiner.continuation(alone, in[r + 1], Joiner::allCellStarts(row), startsAt(row.column, r + 2)).empty())
                under.clear();
        }
        if (!under.empty()) {
            joiner.join(row, in[r], under);
            continue;
        }
        aboveRow = in[r].column == row.column ? Joiner::allCellStarts(row) : std::vector<float>{};
        joiner.finish(row, rows);
        joiner.start(row, in[r]);
    }
    joiner.finish(row, rows);
}

}  // namespace pdf::text
