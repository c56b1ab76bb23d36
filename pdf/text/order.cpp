#include "text/order.h"

#include <algorithm>
#include <limits>
#include <map>

#include "text/cells.h"
#include "text/coverage.h"
#include "text/thresholds.h"

namespace pdf::text {
namespace {

// Positions of the column cuts a coverage allows (empty when it is one column).
std::vector<float> columnCuts(const Coverage& cov, float ref) {
    std::vector<float> cuts;
    if (cov.size() < 2) return cuts;
    const float minGap = kColumnGapMin * ref, minWidth = kColumnMinWidth * ref;
    float pieceStart = cov.front().first;
    for (size_t k = 1; k < cov.size(); ++k) {
        if (cov[k].first - cov[k - 1].second < minGap) continue;
        if (cov[k - 1].second - pieceStart < minWidth) continue;  // too narrow: read with its row
        cuts.push_back((cov[k - 1].second + cov[k].first) / 2);
        pieceStart = cov[k].first;
    }
    if (!cuts.empty() && cov.back().second - pieceStart < minWidth) cuts.pop_back();
    return cuts;
}

class Orderer {
public:
    Orderer(const std::vector<Line>& lines, std::vector<Row>& out) : lines_(lines), out_(out) {}

    void group(std::vector<uint32_t> idx) {
        std::vector<float> sizes;
        sizes.reserve(idx.size());
        for (uint32_t i : idx) sizes.push_back(lines_[i].size);
        auto mid = sizes.begin() + sizes.size() / 2;
        std::nth_element(sizes.begin(), mid, sizes.end());
        ref_ = std::max(*mid, 1e-3f);
        region(idx, nextColumn_++, 0);
    }

private:
    Coverage coverage(std::vector<uint32_t>& idx) const {
        std::sort(idx.begin(), idx.end(), [&](uint32_t a, uint32_t b) { return lines_[a].s0 < lines_[b].s0; });
        Coverage cov;
        for (uint32_t i : idx) {
            const Line& l = lines_[i];
            if (!cov.empty() && l.s0 <= cov.back().second)
                cov.back().second = std::max(cov.back().second, l.s1);
            else
                cov.push_back({l.s0, l.s1});
        }
        return cov;
    }

