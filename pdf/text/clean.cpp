#include "text/clean.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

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
    g.dirX = finiteOr(g.dirX, 1);
    g.dirY = finiteOr(g.dirY, 0);
    g.size = (std::isfinite(g.size) && g.size > 0) ? std::min(g.size, kMaxCoordinate) : defaultSize;
    if (g.adv < 0) {  // drawn backwards (negative scaling): measure from the left end
        Frame f = frameOf(g);
        g.x += g.adv * f.ux;
        g.y += g.adv * f.uy;
        g.adv = -g.adv;
    }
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

// Drops overprinted copies. Kept glyphs go into a grid whose cells are as large as the
// tolerances, keyed by text, size and direction, so each glyph looks at 9 cells only.
void dropDuplicates(std::vector<Glyph>& glyphs) {
    struct Entry {
        uint32_t glyph;
        int32_t next;
    };
    std::vector<Entry> entries;
    std::unordered_map<uint64_t, int32_t> heads;
    heads.reserve(glyphs.size() * 2);
    std::vector<char> keep(glyphs.size(), 1);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        if (isSpaceText(g.text)) continue;  // spaces are never evidence of bold
        Frame f = frameOf(g);
        const float cellA = kDuplicateAlong * g.size, cellC = kDuplicateAcross * g.size;
        const float a = f.along(g.x, g.y), c = f.across(g.x, g.y);
        const int64_t ca = static_cast<int64_t>(std::floor(a / cellA));
        const int64_t cc = static_cast<int64_t>(std::floor(c / cellC));
        const uint64_t base = mix(mix(textHash(g.text), static_cast<uint64_t>(f.key)),
                                  static_cast<uint64_t>(std::lround(g.size * 8)));
        bool dup = false;
        for (int64_t da = -1; da <= 1 && !dup; ++da)
            for (int64_t dc = -1; dc <= 1 && !dup; ++dc) {
                auto it = heads.find(mix(mix(base, static_cast<uint64_t>(ca + da)), static_cast<uint64_t>(cc + dc)));
                if (it == heads.end()) continue;
                for (int32_t e = it->second; e >= 0; e = entries[e].next) {
                    const Glyph& o = glyphs[entries[e].glyph];
                    if (o.text != g.text || frameOf(o).key != f.key) continue;
                    if (std::lround(o.size * 8) != std::lround(g.size * 8)) continue;
                    if (std::fabs(f.along(o.x, o.y) - a) < cellA && std::fabs(f.across(o.x, o.y) - c) < cellC) {
                        dup = true;
                        break;
                    }
                }
            }
        if (dup) {
            keep[i] = 0;
            continue;
        }
        int32_t& head = heads.try_emplace(mix(mix(base, static_cast<uint64_t>(ca)), static_cast<uint64_t>(cc)), -1).first->second;
        entries.push_back({static_cast<uint32_t>(i), head});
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
    std::stable_sort(glyphs.begin(), glyphs.end(), [](const Glyph& a, const Glyph& b) { return a.seq < b.seq; });
    const float defaultSize = medianSize(glyphs);
    for (Glyph& g : glyphs) sanitize(g, defaultSize);
    applyActualText(glyphs, page.actualTexts);

    size_t w = 0;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        Glyph& g = glyphs[i];
        bool wasSpace = g.explicitSpace;
        g.text = normalizeText(g.text);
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
