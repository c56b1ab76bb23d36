#include "text/lines.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "text/coverage.h"
#include "text/frame.h"
#include "text/script.h"
#include "text/thresholds.h"

namespace pdf::text {
namespace {

struct Placed {
    uint32_t glyph;
    int key;
    float s, t, size, adv;
    bool vertical;
    float runStart;  // where along the line its run starts (invisible glyphs), else s
};

constexpr uint8_t kInvisible = 3;  // render mode: neither fill nor stroke

// Extent across the line of a set of glyphs: the core of their boxes (kBandAscent /
// kBandDescent, kVerticalBandHalf for vertical glyphs) and the baseline of the largest.
struct Across {
    float top = 0, bottom = 0, t = 0, size = 0;
    bool empty = true;

    void add(const Placed& p) {
        const float up = (p.vertical ? kVerticalBandHalf : kBandAscent) * p.size;
        const float down = (p.vertical ? kVerticalBandHalf : kBandDescent) * p.size;
        top = empty ? p.t - up : std::min(top, p.t - up);
        bottom = empty ? p.t + down : std::max(bottom, p.t + down);
        if (empty || p.size > size) {
            size = p.size;
            t = p.t;
        }
        empty = false;
    }
};

// The pen after the fragment's first word: it ends at a space glyph, a gap of a word space, or
// after a CJK character (those lines break between any two characters).
float firstWordEnd(const std::vector<Glyph>& glyphs, const std::vector<Placed>& placed,
                   const std::vector<uint32_t>& members) {
    float pen = placed[members.front()].s, prevSize = 0;
    bool started = false;
    for (uint32_t m : members) {
        const Placed& p = placed[m];
        const Glyph& g = glyphs[p.glyph];
        if (g.explicitSpace) {
            if (started) break;
            continue;
        }
        if (started && p.s - pen > kWordGap * std::max(prevSize, p.size)) break;
        pen = started ? std::max(pen, p.s + p.adv) : p.s + p.adv;
        prevSize = p.size;
        started = true;
        if (!g.text.empty() && isCjk(g.text.front())) break;
    }
    return pen;
}

// A coverage with running totals: how much of a span it covers is two binary searches, so that
// stacking tests cost the same however finely the covered text is cut.
class Cover {
public:
    Cover() = default;
    explicit Cover(Coverage c) : iv_(std::move(c)) {
        total_.reserve(iv_.size() + 1);
        float sum = 0;
        total_.push_back(0);
        for (const Interval& iv : iv_) total_.push_back(sum += iv.second - iv.first);
    }
    const Coverage& intervals() const { return iv_; }
    float inside(float a, float b) const { return below(b) - below(a); }

private:
    // Covered length before x.
    float below(float x) const {
        auto it = std::upper_bound(iv_.begin(), iv_.end(), x, [](float v, const Interval& iv) { return v < iv.first; });
        const size_t k = static_cast<size_t>(it - iv_.begin());
        if (k == 0) return 0;
        return total_[k - 1] + std::min(x, iv_[k - 1].second) - iv_[k - 1].first;
    }

    Coverage iv_;
    std::vector<float> total_;
};

// Whether a glyph lies over or under covered text: more than kLineStackOverlap of its advance
// inside the cover.
bool overCover(const Placed& p, const Cover& cover) {
    return p.adv > 0 && cover.inside(p.s, p.s + p.adv) > kLineStackOverlap * p.adv;
}

// A visual line as the baseline sweep finds it: a range of the glyphs in baseline order.
struct Sweep {
    size_t begin = 0, end = 0;
    int key = 0;
    float t = 0, size = 0;  // baseline and size of its largest glyph
    float minSize = 0;
};

// Inside a visual line of mixed sizes: glyphs on one baseline and of a like size.
struct Cluster {
    std::vector<uint32_t> members;  // indices into placed
    Cover cover;                    // their extents along the line, united
    float t = 0, size = 0;          // baseline and size of its largest glyph
    float top = 0, bottom = 0;      // core extent across the line (kBandAscent / kBandDescent)
};

// Clusters [first, last) read as one line.
struct Group {
    size_t first = 0, last = 0;
    float t = 0, size = 0, top = 0, bottom = 0;
    Cover cover;
    bool drop = false;
};

class LineBuilder {
public:
    LineBuilder(const std::vector<Glyph>& glyphs, std::vector<Line>& out) : glyphs_(glyphs), out_(out) {}

