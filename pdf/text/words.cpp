#include "text/words.h"

#include <algorithm>
#include <cmath>

#include "text/normalize.h"
#include "text/script.h"
#include "text/thresholds.h"

namespace pdf::text {
namespace {

bool startsCjk(const Glyph& g) { return !g.text.empty() && isCjk(g.text.front()); }
bool endsCjk(const Glyph& g) { return !g.text.empty() && isCjk(g.text.back()); }

// The character spacing most visible glyphs of the fragment carry, in em: that much is the
// fragment's letter spacing and no gap. Spacing beyond it is a positioning move (PostScript
// converters justify lines by character spacing on the two glyphs around a word gap).
float letterSpacing(const std::vector<Glyph>& glyphs, const Line& line) {
    // Most text carries no character spacing at all: then the median is 0 without a list.
    const bool spaced = std::any_of(line.glyphs.begin(), line.glyphs.end(), [&](uint32_t gi) {
        const Glyph& g = glyphs[gi];
        return !g.explicitSpace && g.size > 0 && g.spacing != 0;
    });
    if (!spaced) return 0;
    std::vector<float> em;
    em.reserve(line.glyphs.size());
    for (uint32_t gi : line.glyphs) {
        const Glyph& g = glyphs[gi];
        if (!g.explicitSpace && g.size > 0) em.push_back(g.spacing / g.size);
    }
    if (em.empty()) return 0;
    auto mid = em.begin() + em.size() / 2;
    std::nth_element(em.begin(), mid, em.end());
    return *mid;
}

constexpr uint8_t kInvisible = 3;  // render mode: neither fill nor stroke

// Pen moves between two glyphs of an invisible word-by-word layer that the jump rule looks at:
// both invisible, neither a space, not CJK (characters placed one by one keep kCjkGap).
bool invisiblePair(const Glyph& a, const Glyph& b) {
    return a.renderMode == kInvisible && b.renderMode == kInvisible && !endsCjk(a) && !startsCjk(b);
}

// How an invisible fragment was drawn (kInvisibleWordJump).
struct LayerShape {
    bool wordByWord = false;  // of the pen moves between its invisible glyphs, more run on than jump
    bool spaceless = true;    // it has no space glyph: only placement separates its words
};

template <class Along>
LayerShape layerShape(const std::vector<Glyph>& glyphs, const Line& line, Along along) {
    LayerShape shape;
    // Visible text never is: one scan, and no work on pages without an invisible layer.
    if (std::none_of(line.glyphs.begin(), line.glyphs.end(),
                     [&](uint32_t gi) { return glyphs[gi].renderMode == kInvisible; }))
        return shape;
    int runOn = 0, jumps = 0;
    const Glyph* prev = nullptr;
    for (uint32_t gi : line.glyphs) {
        const Glyph& g = glyphs[gi];
        if (g.explicitSpace) shape.spaceless = false;
        if (g.explicitSpace || g.text.empty()) {
            prev = nullptr;
            continue;
        }
        if (prev && invisiblePair(*prev, g)) {
            const float move = along(g) - (along(*prev) + prev->adv);
            if (std::fabs(move) <= kPenContinuity * std::max(prev->size, g.size)) ++runOn;
            else ++jumps;
        }
        prev = &g;
    }
    shape.wordByWord = runOn > jumps;
    return shape;
}

}  // namespace

bool joinsWithoutSpace(const Glyph& before, const Glyph& after) {
    return (endsCjk(before) && startsCjk(after)) || (!before.text.empty() && before.text.back() == kSoftHyphen);
}

namespace {

// Lower-case letters of the Latin, Greek and Cyrillic alphabets (enough to tell that a word goes on).
bool isLowercase(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= 0xDF && c <= 0xFF && c != 0xF7) || (c >= 0x3AC && c <= 0x3CE) ||
           (c >= 0x430 && c <= 0x45F);
}

}  // namespace

bool dropContinuesWord(const Glyph& drop, const Glyph& first, float gap) {
    if (first.explicitSpace || drop.text.empty() || first.text.empty() || gap > kDropJoinGap * first.size)
        return false;
    return (isStrongLtr(drop.text.back()) && !isCjk(drop.text.back()) && isLowercase(first.text.front())) ||
           joinsWithoutSpace(drop, first);
}

