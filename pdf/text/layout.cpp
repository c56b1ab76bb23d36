/*
 * Draws a page's glyphs as fixed-width text. The line fragments are split by direction, and each
 * direction is measured for a cell pitch and an origin that its rows share, which is what lines up
 * columns from row to row. Rows are then written in baseline order, their fragments padded to
 * their cells and large gaps turned into empty lines. Lines refer to glyphs by index, so the glyph
 * vector has to keep its order throughout.
 */
#include "text/layout.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "text/bidi.h"
#include "text/cell_width.h"
#include "text/lines.h"
#include "text/normalize.h"
#include "text/placed_glyphs.h"
#include "text/serialize.h"
#include "text/thresholds.h"
#include "text/words.h"

namespace pdf::text {
namespace {

// The lower median: of two middle values the smaller.
float median(std::vector<float>& v) {
    // v must not be empty, since size() - 1 would wrap; its elements are reordered. Four values
    // give index 1, the second smallest.
    auto mid = v.begin() + static_cast<std::ptrdiff_t>((v.size() - 1) / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

int cells(const std::u32string& s) {
    int n = 0;
    for (char32_t c : s) n += cellWidth(c);
    return n;
}

struct GridRow {
    float t = 0;                  // baseline across the lines
    std::vector<uint32_t> lines;  // fragments, ordered along the line below
};

// Cell pitch along the lines of one direction, in points.
float gridPitch(const std::vector<Glyph>& glyphs, const std::vector<Line>& lines,
                const std::vector<uint32_t>& members) {
    // Advances are taken per cell, so a glyph two cells wide with an advance of 12 counts as 6,
    // like a narrow one of 6. Without a usable advance the median fragment size sets the pitch,
    // which needs at least one member.
    std::vector<float> perCell, sizes;
    for (uint32_t li : members) {
        sizes.push_back(lines[li].size);
        for (uint32_t gi : lines[li].glyphs) {
            const Glyph& g = glyphs[gi];
            const int n = cells(g.text);
            if (!g.explicitSpace && n > 0 && g.adv > 0) perCell.push_back(g.adv / static_cast<float>(n));
        }
    }
    if (!perCell.empty()) return kLayoutPitchShare * median(perCell);
    return kLayoutFallbackPitch * median(sizes);
}

// One row's text on the grid: each fragment starts at its cell, or one blank after the text
// before it when that runs further.
std::u32string rowText(std::vector<Glyph>& glyphs, const std::vector<Line>& lines, const GridRow& row,
                       float origin, float pitch, std::vector<int32_t>& items) {
    std::u32string out;
    // Counted in cells, not characters, so that wide characters push the next fragment as far as
    // they reach.
    int used = 0;
    for (uint32_t li : row.lines) {
        items.clear();
        appendWords(glyphs, lines[li], items);
        visualToLogical(items, glyphs);
        int cell = static_cast<int>(std::lround((lines[li].s0 - origin) / pitch));
        // If 10 cells are used and the fragment belongs at cell 8, it starts at 11, keeping one
        // blank between the two.
        if (used > 0) cell = std::max(cell, used + 1);
        out.append(static_cast<std::size_t>(std::max(cell - used, 0)), U' ');
        used = std::max(cell, used);
        static const std::u32string kBlank = U" ";
        for (int32_t it : items) {
            const std::u32string& piece = it == kSpaceItem ? kBlank : glyphs[it].text;
            out += piece;
            used += cells(piece);
        }
    }
    // A soft hyphen is drawn only where the line breaks.
    const std::size_t end = out.find_last_not_of(U' ');
    if (end == std::u32string::npos) return {};
    out.resize(end + 1);
    // Only the last character can stand at the break, so it becomes a visible hyphen before the
    // remaining soft hyphens are erased.
    if (out.back() == kSoftHyphen) out.back() = U'-';
    out.erase(std::remove(out.begin(), out.end(), kSoftHyphen), out.end());
    return out;
}

void layoutDirection(std::vector<Glyph>& glyphs, const std::vector<Line>& lines,
                     const std::vector<uint32_t>& members, std::u32string& out) {
    const float pitchMeasured = gridPitch(glyphs, lines, members);
    float origin = INFINITY, end = -INFINITY;
    std::map<uint32_t, GridRow> byRow;
    for (uint32_t li : members) {
        origin = std::min(origin, lines[li].s0);
        end = std::max(end, lines[li].s1);
        GridRow& r = byRow[lines[li].row];
        r.t = lines[li].rowT;
        r.lines.push_back(li);
    }
    // A very wide span coarsens the pitch to hold the grid near kLayoutMaxColumns; the small floor
    // keeps the division in rowText from meeting zero.
    const float pitch = std::max({pitchMeasured, (end - origin) / kLayoutMaxColumns, 1e-3f});

    std::vector<GridRow> rows;
    rows.reserve(byRow.size());
    for (auto& [id, r] : byRow) {
        // rowText only moves forward, so fragments must come in order of their start.
        std::sort(r.lines.begin(), r.lines.end(), [&](uint32_t a, uint32_t b) { return lines[a].s0 < lines[b].s0; });
        rows.push_back(std::move(r));
    }
    std::stable_sort(rows.begin(), rows.end(), [](const GridRow& a, const GridRow& b) { return a.t < b.t; });

    // The usual distance between rows is one line; gaps are counted in it.
    std::vector<float> steps;
    // Rows on one baseline are left out, as their zero steps would pull the median down.
    for (std::size_t i = 1; i < rows.size(); ++i)
        if (rows[i].t > rows[i - 1].t) steps.push_back(rows[i].t - rows[i - 1].t);
    // Zero, when no two rows differ in baseline, turns empty lines off.
    const float spacing = steps.empty() ? 0 : median(steps);

    std::vector<int32_t> items;
    bool any = false;
    float lastT = 0;
    for (const GridRow& r : rows) {
        std::u32string text = rowText(glyphs, lines, r, origin, pitch, items);
        if (text.empty()) continue;
        if (any && spacing > 0) {
            // With a spacing of 12, a gap of 36 rounds to 3 steps and gives 2 empty lines. The gap
            // runs from the last row that had text, so skipped rows count towards it.
            const long blanks = std::lround((r.t - lastT) / spacing) - 1;
            for (long i = 0; i < std::min<long>(blanks, kLayoutMaxBlankLines); ++i) out += kLineEnd;
        }
        out += text;
        out += kLineEnd;
        any = true;
        lastT = r.t;
    }
}

}  // namespace

// Groups the fragments by direction key, then orders the groups by their smallest firstSeq,
// because the map would leave them in key order. A direction that yields no text adds no separator
// either.
std::u32string layoutText(const PageContent& page) {
    std::vector<Glyph> glyphs = placedGlyphs(page);
    if (glyphs.empty()) return {};
    const std::vector<Line> lines = buildLines(glyphs);

    struct Direction {
        uint32_t firstSeq = UINT32_MAX;
        std::vector<uint32_t> lines;
    };
    std::map<int, Direction> byKey;
    for (uint32_t li = 0; li < lines.size(); ++li) {
        Direction& d = byKey[lines[li].dirKey];
        d.firstSeq = std::min(d.firstSeq, lines[li].firstSeq);
        d.lines.push_back(li);
    }
    std::vector<Direction> directions;
    for (auto& [key, d] : byKey) directions.push_back(std::move(d));
    std::sort(directions.begin(), directions.end(),
              [](const Direction& a, const Direction& b) { return a.firstSeq < b.firstSeq; });

    std::u32string out, part;
    for (const Direction& d : directions) {
        part.clear();
        layoutDirection(glyphs, lines, d.lines, part);
        if (part.empty()) continue;
        if (!out.empty()) out += kLineEnd;
        out += part;
    }
    return out;
}

}  // namespace pdf::text
