#include "text/stacks.h"

#include <algorithm>
#include <cmath>

#include "text/frame.h"
#include "text/script.h"
#include "text/thresholds.h"

namespace pdf::text {
namespace {

// A piece of a possible column: glyphs [first, last) of one kind, and its box in display space.
struct Piece {
    size_t first = 0, last = 0;
    bool upright = false;   // horizontal glyphs, to be given the column's flow
    bool vertical = false;  // a glyph of writing mode 1
    bool cjk = false;
    float size = 0;
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};

// The direction group of glyphs that flow down the page.
int downKey() {
    static const int key = directionKey(0, 1);
    return key;
}

bool hasCjk(const Glyph& g) {
    for (char32_t c : g.text)
        if (isCjk(c)) return true;
    return false;
}

bool visible(const Glyph& g) { return !g.text.empty() && !g.explicitSpace; }

// Whether glyph b goes on the upright run that ends with a: same baseline, starting about where a
// ends.
bool continuesRun(const Glyph& a, const Glyph& b) {
    const float s = std::max(a.size, b.size);
    const float gap = b.x - (a.x + a.adv);
    return std::fabs(b.y - a.y) <= kStackRunSlack * s && gap >= -kStackRunSlack * s && gap <= kWordGap * s &&
           std::fabs(a.size - b.size) <= kStackRunSlack * s;
}

// Whether b stands under a in one column.
bool stacks(const Piece& a, const Piece& b) {
    const float s = std::max(a.size, b.size);
    const float gap = b.y0 - a.y1;
    const float most = a.vertical && b.upright ? kStackFootGapMax : kStackGapMax;
    if (gap > most * s || gap < -kStackOverlapMax * s) return false;
    const float overlap = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
    return overlap >= kStackAlign * std::min(a.x1 - a.x0, b.x1 - b.x0);
}

class Stacker {
public:
    explicit Stacker(std::vector<Glyph>& glyphs) : g_(glyphs) {}

    void run() {
        std::vector<Piece> column;
        size_t i = 0;
        Piece p;
        while (next(i, p)) {
            if (!column.empty() && !stacks(column.back(), p)) {
                finish(column);
                column.clear();
            }
            if (p.upright && p.x1 - p.x0 > kStackPieceMaxWidth * p.size) {
                finish(column);  // a line of horizontal text: no column runs through it
                column.clear();
                continue;
            }
            column.push_back(p);
        }
        finish(column);
    }

private:
    // The piece that starts at glyph i (spaces are skipped); false at the end.
    bool next(size_t& i, Piece& p) {
        while (i < g_.size() && !visible(g_[i])) ++i;
        if (i >= g_.size()) return false;
        const Glyph& a = g_[i];
        const int key = frameOf(a).key;
        p = Piece{};
        p.first = i;
        p.size = a.size;
        p.cjk = hasCjk(a);
        if (key == 0 && !a.vertical) {
            p.upright = true;
            size_t e = i + 1;
            while (e < g_.size() && visible(g_[e]) && !g_[e].vertical && frameOf(g_[e]).key == 0 &&
                   continuesRun(g_[e - 1], g_[e])) {
                p.cjk = p.cjk || hasCjk(g_[e]);
                ++e;
            }
            p.last = e;
            p.x0 = a.x;
            p.x1 = std::max(a.x, g_[e - 1].x + g_[e - 1].adv);
            p.y0 = a.y - kStackAscent * a.size;
            p.y1 = p.y0 + a.size;
        } else {
            p.last = i + 1;
            p.vertical = a.vertical;
            if (key != downKey()) {  // another direction: a piece that stacks with nothing
                p.x0 = p.x1 = a.x;
                p.y0 = -INFINITY;
                p.y1 = INFINITY;
            } else if (a.vertical) {  // origin at the top centre of the em box
                p.x0 = a.x - 0.5f * a.size;
                p.x1 = a.x + 0.5f * a.size;
                p.y0 = a.y;
                p.y1 = a.y + a.adv;
            } else {  // turned clockwise: the em box lies right of the baseline
                p.x0 = a.x - (1 - kStackAscent) * a.size;
                p.x1 = a.x + kStackAscent * a.size;
                p.y0 = a.y;
                p.y1 = a.y + a.adv;
            }
        }
        i = p.last;
        return true;
    }

    void finish(const std::vector<Piece>& column) {
        if (column.size() < static_cast<size_t>(kStackMinPieces)) return;
        bool cjk = false, vertical = false, upright = false;
        for (const Piece& p : column) {
            cjk = cjk || p.cjk;
            vertical = vertical || p.vertical;
            upright = upright || p.upright;
        }
        if (!cjk || !upright) return;
        for (const Piece& p : column)
            if (p.upright) turn(p, vertical);
    }

    // The piece's glyphs flow down its box, each over its share of the box's height.
    void turn(const Piece& p, bool vertical) {
        const float width = p.x1 - p.x0, height = p.y1 - p.y0;
        for (size_t k = p.first; k < p.last; ++k) {
            Glyph& g = g_[k];
            const float from = width > 0 ? (g.x - p.x0) / width : 0;
            const float share = width > 0 ? std::max(g.adv, 0.0f) / width : 1;
            g.y = p.y0 + from * height;
            g.adv = share * height;
            g.x = vertical ? (p.x0 + p.x1) / 2 : p.x0 + (1 - kStackAscent) * p.size;
            g.dirX = 0;
            g.dirY = 1;
            g.vertical = vertical;
            if (!vertical) {  // the em box, where the text map draws the glyph
                g.ascent = kStackAscent;
                g.descent = kStackAscent - 1;
            }
            g.spacing = 0;  // character spacing ran across the column, not down it
        }
    }

    std::vector<Glyph>& g_;
};

}  // namespace

void stackUprightGlyphs(std::vector<Glyph>& glyphs) {
    // A column needs a CJK piece: a page without any is left as it is after one scan.
    if (std::none_of(glyphs.begin(), glyphs.end(), hasCjk)) return;
    Stacker(glyphs).run();
}

}  // namespace pdf::text