    void region(std::vector<uint32_t>& idx, uint32_t column, int depth) {
        if (idx.empty()) return;
        if (idx.size() == 1 || depth >= kMaxCutDepth) return leaf(idx, column);

        bool severalRows = false;
        for (uint32_t i : idx) severalRows = severalRows || lines_[i].row != lines_[idx[0]].row;
        std::vector<float> cuts;
        Coverage along;
        if (severalRows) {
            along = coverage(idx);
            cuts = columnCuts(along, ref_);
        }
        if (!cuts.empty()) {
            float t0 = 0, t1 = 0;
            if (tableRun(idx, cuts, t0, t1)) {
                // The table's rows are read across; what lies above and below is laid out anew.
                std::vector<uint32_t> above, table, below;
                for (uint32_t i : idx)
                    (lines_[i].rowT < t0 ? above : lines_[i].rowT > t1 ? below : table).push_back(i);
                region(above, column, depth + 1);
                leaf(table, column);
                region(below, column, depth + 1);
                return;
            }
            if (chartLabels(idx, along, cuts)) cuts.clear();  // read in rows, as what has no cut
        }
        if (!cuts.empty()) {
            std::vector<std::vector<uint32_t>> cols(cuts.size() + 1);
            for (uint32_t i : idx) {  // idx is sorted along: columns fill in order
                float mid = (lines_[i].s0 + lines_[i].s1) / 2;
                cols[std::upper_bound(cuts.begin(), cuts.end(), mid) - cuts.begin()].push_back(i);
            }
            std::vector<uint32_t> above, below;
            offColumns(cols, above, below);
            region(above, column, depth + 1);
            for (auto& c : cols) region(c, nextColumn_++, depth + 1);
            region(below, column, depth + 1);
            return;
        }

        // Bands: runs of fragments whose core extents overlap across the line.
        std::sort(idx.begin(), idx.end(), [&](uint32_t a, uint32_t b) {
            if (lines_[a].top != lines_[b].top) return lines_[a].top < lines_[b].top;
            return a < b;
        });
        std::vector<size_t> bandStart{0};
        float bottom = lines_[idx[0]].bottom;
        for (size_t k = 1; k < idx.size(); ++k) {
            if (lines_[idx[k]].top > bottom) bandStart.push_back(k);
            bottom = std::max(bottom, lines_[idx[k]].bottom);
        }
        if (bandStart.size() == 1) return leaf(idx, column);
        bandStart.push_back(idx.size());

        // Zones: consecutive bands stay together while their union still splits into columns.
        // A column's first rows may be too narrow to show the cut (a short heading beside the
        // other column's first line): look a few bands ahead before closing the zone.
        const size_t bands = bandStart.size() - 1;
        std::vector<Coverage> cov(bands);
        std::vector<uint32_t> band;
        for (size_t b = 0; b < bands; ++b) {
            band.assign(idx.begin() + bandStart[b], idx.begin() + bandStart[b + 1]);
            cov[b] = coverage(band);
        }
        auto splits = [&](const Coverage& c) {
            return c.size() <= static_cast<size_t>(kMaxZoneIntervals) && !columnCuts(c, ref_).empty();
        };
        std::vector<std::vector<uint32_t>> zones;
        std::vector<uint32_t> zone;
        Coverage zoneCov;
        auto take = [&](size_t b) {
            zone.insert(zone.end(), idx.begin() + bandStart[b], idx.begin() + bandStart[b + 1]);
        };
        for (size_t b = 0; b < bands; ++b) {
            if (!zone.empty()) {
                Coverage ahead = unite(zoneCov, cov[b]);
                size_t last = b;
                bool joined = splits(ahead);
                for (size_t k = b + 1; !joined && k < bands && k <= b + kZoneLookahead; ++k) {
                    ahead = unite(ahead, cov[k]);
                    if (ahead.size() > static_cast<size_t>(kMaxZoneIntervals)) break;
                    joined = splits(ahead);
                    last = k;
                }
                if (joined) {
                    for (size_t k = b; k <= last; ++k) take(k);
                    zoneCov.swap(ahead);
                    b = last;
                    continue;
                }
                zones.push_back(std::move(zone));
                zone.clear();
            }
            take(b);
            zoneCov = cov[b];
        }
        zones.push_back(std::move(zone));
        if (zones.size() == 1) return leaf(zones[0], column);
        for (auto& z : zones) region(z, column, depth + 1);
    }

