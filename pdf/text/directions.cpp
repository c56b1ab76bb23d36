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
    std::vector<std::pair<float, uint32_t>> angles;  // (degrees, glyph)
    angles.reserve(glyphs.size());
    for (uint32_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        if (g.vertical || !std::isfinite(g.dirX) || !std::isfinite(g.dirY) || (g.dirX == 0 && g.dirY == 0)) continue;
        angles.push_back({upright(g) ? 0.0f : std::atan2(g.dirY, g.dirX) * kDegrees, i});
    }
    std::sort(angles.begin(), angles.end());
    size_t begin = 0;
    while (begin < angles.size()) {
        size_t end = begin + 1;
        while (end < angles.size() && angles[end].first - angles[end - 1].first <= kDirectionJoinDegrees &&
               angles[end].first - angles[begin].first <= kDirectionStepDegrees)
            ++end;
        if (angles[end - 1].first != angles[begin].first) {
            // The median is the direction of one of the glyphs: most of them keep theirs exactly.
            const Glyph& mid = glyphs[angles[begin + (end - begin) / 2].second];
            const float dx = mid.dirX, dy = mid.dirY;
            for (size_t k = begin; k < end; ++k) {
                Glyph& g = glyphs[angles[k].second];
                g.dirX = dx;
                g.dirY = dy;
            }
        }
        begin = end;
    }
}

}  // namespace pdf::text