    void run() {
        place();
        sweepBaselines();
        for (size_t k = 0; k < sweeps_.size(); ++k) {
            const Sweep& w = sweeps_[k];
            if (w.minSize >= kLineSizeRatio * w.size) {
                members_.assign(order_.begin() + w.begin, order_.begin() + w.end);
                fragments(w.t, false);
            } else {
                splitMixed(k);
            }
        }
        joinDropRows();
    }

private:
    void place() {
        placed_.reserve(glyphs_.size());
        frames_.reserve(glyphs_.size());
        for (uint32_t i = 0; i < glyphs_.size(); ++i) {
            const Glyph& g = glyphs_[i];
            Frame f = frameOf(g);
            frames_.push_back(f);
            placed_.push_back({i, f.key, f.along(g.x, g.y), f.across(g.x, g.y), g.size, std::max(g.adv, 0.0f),
                               g.vertical, 0});
            Placed& p = placed_.back();
            p.runStart = p.s;
            // An invisible layer places each word as one run, and a roughly fitted run may reach
            // over the start of the next word: its glyphs keep together along the line, after
            // the run before it. Runs are content order in which the pen runs on (kPenContinuity).
            if (i > 0 && g.renderMode == kInvisible && glyphs_[i - 1].renderMode == kInvisible) {
                const Placed& q = placed_[i - 1];
                const float tol = kPenContinuity * std::max(p.size, q.size);
                if (q.key == p.key && std::fabs(p.t - q.t) <= tol && std::fabs(p.s - (q.s + q.adv)) <= tol)
                    p.runStart = q.runStart;
            }
        }
    }

    // Visual lines: glyphs of one direction whose baselines lie within kLineBaselineTolerance
    // of the larger size from the line's largest glyph.
    void sweepBaselines() {
        // Sorted as small records rather than through indices: the comparisons stay in cache.
        struct ByBaseline {
            int key;
            float t;
            uint32_t i;
        };
        std::vector<ByBaseline> sorted(placed_.size());
        for (uint32_t i = 0; i < placed_.size(); ++i) sorted[i] = {placed_[i].key, placed_[i].t, i};
        auto before = [](const ByBaseline& a, const ByBaseline& b) {
            if (a.key != b.key) return a.key < b.key;
            return a.t < b.t;
        };
        // Most producers draw lines top to bottom, so content order is often already this order.
        // Stable, so that equal baselines keep content order without a third key; a merge sort
        // also has no slow inputs (quicksort fell back to heap sort on some real pages).
        if (!std::is_sorted(sorted.begin(), sorted.end(), before))
            std::stable_sort(sorted.begin(), sorted.end(), before);
        order_.resize(sorted.size());
        for (size_t i = 0; i < sorted.size(); ++i) order_[i] = sorted[i].i;
        size_t i = 0;
        while (i < order_.size()) {
            const Placed& first = placed_[order_[i]];
            Sweep w;
            w.begin = i;
            w.key = first.key;
            w.t = first.t;
            w.size = first.size;
            w.minSize = first.size;
            size_t j = i;
            for (; j < order_.size(); ++j) {
                const Placed& p = placed_[order_[j]];
                if (p.key != first.key) break;
                if (std::fabs(p.t - w.t) > kLineBaselineTolerance * std::max(w.size, p.size)) break;
                if (p.size > w.size) {
                    w.size = p.size;
                    w.t = p.t;
                }
                w.minSize = std::min(w.minSize, p.size);
            }
            w.end = i = j;
            sweeps_.push_back(w);
        }
    }