    // Lines of a column that stand clear above every other column (kOffColumnGap: a right-aligned
    // page header over a left-aligned title), or below every other column and drawn after all of
    // them (a short closing line under a two-column section), are not beside the other columns:
    // they move from cols to above or below, to be read before or after the columns. The content
    // order guards the longer first column of an unbalanced pair, drawn before the second, and a
    // line drawn right after the one close over it continues that text. Footnotes under the first
    // column move below whatever their order (kFootnoteSizeRatio, kFootnoteGap). A visual line
    // moves whole or not at all (a table's header row: cells beside the cut stay with it). A line
    // moved off may uncover the next (a closing line over a right-aligned footer): the test
    // repeats up to kMaxOffColumnPasses times. Nothing moves unless the order changes: the first
    // column's top and the last's foot are read there anyway, and moving them alone would only
    // part them from their column's blocks.
    void offColumns(std::vector<std::vector<uint32_t>>& cols, std::vector<uint32_t>& above,
                    std::vector<uint32_t>& below) const {
        struct Extent {
            float top = 0, bottom = 0;
            uint32_t lastSeq = 0;
            bool any = false;
            void add(const Line& l) {
                top = any ? std::min(top, l.top) : l.top;
                bottom = any ? std::max(bottom, l.bottom) : l.bottom;
                lastSeq = any ? std::max(lastSeq, l.firstSeq) : l.firstSeq;
                any = true;
            }
            void add(const Extent& e) {
                if (!e.any) return;
                top = any ? std::min(top, e.top) : e.top;
                bottom = any ? std::max(bottom, e.bottom) : e.bottom;
                lastSeq = any ? std::max(lastSeq, e.lastSeq) : e.lastSeq;
                any = true;
            }
        };
        enum Place : uint8_t { kBeside, kAbove, kBelow };
        std::vector<std::vector<Place>> place(cols.size());
        for (size_t k = 0; k < cols.size(); ++k) place[k].assign(cols[k].size(), kBeside);
        spanningEnds(cols, place, kAbove, kBelow);
        std::vector<size_t> byTop;
        std::vector<uint32_t> rowKept;  // rows with a line beside the other columns
        // Largest size of each row: a list item's smaller bullet is not smaller type.
        std::vector<std::pair<uint32_t, float>> rowSizes;
        for (const auto& c : cols)
            for (uint32_t i : c) rowSizes.push_back({lines_[i].row, lines_[i].size});
        std::sort(rowSizes.begin(), rowSizes.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first < b.first : a.second > b.second;  // each row's largest first
        });
        rowSizes.erase(std::unique(rowSizes.begin(), rowSizes.end(),
                                   [](const auto& a, const auto& b) { return a.first == b.first; }),
                       rowSizes.end());
        auto rowSize = [&](uint32_t row) {
            auto it = std::lower_bound(rowSizes.begin(), rowSizes.end(), std::make_pair(row, 0.0f),
                                       [](const auto& a, const auto& b) { return a.first < b.first; });
            return it != rowSizes.end() && it->first == row ? it->second : 0.0f;
        };
        for (int pass = 0; pass < kMaxOffColumnPasses; ++pass) {
            std::vector<Extent> ext(cols.size());
            for (size_t k = 0; k < cols.size(); ++k)
                for (size_t m = 0; m < cols[k].size(); ++m)
                    if (place[k][m] == kBeside) ext[k].add(lines_[cols[k][m]]);
            // The other columns' extent for each column, from the columns before it and after it.
            std::vector<Extent> before(cols.size() + 1), after(cols.size() + 1);
            for (size_t k = 0; k < cols.size(); ++k) {
                before[k + 1] = before[k];
                before[k + 1].add(ext[k]);
                after[cols.size() - 1 - k] = after[cols.size() - k];
                after[cols.size() - 1 - k].add(ext[cols.size() - 1 - k]);
            }
            bool moved = false;
            for (size_t k = 0; k < cols.size(); ++k) {
                Extent others = before[k];
                others.add(after[k + 1]);
                if (!others.any) continue;
                // Top to bottom, so that a line below the others is tested against the line over it.
                byTop.resize(cols[k].size());
                for (size_t m = 0; m < byTop.size(); ++m) byTop[m] = m;
                std::sort(byTop.begin(), byTop.end(),
                          [&](size_t a, size_t b) { return lines_[cols[k][a]].rowT < lines_[cols[k][b]].rowT; });
                size_t over = SIZE_MAX;  // the last line of an earlier row
                uint32_t overSeq = 0;    // the latest drawn of the earlier rows
                for (size_t q = 0, rowStart = 0; q < byTop.size(); ++q) {
                    const size_t m = byTop[q];
                    const Line& l = lines_[cols[k][m]];
                    if (q > 0 && lines_[cols[k][byTop[q - 1]]].row != l.row) {
                        over = byTop[q - 1];
                        for (; rowStart < q; ++rowStart)
                            overSeq = std::max(overSeq, lines_[cols[k][byTop[rowStart]]].firstSeq);
                    }
                    if (place[k][m] != kBeside) continue;
                    // A line drawn straight after the one close over it goes on with that text (a
                    // caption's second line); it leaves the column only when the other columns came in
                    // between or a clear gap (kOffColumnGap) parts them (a footer).
                    const bool resumes = over == SIZE_MAX || place[k][over] == kBelow ||
                                         (lines_[cols[k][over]].firstSeq < others.lastSeq && l.firstSeq > overSeq) ||
                                         l.top - lines_[cols[k][over]].bottom >= kOffColumnGap * ref_;
                    // Footnotes under the first column, whatever the order they are drawn in: smaller
                    // type set off by a gap from the body text over it (a heading over its paragraph is
                    // larger than the body, kBlockSizeRatio). What follows a moved line goes too.
                    const float overSize = over != SIZE_MAX ? rowSize(lines_[cols[k][over]].row) : 0;
                    const bool foot = over != SIZE_MAX &&
                                      (place[k][over] == kBelow ||
                                       (rowSize(l.row) < kFootnoteSizeRatio * overSize &&
                                        kBlockSizeRatio * overSize <= ref_ &&  // not a heading
                                        l.top - lines_[cols[k][over]].bottom >= kFootnoteGap * ref_));
                    if (l.bottom + kOffColumnGap * ref_ < others.top)
                        place[k][m] = kAbove;
                    else if (l.top > others.bottom && ((l.firstSeq > others.lastSeq && resumes) || foot))
                        place[k][m] = kBelow;
                    else
                        continue;
                    moved = true;
                }
            }
            // Rows that would part: their lines stay beside.
            rowKept.clear();
            for (size_t k = 0; k < cols.size(); ++k)
                for (size_t m = 0; m < cols[k].size(); ++m)
                    if (place[k][m] == kBeside) rowKept.push_back(lines_[cols[k][m]].row);
            std::sort(rowKept.begin(), rowKept.end());
            for (size_t k = 0; k < cols.size(); ++k)
                for (size_t m = 0; m < cols[k].size(); ++m)
                    if (place[k][m] != kBeside &&
                        std::binary_search(rowKept.begin(), rowKept.end(), lines_[cols[k][m]].row))
                        place[k][m] = kBeside;
            if (!moved) break;
        }
        bool reorders = false;
        for (size_t k = 0; k < cols.size(); ++k)
            for (size_t m = 0; m < cols[k].size(); ++m)
                reorders = reorders || (place[k][m] == kAbove && k > 0) ||
                           (place[k][m] == kBelow && k + 1 < cols.size());
        if (!reorders) return;
        for (size_t k = 0; k < cols.size(); ++k) {
            std::vector<uint32_t> kept;
            for (size_t m = 0; m < cols[k].size(); ++m)
                (place[k][m] == kAbove ? above : place[k][m] == kBelow ? below : kept).push_back(cols[k][m]);
            cols[k].swap(kept);
        }
    }