void appendWords(const std::vector<Glyph>& glyphs, const Line& line, std::vector<int32_t>& items) {
    auto along = [&](const Glyph& g) { return g.x * line.ux + g.y * line.uy; };
    const float letter = letterSpacing(glyphs, line);
    // Where the glyph's drawing ends, followed by the fragment's letter spacing.
    auto end = [&](const Glyph& g) {
        return along(g) + std::max(g.adv - g.spacing, 0.0f) + letter * g.size;
    };
    // A space glyph that spacing beyond the letter spacing narrows below a word space is a
    // positioning move drawn with a space (kerning done by word spacing): the gap decides.
    auto wordBreak = [&](const Glyph& g) {
        return g.explicitSpace && !(g.spacing < letter * g.size && g.adv < kWordGap * g.size);
    };

    // Letter-spaced fragments: when no gap between visible glyphs is small, the smallest gap is
    // the letter spacing and only clearly larger gaps are words.
    float minGapEm = INFINITY;
    int gaps = 0;
    {
        const Glyph* prev = nullptr;
        float pen = 0;
        for (uint32_t gi : line.glyphs) {
            const Glyph& g = glyphs[gi];
            if (wordBreak(g)) {
                prev = nullptr;  // an explicit space already says where the word ends
                continue;
            }
            if (g.explicitSpace) continue;
            float s = along(g);
            if (prev) {
                float em = (s - pen) / std::max(prev->size, g.size);
                minGapEm = std::min(minGapEm, em);
                ++gaps;
            }
            prev = &g;
            pen = end(g);
        }
    }
    float wordGap = kWordGap;
    if (gaps >= kLetterSpacingMinGaps && minGapEm > kLetterSpacedShare * kWordGap)
        wordGap = std::min(std::max(kWordGap, kLetterSpacingFactor * minGapEm), kLetterSpacingCap);

    const LayerShape layer = layerShape(glyphs, line, along);

    const Glyph* prev = nullptr;  // previous visible glyph of this fragment
    float pen = 0;
    bool pendingSpace = false, pendingVisible = false;  // a space glyph since prev; one of them visible
    const size_t startSize = items.size();
    for (uint32_t gi : line.glyphs) {
        const Glyph& g = glyphs[gi];
        if (g.explicitSpace) {
            if (prev && wordBreak(g)) {
                pendingSpace = true;
                pendingVisible = pendingVisible || g.renderMode != kInvisible;
            }
            continue;
        }
        float s = along(g);
        if (prev) {
            float em = std::max(prev->size, g.size);
            float gap = (s - pen) / em;
            bool cjkBefore = endsCjk(*prev), cjkAfter = startsCjk(g);
            // An OCR layer segments CJK text into one-character words and writes a space glyph
            // after each, stretched with the character over its cell: between two invisible
            // ideographs the space says nothing, and the gap is the smaller of what the drawing
            // leaves and what an ideograph's ink (kCjkInkWidth) leaves.
            if (cjkBefore && cjkAfter && prev->renderMode == kInvisible && g.renderMode == kInvisible &&
                !pendingVisible) {
                pendingSpace = false;
                gap = std::min(gap, (s - along(*prev)) / em - kCjkInkWidth);
            }
            float threshold = (cjkBefore && cjkAfter) ? kCjkGap
                              : (cjkBefore || cjkAfter) ? std::max(kCjkLatinGap, wordGap)
                                                        : wordGap;
            bool space = gap > threshold || (pendingSpace && gap >= kExplicitSpaceMinGap);
            if (layer.wordByWord && invisiblePair(*prev, g)) {
                // Each word placed on its own: a forward jump; a jump after a space glyph, even where
                // the next word's placement reaches back over it; and, where the layer writes no
                // space glyph at all (so its words are not kerned text), any jump.
                const float move = s - (along(*prev) + prev->adv);
                const bool jump = std::fabs(move) > kPenContinuity * em;
                space = space || move > kInvisibleWordJump * em || (jump && pendingSpace && !pendingVisible) ||
                        (jump && layer.spaceless);
            }
            if (space && items.size() > startSize && items.back() != kSpaceItem) items.push_back(kSpaceItem);
        }
        items.push_back(static_cast<int32_t>(gi));
        pendingSpace = pendingVisible = false;
        pen = prev ? std::max(pen, end(g)) : end(g);
        prev = &g;
    }
}

}  // namespace pdf::text
