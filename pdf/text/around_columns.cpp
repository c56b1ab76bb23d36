#include "text/around_columns.h"

#include <algorithm>
#include <cmath>

#include "text/frame.h"
#include "text/script.h"
#include "text/thresholds.h"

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

// A page mostly of horizontal text with a few vertical pieces (labels of a form stacked down the
// cells): each piece is read just before the first horizontal row whose baseline lies under its
// top, pieces of one line (labels one above the other) apart.
void placeAmongRows(std::vector<Row>& rows, const std::vector<Line>& lines, const std::vector<int>& keys) {
    static const int across = directionKey(1, 0), down = directionKey(0, 1);
    std::vector<size_t> acrossRows;
    std::vector<float> baselines;
    for (size_t k = 0; k < rows.size(); ++k) {
        if (keys[k] != across) continue;
        float baseline = -INFINITY;
        for (uint32_t i : rows[k].lines) baseline = std::max(baseline, lines[i].t);
        acrossRows.push_back(k);
        baselines.push_back(baseline);
    }
    size_t pieces = 0;
    for (size_t k = 0; k < rows.size(); ++k)
        if (keys[k] == down) pieces += rows[k].lines.size();
    if (pieces > static_cast<size_t>(kAroundMaxSections)) return;  // no form labels: leave the order as it is
    std::vector<std::vector<Row>> ahead(rows.size());
    std::vector<Row> last;
    for (size_t k = 0; k < rows.size(); ++k) {
        if (keys[k] != down) continue;
        for (uint32_t i : rows[k].lines) {
            Box box;
            addLine(box, lines[i]);
            size_t place = rows.size();
            for (size_t a = 0; a < acrossRows.size() && place == rows.size(); ++a)
                if (baselines[a] > box.y0) place = acrossRows[a];
            Row piece{{i}, rows[k].column, {}};
            (place < rows.size() ? ahead[place] : last).push_back(std::move(piece));
        }
    }
    std::vector<Row> out;
    out.reserve(rows.size());
    for (size_t k = 0; k < rows.size(); ++k) {
        for (Row& r : ahead[k]) out.push_back(std::move(r));
        if (keys[k] != down) out.push_back(std::move(rows[k]));
    }
    for (Row& r : last) out.push_back(std::move(r));
    rows.swap(out);
}

}  // namespace

void placeAroundColumns(std::vector<Row>& rows, const std::vector<Line>& lines, const std::vector<Glyph>& glyphs) {
    static const int across = directionKey(1, 0), down = directionKey(0, 1);
    // Sections: runs of columns of one reading-order column (a tier of a page, a block of it).
    struct Section {
        size_t first = 0;  // its first row
        Box box;
        uint32_t seq = UINT32_MAX;  // content order of its first glyph
    };
    std::vector<Section> sections;
    std::vector<int> keys(rows.size());  // rows are moved out below: their direction is kept here
    Box columns;
    size_t cjk = 0, visible = 0, acrossGlyphs = 0;
    bool anyAcross = false;
    for (size_t k = 0; k < rows.size(); ++k) {
        const int key = keys[k] = rows[k].lines.empty() ? -1 : lines[rows[k].lines.front()].dirKey;
        anyAcross = anyAcross || key == across;
        if (key == across)
            for (uint32_t i : rows[k].lines)
                for (uint32_t g : lines[i].glyphs) acrossGlyphs += !glyphs[g].text.empty() && !glyphs[g].explicitSpace;
        if (key != down) continue;
        if (sections.empty() || k == 0 || keys[k - 1] != down || rows[k - 1].column != rows[k].column)
            sections.push_back(Section{k, {}, UINT32_MAX});
        Section& sec = sections.back();
        for (uint32_t i : rows[k].lines) {
            const Line& l = lines[i];
            addLine(columns, l);
            addLine(sec.box, l);
            sec.seq = std::min(sec.seq, l.firstSeq);
            for (uint32_t g : l.glyphs) {
                if (glyphs[g].text.empty() || glyphs[g].explicitSpace) continue;
                ++visible;
                if (isCjk(glyphs[g].text.front())) ++cjk;
            }
        }
    }
    if (!anyAcross || 2 * cjk <= visible) return;
    if (acrossGlyphs > visible) return placeAmongRows(rows, lines, keys);
    if (sections.size() > static_cast<size_t>(kAroundMaxSections)) {
        Section whole{sections.front().first, columns, UINT32_MAX};
        for (const Section& sec : sections) whole.seq = std::min(whole.seq, sec.seq);
        sections.assign(1, whole);
    }

    // Per section, the horizontal rows read just before it; then those read after everything.
    std::vector<std::vector<size_t>> ahead(sections.size());
    std::vector<size_t> last;
    for (size_t k = 0; k < rows.size(); ++k) {
        if (keys[k] != across) continue;
        Box box;
        float baseline = -INFINITY;  // the row's lowest: its descenders may reach into a section's top
        uint32_t seq = UINT32_MAX;
        for (uint32_t i : rows[k].lines) {
            addLine(box, lines[i]);
            baseline = std::max(baseline, lines[i].t);
            seq = std::min(seq, lines[i].firstSeq);
        }
        size_t place = sections.size();
        if (box.x0 >= columns.x1 && box.y0 < columns.y1) place = 0;  // right of the columns: read first
        for (size_t s = 0; place == sections.size() && s < sections.size(); ++s) {
            const Box& sec = sections[s].box;
            if (sec.y0 < baseline) continue;
            // Right over the section and drawn after it: as likely its caption or labels as its heading.
            const bool over = box.x0 < sec.x1 && box.x1 > sec.x0;
            if (!over || seq < sections[s].seq) place = s;
            break;
        }
        (place < sections.size() ? ahead[place] : last).push_back(k);
    }
    std::vector<Row> out;
    out.reserve(rows.size());
    size_t next = 0;
    for (size_t k = 0; k < rows.size(); ++k) {
        for (; next < sections.size() && sections[next].first == k; ++next)
            for (size_t h : ahead[next]) out.push_back(std::move(rows[h]));
        if (keys[k] != across) out.push_back(std::move(rows[k]));
    }
    for (size_t k : last) out.push_back(std::move(rows[k]));
    rows.swap(out);
}

}  // namespace pdf::text