    // Rows with parts in several columns at the top or the foot of the region, clear of all the
    // rest by kOffColumnGap (a header or footer in two parts, "Report ... Page 3", over two
    // columns), are not column text: their lines get `up` or `down` in place. The first rows top
    // down and the last rows bottom up, while they span and stand clear.
    template <class Place>
    void spanningEnds(const std::vector<std::vector<uint32_t>>& cols, std::vector<std::vector<Place>>& place, Place up,
                      Place down) const {
        struct RowPart {
            uint32_t row, col, at;  // row id, column, index in the column
        };
        std::vector<RowPart> parts;
        for (uint32_t k = 0; k < cols.size(); ++k)
            for (uint32_t m = 0; m < cols[k].size(); ++m) parts.push_back({lines_[cols[k][m]].row, k, m});
        std::sort(parts.begin(), parts.end(), [](const RowPart& a, const RowPart& b) { return a.row < b.row; });
        struct RowBox {
            float top, bottom;
            bool spans;
            size_t first, last;  // its parts
        };
        std::vector<RowBox> rows;
        for (size_t i = 0; i < parts.size();) {
            size_t e = i;
            RowBox b{lines_[cols[parts[i].col][parts[i].at]].top, lines_[cols[parts[i].col][parts[i].at]].bottom,
                     false, i, i};
            for (; e < parts.size() && parts[e].row == parts[i].row; ++e) {
                const Line& l = lines_[cols[parts[e].col][parts[e].at]];
                b.top = std::min(b.top, l.top);
                b.bottom = std::max(b.bottom, l.bottom);
                b.spans = b.spans || parts[e].col != parts[i].col;
            }
            b.last = e;
            rows.push_back(b);
            i = e;
        }
        if (rows.size() < 3) return;  // a header or footer needs rows of columns beside it
        auto mark = [&](const RowBox& b, Place p) {
            for (size_t q = b.first; q < b.last; ++q) place[parts[q].col][parts[q].at] = p;
        };
        const float gap = kOffColumnGap * ref_;
        std::vector<size_t> byTop(rows.size());
        for (size_t r = 0; r < rows.size(); ++r) byTop[r] = r;
        std::sort(byTop.begin(), byTop.end(), [&](size_t a, size_t b) { return rows[a].top < rows[b].top; });
        size_t lo = 0, hi = rows.size();  // rows [lo, hi) of byTop are left
        for (; lo + 2 < hi; ++lo) {
            const RowBox& b = rows[byTop[lo]];
            float restTop = rows[byTop[lo + 1]].top;
            if (!b.spans || b.bottom + gap >= restTop) break;
            mark(b, up);
        }
        std::vector<size_t> byBottom(byTop.begin() + static_cast<std::ptrdiff_t>(lo), byTop.end());
        std::sort(byBottom.begin(), byBottom.end(), [&](size_t a, size_t b) { return rows[a].bottom > rows[b].bottom; });
        for (size_t q = 0; q + 2 < byBottom.size(); ++q) {
            const RowBox& b = rows[byBottom[q]];
            if (!b.spans || b.top - gap <= rows[byBottom[q + 1]].bottom) break;
            mark(b, down);
        }
    }

