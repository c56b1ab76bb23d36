#include "text/directions.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "text/thresholds.h"

namespace pdf::text {
namespace {

constexpr float kDegrees = 180.0f / 3.14159265358979f;

bool upright(const Glyph& g) { return g.dirX == 1 && g.dirY == 0; }

}  // namespace

void alignDirections(std::vector<Glyph>& glyphs) {
    // Vertical glyphs keep theirs: their frame turns the baseline vector (frame.h).
    if (std::all_of(glyphs.begin(), glyphs.end(), [](const Glyph& g) { return g.vertical || upright(g); })) return;
    // Upright glyphs, most of a page, stand in the sorted angles as one entry of weight `uprights`
    // (index kUprights): they share one direction, so it does not matter which of them is the median.
    constexpr uint32_t kUprights = UINT32_MAX;
    std::vector<std::pair<float, uint32_t>> angles;  // (degrees, glyph)
    size_t uprights = 0;
    for (uint32_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        if (g.vertical || !std::isfinite(g.dirX) || !std::isfinite(g.dirY) || (g.dirX == 0 && g.dirY == 0)) continue;
        if (upright(g)) {
            ++uprights;
            continue;
        }
        angles.push_back({std::atan2(g.dirY, g.dirX) * kDegrees, i});
    }
    if (uprights) angles.push_back({0.0f, kUprights});
    std::sort(angles.begin(), angles.end());
    auto weight = [&](size_t k) { return angles[k].second == kUprights ? uprights : size_t(1); };
    size_t begin = 0;
    while (begin < angles.size()) {
        size_t end = begin + 1;
        while (end < angles.size() && angles[end].first - angles[end - 1].first <= kDirectionJoinDegrees &&
               angles[end].first - angles[begin].first <= kDirectionStepDegrees)
            ++end;
        if (angles[end - 1].first != angles[begin].first) {
            // The median is the direction of one of the glyphs: most of them keep theirs exactly.
            size_t total = 0;
            for (size_t k = begin; k < end; ++k) total += weight(k);
            size_t at = begin;
            for (size_t seen = weight(begin); seen <= total / 2; seen += weight(++at)) {}
            float dx = 1, dy = 0;
            if (angles[at].second != kUprights) {
                dx = glyphs[angles[at].second].dirX;
                dy = glyphs[angles[at].second].dirY;
            }
            for (size_t k = begin; k < end; ++k) {
                if (angles[k].second != kUprights) {
                    glyphs[angles[k].second].dirX = dx;
                    glyphs[angles[k].second].dirY = dy;
                    continue;
                }
                if (dx == 1 && dy == 0) continue;
                for (Glyph& g : glyphs)
                    if (!g.vertical && upright(g)) {
                        g.dirX = dx;
                        g.dirY = dy;
                    }
            }
        }
        begin = end;
    }
}

}  // namespace pdf::text
