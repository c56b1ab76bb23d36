#include "text/lines.h"

#include <algorithm>
#include <cmath>

#include "text/frame.h"
#include "text/thresholds.h"

namespace pdf::text {
namespace {

struct Placed {
    uint32_t glyph;
    int key;
    float s, t, size, adv;
};

void finishFragment(Line& line, const std::vector<Glyph>& glyphs, const std::vector<Placed>& placed,
                    const std::vector<uint32_t>& members, std::vector<Line>& out) {
    line.glyphs.reserve(members.size());
    line.s0 = placed[members.front()].s;
    line.s1 = line.s0;
    line.rowT = line.t;
    line.t = placed[members.front()].t;
    line.top = line.t;
    line.bottom = line.t;
    line.size = 0;
    line.firstSeq = UINT32_MAX;
    for (uint32_t m : members) {
        const Placed& p = placed[m];
        const Glyph& g = glyphs[p.glyph];
        line.glyphs.push_back(p.glyph);
        line.s1 = std::max(line.s1, p.s + p.adv);
        float up = g.vertical ? kVerticalBandHalf : kBandAscent;
        float down = g.vertical ? kVerticalBandHalf : kBandDescent;
        line.top = std::min(line.top, p.t - up * p.size);
        line.bottom = std::max(line.bottom, p.t + down * p.size);
        if (p.size > line.size) {
            line.size = p.size;
            line.t = p.t;
        }
        line.firstSeq = std::min(line.firstSeq, g.seq);
    }
    out.push_back(std::move(line));
}

}  // namespace

std::vector<Line> buildLines(const std::vector<Glyph>& glyphs) {
    std::vector<Placed> placed;
    placed.reserve(glyphs.size());
    std::vector<Frame> frames;
    frames.reserve(glyphs.size());
    for (uint32_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        Frame f = frameOf(g);
        frames.push_back(f);
        placed.push_back({i, f.key, f.along(g.x, g.y), f.across(g.x, g.y), g.size, std::max(g.adv, 0.0f)});
    }
    // Sorted as small records rather than through indices: the comparisons stay in cache.
    struct ByBaseline {
        int key;
        float t;
        uint32_t i;
    };
    std::vector<ByBaseline> sorted(placed.size());
    for (uint32_t i = 0; i < placed.size(); ++i) sorted[i] = {placed[i].key, placed[i].t, i};
    std::sort(sorted.begin(), sorted.end(), [](const ByBaseline& a, const ByBaseline& b) {
        if (a.key != b.key) return a.key < b.key;
        if (a.t != b.t) return a.t < b.t;
        return a.i < b.i;
    });
    std::vector<uint32_t> order(sorted.size());
    for (size_t i = 0; i < sorted.size(); ++i) order[i] = sorted[i].i;
    struct Along {
        float s;
        uint32_t seq, i;
    };
    std::vector<Along> along;
    std::vector<Line> out;
    uint32_t row = 0;
    std::vector<uint32_t> members, fragment;
    size_t i = 0;
    while (i < order.size()) {
        // One visual line: baselines within tolerance of the line's largest glyph.
        const Placed& first = placed[order[i]];
        float refT = first.t, refSize = first.size;
        members.clear();
        size_t j = i;
        for (; j < order.size(); ++j) {
            const Placed& p = placed[order[j]];
            if (p.key != first.key) break;
            if (std::fabs(p.t - refT) > kLineBaselineTolerance * std::max(refSize, p.size)) break;
            if (p.size > refSize) {
                refSize = p.size;
                refT = p.t;
            }
            members.push_back(order[j]);
        }
        i = j;
        along.clear();
        for (uint32_t m : members) along.push_back({placed[m].s, glyphs[placed[m].glyph].seq, m});
        std::sort(along.begin(), along.end(), [](const Along& a, const Along& b) {
            if (a.s != b.s) return a.s < b.s;
            return a.seq < b.seq;
        });
        for (size_t k = 0; k < along.size(); ++k) members[k] = along[k].i;
        const Frame& f = frames[placed[members.front()].glyph];
        fragment.clear();
        float pen = 0, prevSize = 0;
        for (uint32_t m : members) {
            const Placed& p = placed[m];
            if (!fragment.empty() && p.s - pen > kLineSplitGap * std::max(prevSize, p.size)) {
                Line line;
                line.dirKey = first.key;
                line.ux = f.ux;
                line.uy = f.uy;
                line.t = refT;
                line.row = row;
                finishFragment(line, glyphs, placed, fragment, out);
                fragment.clear();
            }
            pen = fragment.empty() ? p.s + p.adv : std::max(pen, p.s + p.adv);
            prevSize = p.size;
            fragment.push_back(m);
        }
        Line line;
        line.dirKey = first.key;
        line.ux = f.ux;
        line.uy = f.uy;
        line.t = refT;
        line.row = row;
        finishFragment(line, glyphs, placed, fragment, out);
        ++row;
    }
    return out;
}

}  // namespace pdf::text
