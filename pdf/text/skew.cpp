#include "text/skew.h"

#include <algorithm>
#include <cmath>

#include "text/thresholds.h"

namespace pdf::text {
namespace {

constexpr uint8_t kInvisible = 3;  // render mode: neither fill nor stroke
constexpr float kDegrees = 180.0f / 3.14159265358979f;

bool layerGlyph(const Glyph& g) {
    return g.renderMode == kInvisible && !g.vertical && g.dirX == 1 && g.dirY == 0 && !g.explicitSpace &&
           g.size > 0;
}

// Origins of the words of one line of the layer, as content order gives them.
class LineFit {
public:
    void add(float x, float y) {
        ++n_;
        sx_ += x;
        sy_ += y;
        sxx_ += double(x) * x;
        sxy_ += double(x) * y;
        x0_ = n_ == 1 ? x : std::min(x0_, x);
        x1_ = n_ == 1 ? x : std::max(x1_, x);
    }
    int words() const { return n_; }
    float length() const { return x1_ - x0_; }
    // Degrees, positive when the line runs down the page (display space, y down).
    float degrees() const {
        const double var = sxx_ - sx_ * sx_ / n_, cov = sxy_ - sx_ * sy_ / n_;
        return var > 0 ? static_cast<float>(std::atan(cov / var)) * kDegrees : 0;
    }
    void clear() { *this = LineFit(); }

private:
    int n_ = 0;
    double sx_ = 0, sy_ = 0, sxx_ = 0, sxy_ = 0;
    float x0_ = 0, x1_ = 0;
};

// A word of the layer: a run of its glyphs in content order in which the pen runs on.
struct Word {
    float x, y, end, size;
};

// Slopes, in degrees, from each word to the nearest word after it along its baseline, for a layer
// whose content order gives no lines (a table written column by column). Each word looks
// through at most kSkewNeighbourScan words after its end.
void neighbourSlopes(std::vector<Word>& words, std::vector<float>& slopes) {
    std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) { return a.x < b.x; });
    for (const Word& w : words) {
        auto it = std::lower_bound(words.begin(), words.end(), w.end, [](const Word& a, float x) { return a.x < x; });
        for (int k = 0; it != words.end() && k < kSkewNeighbourScan; ++it, ++k) {
            if (std::fabs(it->y - w.y) > kLineBaselineTolerance * std::max(w.size, it->size)) continue;
            if (it->x > w.x) slopes.push_back(std::atan((it->y - w.y) / (it->x - w.x)) * kDegrees);
            break;
        }
    }
}

// The median of the measurements, when enough of them agree on it; 0 otherwise.
float agreedSkew(std::vector<float>& slopes) {
    if (static_cast<int>(slopes.size()) < kSkewMinLines) return 0;
    auto mid = slopes.begin() + slopes.size() / 2;
    std::nth_element(slopes.begin(), mid, slopes.end());
    const float skew = *mid;
    if (std::fabs(skew) < kSkewMinDegrees || std::fabs(skew) > kSkewMaxDegrees) return 0;
    const auto agree = std::count_if(slopes.begin(), slopes.end(),
                                     [&](float s) { return std::fabs(s - skew) <= kDirectionJoinDegrees; });
    return agree >= kSkewAgreeShare * static_cast<float>(slopes.size()) ? skew : 0;
}

}  // namespace

void followSkew(std::vector<Glyph>& glyphs) {
    if (std::none_of(glyphs.begin(), glyphs.end(), layerGlyph)) return;
    std::vector<float> slopes;  // degrees, one per line long enough to measure
    std::vector<Word> words;
    LineFit fit;
    float size = 0;
    auto close = [&]() {
        if (fit.words() >= kSkewMinWords && fit.length() >= kSkewMinLength * size) slopes.push_back(fit.degrees());
        fit.clear();
    };
    const Glyph* prev = nullptr;
    float wordY = 0;  // origin of the current word
    for (const Glyph& g : glyphs) {
        if (!layerGlyph(g)) continue;
        if (prev) {
            const float em = std::max(prev->size, g.size), pen = prev->x + prev->adv;
            if (std::fabs(g.x - pen) <= kPenContinuity * em && g.y == prev->y) {  // the word goes on
                words.back().end = g.x + g.adv;
                prev = &g;
                continue;
            }
            // The next word of the line: ahead along it, on its baseline. Cells of a table row
            // and the lines of two columns drawn across the page are one line to the fit.
            const bool sameLine =
                g.x > pen - kPenContinuity * em && std::fabs(g.y - wordY) <= kLineBaselineTolerance * em;
            if (!sameLine) close();
        }
        if (fit.words() == 0) size = g.size;
        size = std::max(size, g.size);
        fit.add(g.x, g.y);
        words.push_back({g.x, g.y, g.x + g.adv, g.size});
        wordY = g.y;
        prev = &g;
    }
    close();
    if (static_cast<int>(slopes.size()) < kSkewMinLines) {
        slopes.clear();
        neighbourSlopes(words, slopes);
    }
    const float skew = agreedSkew(slopes);
    if (skew == 0) return;
    const float dx = std::cos(skew / kDegrees), dy = std::sin(skew / kDegrees);
    for (Glyph& g : glyphs)
        if (g.renderMode == kInvisible && !g.vertical && g.dirX == 1 && g.dirY == 0) {
            g.dirX = dx;
            g.dirY = dy;
        }
}

}  // namespace pdf::text