    // A visual line with sizes apart by more than kLineSizeRatio: it may hold a headline and the
    // body line its box touches, or a drop number and a stack of the lines beside it. Its glyphs
    // gather again by baseline, within kLineBaselineTolerance of the smaller size where sizes
    // are that far apart, and by size; the clusters then join in baseline order.
    void splitMixed(size_t k) {
        const Sweep& w = sweeps_[k];
        clusters_.clear();
        size_t i = w.begin;
        while (i < w.end) {
            const Placed& first = placed_[order_[i]];
            float refT = first.t, refSize = first.size;
            run_.clear();
            size_t j = i;
            for (; j < w.end; ++j) {
                const Placed& p = placed_[order_[j]];
                const float big = std::max(refSize, p.size), small = std::min(refSize, p.size);
                if (std::fabs(p.t - refT) > kLineBaselineTolerance * (small >= kLineSizeRatio * big ? big : small))
                    break;
                if (p.size > refSize) {
                    refSize = p.size;
                    refT = p.t;
                }
                run_.push_back(order_[j]);
            }
            i = j;
            // Stable: among glyphs of the largest size the first in baseline order sets the
            // cluster's baseline, as it set the run's reference.
            std::stable_sort(run_.begin(), run_.end(),
                             [&](uint32_t a, uint32_t b) { return placed_[a].size < placed_[b].size; });
            size_t from = 0;
            for (size_t m = 1; m <= run_.size(); ++m)
                if (m == run_.size() || placed_[run_[m - 1]].size < kLineSizeRatio * placed_[run_[m]].size) {
                    addCluster(run_.begin() + from, run_.begin() + m);
                    from = m;
                }
        }
        std::stable_sort(clusters_.begin(), clusters_.end(),
                         [](const Cluster& a, const Cluster& b) { return a.t < b.t; });

        groups_.clear();
        for (size_t c = 0; c < clusters_.size(); ++c) {
            const Cluster& next = clusters_[c];
            bool dropNext = false;
            if (!groups_.empty()) {
                Group& cur = groups_.back();
                bool drop = false;
                if (joins(cur, c, k, drop)) {
                    cur.last = c + 1;
                    if (next.size > cur.size) {
                        cur.size = next.size;
                        cur.t = next.t;
                    }
                    cur.top = std::min(cur.top, next.top);
                    cur.bottom = std::max(cur.bottom, next.bottom);
                    cur.cover = Cover(unite(cur.cover.intervals(), next.cover.intervals()));
                    continue;
                }
                if (drop && next.size > cur.size) dropNext = true;
                if (drop && next.size < cur.size) cur.drop = true;
            }
            Group g;
            g.first = c;
            g.last = c + 1;
            g.t = next.t;
            g.size = next.size;
            g.top = next.top;
            g.bottom = next.bottom;
            g.cover = next.cover;
            g.drop = dropNext;
            groups_.push_back(std::move(g));
        }
        for (const Group& g : groups_) {
            members_.clear();
            for (size_t c = g.first; c < g.last; ++c)
                members_.insert(members_.end(), clusters_[c].members.begin(), clusters_[c].members.end());
            fragments(g.t, g.drop);
        }
    }

    void addCluster(std::vector<uint32_t>::const_iterator b, std::vector<uint32_t>::const_iterator e) {
        Cluster c;
        c.members.assign(b, e);
        Across across;
        Coverage extents;
        extents.reserve(c.members.size());
        for (uint32_t m : c.members) {
            const Placed& p = placed_[m];
            across.add(p);
            if (p.adv > 0) extents.push_back({p.s, p.s + p.adv});
        }
        c.t = across.t;
        c.size = across.size;
        c.top = across.top;
        c.bottom = across.bottom;
        c.cover = Cover(coverageOf(std::move(extents)));
        clusters_.push_back(std::move(c));
    }

    // Whether any glyph of the clusters [first, last) lies over or under the cover.
    bool groupOver(size_t first, size_t last, const Cover& cover) const {
        for (size_t c = first; c < last; ++c)
            for (uint32_t m : clusters_[c].members)
                if (overCover(placed_[m], cover)) return true;
        return false;
    }

