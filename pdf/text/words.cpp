#include "text/words.h"

#include <algorithm>
#include <cmath>

#include "text/script.h"
#include "text/thresholds.h"

namespace pdf::text {
namespace {

bool startsCjk(const Glyph& g) { return !g.text.empty() && isCjk(g.text.front()); }
bool endsCjk(const Glyph& g) { return !g.text.empty() && isCjk(g.text.back()); }

}  // namespace

void appendWords(const std::vector<Glyph>& glyphs, const Line& line, std::vector<int32_t>& items) {
    auto along = [&](const Glyph& g) { return g.x * line.ux + g.y * line.uy; };

    // Letter-spaced fragments: when no gap between visible glyphs is small, the smallest gap is
    // the letter spacing and only clearly larger gaps are words.
    float minGapEm = INFINITY;
    int gaps = 0;
    {
        const Glyph* prev = nullptr;
        float pen = 0;
        for (uint32_t gi : line.glyphs) {
            const Glyph& g = glyphs[gi];
            if (g.explicitSpace) {
                prev = nullptr;  // an explicit space already says where the word ends
                continue;
            }
            float s = along(g);
            if (prev) {
                float em = (s - pen) / std::max(prev->size, g.size);
                minGapEm = std::min(minGapEm, em);
                ++gaps;
            }
            prev = &g;
            pen = s + g.adv;
        }
    }
    float wordGap = kWordGap;
    if (gaps >= kLetterSpacingMinGaps && minGapEm > kLetterSpacedShare * kWordGap)
        wordGap = std::min(std::max(kWordGap, kLetterSpacingFactor * minGapEm), kLetterSpacingCap);

    const Glyph* prev = nullptr;  // previous visible glyph of this fragment
    float pen = 0;
    bool pendingSpace = false;
    const size_t startSize = items.size();
    for (uint32_t gi : line.glyphs) {
        const Glyph& g = glyphs[gi];
        if (g.explicitSpace) {
            if (prev) pendingSpace = true;
            continue;
        }
        float s = along(g);
        if (prev) {
            float em = std::max(prev->size, g.size);
            float gap = (s - pen) / em;
            bool cjkBefore = endsCjk(*prev), cjkAfter = startsCjk(g);
            float threshold = (cjkBefore && cjkAfter) ? kCjkGap
                              : (cjkBefore || cjkAfter) ? std::max(kCjkLatinGap, wordGap)
                                                        : wordGap;
            bool space = gap > threshold || (pendingSpace && gap >= kExplicitSpaceMinGap);
            if (space && items.size() > startSize && items.back() != kSpaceItem) items.push_back(kSpaceItem);
        }
        items.push_back(static_cast<int32_t>(gi));
        pendingSpace = false;
        pen = prev ? std::max(pen, s + g.adv) : s + g.adv;
        prev = &g;
    }
}

}  // namespace pdf::text