    // Whether the region is a chart's labels rather than columns: a row of at least
    // kTableMinCells labels runs across the cuts (the category axis), the region has at least
    // kColumnChartMinRows rows (the value axis), and fewer than kColumnTextRows of its lines
    // span kColumnTextSpan of the part between cuts they stand in. Ticks, category names and a
    // legend fill no part, a title at most one; running text fills its part line after line,
    // and two lists side by side have a full line each.
    bool chartLabels(const std::vector<uint32_t>& idx, const Coverage& cov, const std::vector<float>& cuts) const {
        auto pieceOf = [&](float s) {
            return static_cast<size_t>(std::upper_bound(cuts.begin(), cuts.end(), s) - cuts.begin());
        };
        struct RowSpan {
            uint32_t row;
            size_t piece;
        };
        std::vector<RowSpan> spans;
        spans.reserve(idx.size());
        for (uint32_t i : idx) spans.push_back({lines_[i].row, pieceOf((lines_[i].s0 + lines_[i].s1) / 2)});
        std::sort(spans.begin(), spans.end(), [](const RowSpan& x, const RowSpan& y) {
            return x.row != y.row ? x.row < y.row : x.piece < y.piece;
        });
        bool axis = false;
        int rows = 0;
        for (size_t k = 0; k < spans.size();) {
            size_t e = k;
            while (e < spans.size() && spans[e].row == spans[k].row) ++e;
            axis = axis || (e - k >= static_cast<size_t>(kTableMinCells) && spans[k].piece != spans[e - 1].piece);
            ++rows;
            k = e;
        }
        if (!axis || rows < kColumnChartMinRows) return false;

        std::vector<float> lo(cuts.size() + 1, cov.back().second), hi(cuts.size() + 1, cov.front().first);
        for (const Interval& c : cov) {
            size_t p = pieceOf(c.first);
            lo[p] = std::min(lo[p], c.first);
            hi[p] = std::max(hi[p], c.second);
        }
        int filled = 0;
        for (uint32_t i : idx) {
            const Line& l = lines_[i];
            size_t p = pieceOf((l.s0 + l.s1) / 2);
            if (l.s1 - l.s0 >= kColumnTextSpan * (hi[p] - lo[p]) && ++filled >= kColumnTextRows) return false;
        }
        return true;
    }