    // Whether cluster c reads with the line before it: baselines within kLineBaselineTolerance
    // of the larger size, cores overlapping across the line, neither over or under the other
    // along it (a headline over the body line its box touches). Where the sizes are apart by
    // more than kLineSizeRatio, the larger is a drop element (and `drop` is set) when a line of
    // the smaller size next to the smaller side, within the larger's core, lies over or under
    // that side: the larger stands beside a stack of lines.
    bool joins(const Group& cur, size_t c, size_t k, bool& drop) const {
        const Cluster& next = clusters_[c];
        if (cur.last - cur.first >= static_cast<size_t>(kMaxLineClusters)) return false;
        const float big = std::max(cur.size, next.size), small = std::min(cur.size, next.size);
        if (std::fabs(next.t - cur.t) > kLineBaselineTolerance * big) return false;
        if (next.top > cur.bottom || cur.top > next.bottom) return false;
        const bool nextSmaller = next.size < cur.size;
        if (nextSmaller ? groupOver(c, c + 1, cur.cover) : groupOver(cur.first, cur.last, next.cover)) return false;
        if (small >= kLineSizeRatio * big) return true;

        const float top = nextSmaller ? cur.top : next.top, bottom = nextSmaller ? cur.bottom : next.bottom;
        const Cover& smallCover = nextSmaller ? next.cover : cur.cover;
        auto stackBeside = [&](float t, float size) {
            return t >= top && t <= bottom && size < kLineSizeRatio * big;
        };
        for (size_t z : {cur.first - 1, c + 1}) {  // cur.first - 1 wraps past the end when cur.first is 0
            if (z >= clusters_.size()) continue;
            const Cluster& other = clusters_[z];
            if (stackBeside(other.t, other.size) && groupOver(z, z + 1, smallCover)) drop = true;
        }
        // The visual lines before and after this one within the larger's core, nearest first: text
        // beside the stack (a frame's lines) may come between. At most kDropScanLines each way.
        for (int dir : {-1, 1}) {
            for (size_t n = 1; n <= static_cast<size_t>(kDropScanLines) && !drop; ++n) {
                const size_t z = dir < 0 ? k - n : k + n;  // wraps past the end when n > k
                if (z >= sweeps_.size()) break;
                const Sweep& other = sweeps_[z];
                if (other.key != sweeps_[k].key || other.t < top || other.t > bottom) break;
                // The smaller side's glyphs against the line's cover: each glyph is tested a bounded
                // number of times, the neighbour's may be tested once for every cluster here.
                if (stackBeside(other.t, other.size) &&
                    (nextSmaller ? groupOver(c, c + 1, sweepCover(z)) : groupOver(cur.first, cur.last, sweepCover(z))))
                    drop = true;
            }
        }
        return !drop;
    }

    const Cover& sweepCover(size_t k) const {
        if (sweepCovers_.size() != sweeps_.size()) sweepCovers_.resize(sweeps_.size());
        std::unique_ptr<Cover>& cover = sweepCovers_[k];
        if (!cover) {
            Coverage extents;
            for (size_t i = sweeps_[k].begin; i < sweeps_[k].end; ++i) {
                const Placed& p = placed_[order_[i]];
                if (p.adv > 0) extents.push_back({p.s, p.s + p.adv});
            }
            cover = std::make_unique<Cover>(coverageOf(std::move(extents)));
        }
        return *cover;
    }

