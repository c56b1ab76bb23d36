#include "text/around_columns.h"

#include <algorithm>
#include <cmath>

#include "text/frame.h"
#include "text/script.h"

namespace pdf::text {
namespace {

struct Box {
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    void add(float x, float y) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
};

// A line's box in display space: its extent along and its core across, turned back by its frame.
void addLine(Box& box, const Line& l) {
    const float nx = -l.uy, ny = l.ux;  // across the line
    for (float s : {l.s0, l.s1})
        for (float t : {l.top, l.bottom}) box.add(s * l.ux + t * nx, s * l.uy + t * ny);
}

int keyOf(float dx, float dy) {
    Glyph g;
    g.dirX = dx;
    g.dirY = dy;
    return frameOf(g).key;
}

}  // namespace

void placeAroundColumns(std::vector<Row>& rows, const std::vector<Line>& lines, const std::vector<Glyph>& glyphs) {
    static const int across = keyOf(1, 0), down = keyOf(0, 1);
    Box columns;
    uint32_t columnsSeq = UINT32_MAX;  // content order of the columns' first glyph
    size_t cjk = 0, visible = 0;
    bool anyAcross = false;
    for (const Row& r : rows)
        for (uint32_t i : r.lines) {
            const Line& l = lines[i];
            anyAcross = anyAcross || l.dirKey == across;
            if (l.dirKey != down) continue;
            addLine(columns, l);
            columnsSeq = std::min(columnsSeq, l.firstSeq);
            for (uint32_t g : l.glyphs) {
                if (glyphs[g].text.empty() || glyphs[g].explicitSpace) continue;
                ++visible;
                if (isCjk(glyphs[g].text.front())) ++cjk;
            }
        }
    if (!anyAcross || 2 * cjk <= visible) return;

    std::vector<Row> before, rest, after;
    for (Row& r : rows) {
        if (lines[r.lines.front()].dirKey != across) {
            rest.push_back(std::move(r));
            continue;
        }
        Box box;
        float baseline = -INFINITY;  // the row's lowest: its descenders may reach into the columns' top
        for (uint32_t i : r.lines) {
            addLine(box, lines[i]);
            baseline = std::max(baseline, lines[i].t);
        }
        uint32_t seq = UINT32_MAX;
        for (uint32_t i : r.lines) seq = std::min(seq, lines[i].firstSeq);
        // Over the columns and drawn after them: as likely a caption of the columns as their heading.
        const bool over = box.x0 < columns.x1 && box.x1 > columns.x0;
        const bool above = baseline <= columns.y0 && (!over || seq < columnsSeq);
        const bool right = box.x0 >= columns.x1 && box.y0 < columns.y1;
        (above || right ? before : after).push_back(std::move(r));
    }
    rows.clear();
    for (auto* part : {&before, &rest, &after})
        for (Row& r : *part) rows.push_back(std::move(r));
}

}  // namespace pdf::text