    // The first run of rows, top to bottom, that reads across the cuts like a table: at least
    // kTableMinRows rows with fragments on both sides of a cut, apart by at most kTableWrapRows
    // rows that are not (wrapped cells), kTableMinCells fragments in the median row, and no side
    // that reads like a column of text. A smaller run (kTableDrawnMinRows rows or more) is a
    // table when the content draws it row by row, each row after the one above; with
    // kTableMinRows rows or more it must not read like text either. Gives the run's first and
    // last row baselines.
    bool tableRun(const std::vector<uint32_t>& idx, const std::vector<float>& cuts, float& t0, float& t1) const {
        struct Frag {
            float t;
            uint32_t row, piece, line;
        };
        std::vector<Frag> f;
        f.reserve(idx.size());
        for (uint32_t i : idx) {
            float mid = (lines_[i].s0 + lines_[i].s1) / 2;
            uint32_t piece = static_cast<uint32_t>(std::upper_bound(cuts.begin(), cuts.end(), mid) - cuts.begin());
            f.push_back({lines_[i].rowT, lines_[i].row, piece, i});
        }
        std::sort(f.begin(), f.end(), [](const Frag& a, const Frag& b) {
            if (a.t != b.t) return a.t < b.t;
            if (a.row != b.row) return a.row < b.row;
            return a.piece < b.piece;
        });
        std::vector<size_t> rowStart;
        for (size_t k = 0; k < f.size(); ++k)
            if (k == 0 || f[k].row != f[k - 1].row) rowStart.push_back(k);
        const size_t rows = rowStart.size();
        rowStart.push_back(f.size());
        auto shared = [&](size_t r) { return f[rowStart[r]].piece != f[rowStart[r + 1] - 1].piece; };

        for (size_t r = 0; r < rows;) {
            if (!shared(r)) {
                ++r;
                continue;
            }
            size_t last = r;
            std::vector<size_t> sharedRows{r}, cells{rowStart[r + 1] - rowStart[r]};
            for (size_t k = r + 1; k < rows && k - last <= static_cast<size_t>(kTableWrapRows); ++k)
                if (shared(k)) {
                    last = k;
                    sharedRows.push_back(k);
                    cells.push_back(rowStart[k + 1] - rowStart[k]);
                }
            auto mid = cells.begin() + cells.size() / 2;
            std::nth_element(cells.begin(), mid, cells.end());
            auto text = [&] {
                return hasTextColumn(std::vector<Frag>(f.begin() + rowStart[r], f.begin() + rowStart[last + 1]));
            };
            bool table;
            if (cells.size() >= static_cast<size_t>(kTableMinRows) && *mid >= static_cast<size_t>(kTableMinCells)) {
                table = !text();
            } else {
                // Too small to tell by its shape: the producer's order decides between a grid
                // drawn row by row and columns drawn one after the other, where the rows' cells
                // line up (text beside form fields, drawn after the page, does not).
                auto drawnAcross = [&] {
                    for (size_t k = 0; k + 1 < sharedRows.size(); ++k) {
                        if (!linedUp(f, rowStart[sharedRows[k]], rowStart[sharedRows[k] + 1],
                                     rowStart[sharedRows[k + 1]], rowStart[sharedRows[k + 1] + 1]))
                            return false;
                        uint32_t latest = 0, earliest = UINT32_MAX;
                        for (size_t q = rowStart[sharedRows[k]]; q < rowStart[sharedRows[k] + 1]; ++q)
                            latest = std::max(latest, lines_[f[q].line].firstSeq);
                        for (size_t q = rowStart[sharedRows[k + 1]]; q < rowStart[sharedRows[k + 1] + 1]; ++q)
                            earliest = std::min(earliest, lines_[f[q].line].firstSeq);
                        if (latest >= earliest) return false;
                    }
                    return true;
                };
                // Columns of text share one measure; tab-stop columns (a date, then what happens on
                // it) read like text on their long side too, but their first side is far narrower.
                // A paragraph with a narrow block beside it (an address, bank details) is no table.
                auto tabStops = [&] {
                    return narrowFirstSide(std::vector<Frag>(f.begin() + rowStart[r], f.begin() + rowStart[last + 1]));
                };
                table = cells.size() >= static_cast<size_t>(kTableDrawnMinRows) && drawnAcross() &&
                        (cells.size() < static_cast<size_t>(kTableMinRows) || !text() || tabStops());
            }
            if (table) {
                t0 = f[rowStart[r]].t;
                t1 = f[rowStart[last + 1] - 1].t;
                return true;
            }
            r = last + 1;
        }
        return false;
    }

    // Whether the run's first side along the line is narrower than its widest by more than
    // kColumnMeasureRatio: labels or dates before what they stand for, not columns of one measure.
    template <class Frag>
    bool narrowFirstSide(const std::vector<Frag>& run) const {
        std::map<uint32_t, Interval> sides;
        for (const Frag& q : run) {
            const Line& l = lines_[q.line];
            auto it = sides.find(q.piece);
            if (it == sides.end())
                sides[q.piece] = {l.s0, l.s1};
            else
                it->second = {std::min(it->second.first, l.s0), std::max(it->second.second, l.s1)};
        }
        float firstStart = std::numeric_limits<float>::infinity(), first = 0, wide = 0;
        for (const auto& [piece, side] : sides) {
            const float w = side.second - side.first;
            if (side.first < firstStart) {
                firstStart = side.first;
                first = w;
            }
            wide = std::max(wide, w);
        }
        return first > 0 && wide > kColumnMeasureRatio * first;
    }