    // One line: its glyphs (members_) along the line, cut into fragments wherever the pen jumps
    // forward more than kLineSplitGap.
    void fragments(float rowT, bool drop) {
        along_.clear();
        for (uint32_t m : members_)
            along_.push_back({placed_[m].runStart, placed_[m].s, glyphs_[placed_[m].glyph].seq, m});
        std::sort(along_.begin(), along_.end(), [](const Along& a, const Along& b) {
            if (a.run != b.run) return a.run < b.run;
            if (a.s != b.s) return a.s < b.s;
            return a.seq < b.seq;
        });
        const Frame& f = frames_[placed_[along_.front().i].glyph];
        fragment_.clear();
        float pen = 0, prevSize = 0;
        for (const Along& a : along_) {
            const Placed& p = placed_[a.i];
            if (!fragment_.empty() && p.s - pen > kLineSplitGap * std::max(prevSize, p.size)) {
                finishFragment(f, rowT, drop);
                fragment_.clear();
            }
            pen = fragment_.empty() ? p.s + p.adv : std::max(pen, p.s + p.adv);
            prevSize = p.size;
            fragment_.push_back(a.i);
        }
        finishFragment(f, rowT, drop);
        ++row_;
    }

    void finishFragment(const Frame& f, float rowT, bool drop) {
        Line line;
        line.dirKey = f.key;
        line.ux = f.ux;
        line.uy = f.uy;
        line.row = row_;
        line.rowT = rowT;
        line.drop = drop;
        line.glyphs.reserve(fragment_.size());
        line.s0 = placed_[fragment_.front()].s;
        line.s1 = line.s0;
        line.firstSeq = UINT32_MAX;
        Across across;
        for (uint32_t m : fragment_) {
            const Placed& p = placed_[m];
            line.glyphs.push_back(p.glyph);
            line.s1 = std::max(line.s1, p.s + p.adv);
            across.add(p);
            line.firstSeq = std::min(line.firstSeq, glyphs_[p.glyph].seq);
        }
        line.t = across.t;
        line.size = across.size;
        line.top = across.top;
        line.bottom = across.bottom;
        line.firstWordEnd = firstWordEnd(glyphs_, placed_, fragment_);
        const std::u32string& last = glyphs_[placed_[fragment_.back()].glyph].text;
        line.endsHyphen = !last.empty() && isHyphen(last.back());
        out_.push_back(std::move(line));
    }

    // A drop element reads with the first line it stands beside: it takes the row of the
    // topmost line whose baseline lies within its core, so it is read before that line's text.
    void joinDropRows() {
        struct RowAt {
            int key;
            float t;
            uint32_t row;
        };
        std::vector<RowAt> rows;
        bool anyDrop = false;
        for (const Line& l : out_) {
            anyDrop = anyDrop || l.drop;
            if (!l.drop && (rows.empty() || rows.back().row != l.row)) rows.push_back({l.dirKey, l.rowT, l.row});
        }
        if (!anyDrop) return;
        auto before = [](const RowAt& a, const RowAt& b) {
            if (a.key != b.key) return a.key < b.key;
            return a.t < b.t;
        };
        std::sort(rows.begin(), rows.end(), before);
        for (Line& l : out_) {
            if (!l.drop) continue;
            auto it = std::lower_bound(rows.begin(), rows.end(), RowAt{l.dirKey, l.top, 0}, before);
            if (it == rows.end() || it->key != l.dirKey || it->t > l.t) continue;
            l.row = it->row;
            l.rowT = it->t;
        }
    }

    struct Along {
        float run, s;  // Placed::runStart and s
        uint32_t seq, i;
    };

    const std::vector<Glyph>& glyphs_;
    std::vector<Line>& out_;
    std::vector<Placed> placed_;
    std::vector<Frame> frames_;
    std::vector<uint32_t> order_;  // glyphs in baseline order
    std::vector<Sweep> sweeps_;
    mutable std::vector<std::unique_ptr<Cover>> sweepCovers_;  // made when a neighbour is asked about
    std::vector<Cluster> clusters_;
    std::vector<Group> groups_;
    std::vector<uint32_t> run_, members_, fragment_;
    std::vector<Along> along_;
    uint32_t row_ = 0;
};

}  // namespace

std::vector<Line> buildLines(const std::vector<Glyph>& glyphs) {
    std::vector<Line> out;
    LineBuilder(glyphs, out).run();
    return out;
}

}  // namespace pdf::text
