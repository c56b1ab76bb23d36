#include "text/clean.h"

#include <algorithm>
#include <cmath>

#include "text/frame.h"
#include "text/normalize.h"
#include "text/thresholds.h"

namespace pdf::text {
namespace {

constexpr float kMaxCoordinate = 1e7f;  // beyond any page; keeps float arithmetic finite
constexpr float kFallbackSize = 10.0f;  // a glyph without a usable size on a page without any

float finiteOr(float v, float fallback) {
    if (!std::isfinite(v)) return fallback;
    return std::clamp(v, -kMaxCoordinate, kMaxCoordinate);
}

float medianSize(const std::vector<Glyph>& glyphs) {
    std::vector<float> sizes;
    sizes.reserve(glyphs.size());
    for (const Glyph& g : glyphs)
        if (std::isfinite(g.size) && g.size > 0) sizes.push_back(std::min(g.size, kMaxCoordinate));
    if (sizes.empty()) return kFallbackSize;
    auto mid = sizes.begin() + sizes.size() / 2;
    std::nth_element(sizes.begin(), mid, sizes.end());
    return *mid;
}

void sanitize(Glyph& g, float defaultSize) {
    g.x = finiteOr(g.x, 0);
    g.y = finiteOr(g.y, 0);
    g.adv = finiteOr(g.adv, 0);
    g.spacing = finiteOr(g.spacing, 0);
    g.dirX = finiteOr(g.dirX, 1);
    g.dirY = finiteOr(g.dirY, 0);
    g.size = (std::isfinite(g.size) && g.size > 0) ? std::min(g.size, kMaxCoordinate) : defaultSize;
    if (g.adv < 0) {  // drawn backwards (negative scaling): measure from the left end
        Frame f = frameOf(g);
        g.x += g.adv * f.ux;
        g.y += g.adv * f.uy;
        g.adv = -g.adv;
        g.spacing = -g.spacing;
    }
}

// True when no part of the glyph's cell (advance by ascent-to-descent; a size-wide column for
// vertical glyphs) lies on the page: text past the crop box is not shown, so it is not copied.
bool offPage(const Glyph& g, const PageInfo& page) {
    if (!(page.width > 0 && page.height > 0)) return false;  // no usable page box: keep everything
    const Frame f = frameOf(g);
    const float a0 = f.along(g.x, g.y), c0 = f.across(g.x, g.y);
    const float ascent = std::isfinite(g.ascent) ? g.ascent : 1.0f;
    const float descent = std::isfinite(g.descent) ? g.descent : 0.0f;
    const float up = g.vertical ? 0.5f * g.size : std::max(ascent, 0.0f) * g.size;
    const float down = g.vertical ? 0.5f * g.size : std::max(-descent, 0.0f) * g.size;
    float minX = kMaxCoordinate, maxX = -kMaxCoordinate, minY = kMaxCoordinate, maxY = -kMaxCoordinate;
    for (float along : {a0, a0 + g.adv})
        for (float across : {c0 - up, c0 + down}) {
            const float x = along * f.ux - across * f.uy, y = along * f.uy + across * f.ux;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    return maxX < 0 || minX > page.width || maxY < 0 || minY > page.height;
}

// Replaces each ActualText span by its text on the first glyph of the span.
void applyActualText(std::vector<Glyph>& glyphs, const std::vector<std::u32string>& actualTexts) {
    const size_t spans = actualTexts.size();
    std::vector<int64_t> first(spans, -1);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        int32_t k = glyphs[i].actualText;
        if (k < 0 || static_cast<size_t>(k) >= spans) {
            glyphs[i].actualText = -1;
            continue;
        }
        if (first[k] < 0) first[k] = static_cast<int64_t>(i);
    }
    // Stretch the carrier over the span's glyphs on its own line.
    std::vector<float> end(spans, 0);
    for (size_t k = 0; k < spans; ++k)
        if (first[k] >= 0) {
            const Glyph& g = glyphs[first[k]];
            end[k] = frameOf(g).along(g.x, g.y) + g.adv;
        }
    for (size_t i = 0; i < glyphs.size(); ++i) {
        int32_t k = glyphs[i].actualText;
        if (k < 0 || first[k] == static_cast<int64_t>(i)) continue;
        const Glyph& c = glyphs[first[k]];
        const Glyph& g = glyphs[i];
        Frame fc = frameOf(c), fg = frameOf(g);
        if (fc.key != fg.key) continue;
        float dt = std::fabs(fc.across(g.x, g.y) - fc.across(c.x, c.y));
        if (dt > kLineBaselineTolerance * std::max(c.size, g.size)) continue;
        end[k] = std::max(end[k], fc.along(g.x, g.y) + g.adv);
    }
    for (size_t i = 0; i < glyphs.size(); ++i) {
        Glyph& g = glyphs[i];
        int32_t k = g.actualText;
        if (k < 0) continue;
        if (first[k] == static_cast<int64_t>(i)) {
            Frame f = frameOf(g);
            g.text = actualTexts[k];
            g.adv = std::max(g.adv, end[k] - f.along(g.x, g.y));
            g.spacing = 0;  // the advance now spans the whole replaced text
            g.explicitSpace = false;
        } else {
            g.text.clear();
            g.explicitSpace = false;  // the replacement stands for the whole span
        }
    }
}

uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

uint64_t textHash(const std::u32string& s) {
    uint64_t h = 1469598103934665603ull;
    for (char32_t c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Open-addressing map from a cell key to the newest kept glyph in it; std::unordered_map's
// node per entry made this the slowest part of the stage.
class CellMap {
public:
    explicit CellMap(size_t expected) {
        size_t cap = 16;
        while (cap < expected * 2) cap <<= 1;
        keys_.assign(cap, 0);
        heads_.assign(cap, -1);
        mask_ = cap - 1;
    }
    int32_t find(uint64_t key) const {
        key |= 1;  // 0 marks an empty slot
        for (size_t i = start(key);; i = (i + 1) & mask_) {
            if (keys_[i] == key) return heads_[i];
            if (keys_[i] == 0) return -1;
        }
    }
    int32_t& slot(uint64_t key) {
        key |= 1;
        size_t i = start(key);
        while (keys_[i] != key && keys_[i] != 0) i = (i + 1) & mask_;
        keys_[i] = key;
        return heads_[i];
    }

private:
    size_t start(uint64_t key) const { return static_cast<size_t>(key >> 17) & mask_; }

    std::vector<uint64_t> keys_;
    std::vector<int32_t> heads_;
    size_t mask_ = 0;
};

uint64_t finalMix(uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return h;
}

// Drops overprinted copies. Kept glyphs go into a grid of cells twice as large as the
// tolerances, keyed by text, size and direction: a copy within the tolerances lies in the
// glyph's own cell or the nearest neighbour on each axis, 4 cells to look at.
void dropDuplicates(std::vector<Glyph>& glyphs) {
    struct Entry {
        uint32_t glyph;
        int32_t next;
        float along, across;
    };
    std::vector<Entry> entries;
    entries.reserve(glyphs.size());
    CellMap cells(glyphs.size());
    std::vector<char> keep(glyphs.size(), 1);
    std::vector<Frame> frames(glyphs.size());
    for (size_t i = 0; i < glyphs.size(); ++i) frames[i] = frameOf(glyphs[i]);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        if (isSpaceText(g.text)) continue;  // spaces are never evidence of bold
        const Frame& f = frames[i];
        const float tolA = kDuplicateAlong * g.size, tolC = kDuplicateAcross * g.size;
        const float a = f.along(g.x, g.y), c = f.across(g.x, g.y);
        const float fa = a / (2 * tolA), fc = c / (2 * tolC);
        const int64_t ca = static_cast<int64_t>(std::floor(fa)), cc = static_cast<int64_t>(std::floor(fc));
        const int64_t na = fa - static_cast<float>(ca) < 0.5f ? ca - 1 : ca + 1;
        const int64_t nc = fc - static_cast<float>(cc) < 0.5f ? cc - 1 : cc + 1;
        const uint64_t base = mix(mix(textHash(g.text), static_cast<uint64_t>(f.key)),
                                  static_cast<uint64_t>(std::lround(g.size * kDuplicateSizeSteps)));
        auto cellKey = [&](int64_t x, int64_t y) {
            return finalMix(mix(mix(base, static_cast<uint64_t>(x)), static_cast<uint64_t>(y)));
        };
        bool dup = false;
        for (int64_t xa : {ca, na})
            for (int64_t xc : {cc, nc}) {
                for (int32_t e = cells.find(cellKey(xa, xc)); e >= 0 && !dup; e = entries[e].next) {
                    const Entry& en = entries[e];
                    if (std::fabs(en.along - a) >= tolA || std::fabs(en.across - c) >= tolC) continue;
                    const Glyph& o = glyphs[en.glyph];
                    dup = o.text == g.text && frames[en.glyph].key == f.key &&
                          std::lround(o.size * kDuplicateSizeSteps) == std::lround(g.size * kDuplicateSizeSteps);
                }
            }
        if (dup) {
            keep[i] = 0;
            continue;
        }
        int32_t& head = cells.slot(cellKey(ca, cc));
        entries.push_back({static_cast<uint32_t>(i), head, a, c});
        head = static_cast<int32_t>(entries.size() - 1);
    }
    size_t w = 0;
    for (size_t i = 0; i < glyphs.size(); ++i)
        if (keep[i]) {
            if (w != i) glyphs[w] = std::move(glyphs[i]);
            ++w;
        }
    glyphs.resize(w);
}

}  // namespace

std::vector<Glyph> clean(const PageContent& page) {
    std::vector<Glyph> glyphs = page.glyphs;
    auto bySeq = [](const Glyph& a, const Glyph& b) { return a.seq < b.seq; };
    if (!std::is_sorted(glyphs.begin(), glyphs.end(), bySeq)) std::stable_sort(glyphs.begin(), glyphs.end(), bySeq);
    const float defaultSize = medianSize(glyphs);
    for (Glyph& g : glyphs) sanitize(g, defaultSize);
    applyActualText(glyphs, page.actualTexts);
    // An ActualText carrier stays: its span may reach onto the page.
    for (Glyph& g : glyphs)
        if (g.actualText < 0 && offPage(g, page.info)) {
            g.text.clear();
            g.explicitSpace = false;
        }

    size_t w = 0;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        Glyph& g = glyphs[i];
        bool wasSpace = g.explicitSpace;
        normalizeInPlace(g.text);
        if (g.text.empty() && wasSpace && g.actualText < 0) g.text = U" ";
        if (g.text.empty()) continue;
        g.explicitSpace = isSpaceText(g.text);
        if (g.explicitSpace) g.text = U" ";
        if (w != i) glyphs[w] = std::move(g);
        ++w;
    }
    glyphs.resize(w);
    dropDuplicates(glyphs);
    return glyphs;
}

}  // namespace pdf::text