    // Whether every fragment of f[a0, a1) overlaps one of f[b0, b1) along the line and back:
    // the cells of two rows line up in columns.
    template <class Frag>
    bool linedUp(const std::vector<Frag>& f, size_t a0, size_t a1, size_t b0, size_t b1) const {
        auto extents = [&](size_t from, size_t to) {
            Coverage out;
            for (size_t q = from; q < to; ++q) out.push_back({lines_[f[q].line].s0, lines_[f[q].line].s1});
            std::sort(out.begin(), out.end());
            return out;
        };
        auto covered = [](const Coverage& xs, const Coverage& by) {
            Coverage merged = unite({}, by);
            for (const Interval& x : xs)
                if (!overlaps(merged, x.first, x.second)) return false;
            return true;
        };
        Coverage a = extents(a0, a1), b = extents(b0, b1);
        return covered(a, b) && covered(b, a);
    }

    // Whether one side of the run reads like running text: most of its rows are a single
    // fragment that fills the side's width. Work is in the run's own fragments, not the number
    // of sides, so a page of many narrow sides costs no more than its text.
    template <class Frag>
    bool hasTextColumn(std::vector<Frag> run) const {
        std::sort(run.begin(), run.end(), [&](const Frag& a, const Frag& b) {
            if (a.piece != b.piece) return a.piece < b.piece;
            if (a.row != b.row) return a.row < b.row;
            return lines_[a.line].s0 < lines_[b.line].s0;
        });
        for (size_t i = 0; i < run.size();) {
            size_t e = i;
            float lo = lines_[run[i].line].s0, hi = lines_[run[i].line].s1;
            for (; e < run.size() && run[e].piece == run[i].piece; ++e) {
                lo = std::min(lo, lines_[run[e].line].s0);
                hi = std::max(hi, lines_[run[e].line].s1);
            }
            size_t rows = 0, textRows = 0;
            for (size_t k = i; k < e;) {
                size_t r = k;
                float s0 = lines_[run[k].line].s0, s1 = lines_[run[k].line].s1;
                bool single = true;  // one fragment, or pieces apart by word spaces of justified text
                for (++r; r < e && run[r].row == run[k].row; ++r) {
                    single = single && lines_[run[r].line].s0 - s1 < kTableCellGap * ref_;
                    s1 = std::max(s1, lines_[run[r].line].s1);
                }
                ++rows;
                // Running text fills a measure at least a column wide; short cells of one length
                // (a label column) fill only their own.
                if (single && s1 - s0 >= kTableTextFill * std::max(hi - lo, kColumnMinWidth * ref_)) ++textRows;
                k = r;
            }
            if (2 * textRows > rows) return true;
            i = e;
        }
        return false;
    }

    // Rows in position order; fragments of one row joined along it.
    void leaf(std::vector<uint32_t>& idx, uint32_t column) {
        std::sort(idx.begin(), idx.end(), [&](uint32_t a, uint32_t b) {
            const Line &la = lines_[a], &lb = lines_[b];
            if (la.rowT != lb.rowT) return la.rowT < lb.rowT;
            if (la.row != lb.row) return la.row < lb.row;
            return la.s0 < lb.s0;
        });
        for (size_t k = 0; k < idx.size(); ++k) {
            if (k == 0 || lines_[idx[k]].row != lines_[idx[k - 1]].row) out_.push_back(Row{{}, column, {}});
            out_.back().lines.push_back(idx[k]);
        }
    }

    const std::vector<Line>& lines_;
    std::vector<Row>& out_;
    float ref_ = 1;
    uint32_t nextColumn_ = 0;
};

}  // namespace

std::vector<Row> readingOrder(const std::vector<Line>& lines) {
    std::vector<Row> out;
    out.reserve(lines.size());
    // Direction groups, in content order of their first glyph.
    std::map<int, std::vector<uint32_t>> groups;
    std::map<int, uint32_t> firstSeq;
    for (uint32_t i = 0; i < lines.size(); ++i) {
        groups[lines[i].dirKey].push_back(i);
        auto it = firstSeq.find(lines[i].dirKey);
        if (it == firstSeq.end())
            firstSeq[lines[i].dirKey] = lines[i].firstSeq;
        else
            it->second = std::min(it->second, lines[i].firstSeq);
    }
    std::vector<std::pair<uint32_t, int>> keys;
    for (auto& [key, seq] : firstSeq) keys.push_back({seq, key});
    std::sort(keys.begin(), keys.end());
    Orderer orderer(lines, out);
    for (auto& [seq, key] : keys) orderer.group(std::move(groups[key]));
    joinWrappedCells(out, lines);
    return out;
}

}  // namespace pdf::text
