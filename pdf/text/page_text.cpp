/*
 * Runs the text stages over one page and joins their results into one string, on request with the
 * glyph behind each character. Lines refer to glyphs by index and rows refer to lines by index, so
 * glyphs must keep their order once lines are built. Each row becomes a list of items, glyph
 * indices mixed with kSpaceItem, which is put in logical order before it is turned into
 * characters.
 */
#include "text/page_text.h"

#include <algorithm>
#include <utility>

#include "text/around_columns.h"
#include "text/bidi.h"
#include "text/blocks.h"
#include "text/hyphen.h"
#include "text/lines.h"
#include "text/order.h"
#include "text/placed_glyphs.h"
#include "text/serialize.h"
#include "text/words.h"

namespace pdf::text {
namespace {

// Cleaning keeps each glyph's content order (Glyph::seq, one number per glyph the interpreter
// shows), which leads back to its place in page.glyphs.
void traceOrigins(const PageContent& page, const std::vector<Glyph>& glyphs, std::vector<uint32_t>& origins) {
    std::vector<std::pair<uint32_t, uint32_t>> bySeq(page.glyphs.size());  // (seq, index), the first of equals first
    for (size_t i = 0; i < page.glyphs.size(); ++i) bySeq[i] = {page.glyphs[i].seq, uint32_t(i)};
    std::sort(bySeq.begin(), bySeq.end());
    origins.resize(glyphs.size());
    for (size_t i = 0; i < glyphs.size(); ++i) {
        // Index 0 sorts before any other, so equal numbers give the earliest glyph: seqs 5, 3, 5
        // sort to (3,1), (5,0), (5,2), and 5 finds index 0.
        auto it = std::lower_bound(bySeq.begin(), bySeq.end(), std::make_pair(glyphs[i].seq, uint32_t(0)));
        origins[i] = it != bySeq.end() ? it->second : 0;  // every cleaned glyph came from one of them
    }
}

// kTrack: trace is filled; a separate instance so that the text path pays nothing for it.
template <bool kTrack>
std::u32string assembleText(const PageContent& page, TextTrace* trace) {
    std::vector<Glyph> local;
    // When tracing, the glyphs live in the trace, so the indices in chars still resolve after the
    // return.
    std::vector<Glyph>& glyphs = kTrack ? trace->glyphs : local;
    glyphs = placedGlyphs(page);
    if constexpr (kTrack) {
        trace->chars.clear();
        traceOrigins(page, glyphs, trace->origins);
    }
    // Comes after the trace is reset, so an empty page leaves no stale entries in a reused trace.
    if (glyphs.empty()) return {};
    std::vector<Line> lines = buildLines(glyphs);
    std::vector<Row> rows = readingOrder(lines);
    placeAroundColumns(rows, lines, glyphs);
    std::vector<uint32_t> blocks = assignBlocks(rows, lines);

    std::vector<TextLine> text;
    text.reserve(rows.size());
    std::vector<int32_t> items;
    for (size_t r = 0; r < rows.size(); ++r) {
        items.clear();
        const Row& row = rows[r];
        for (size_t k = 0; k < row.lines.size(); ++k) {
            const Line& line = lines[row.lines[k]];
            bool wrap = k < row.wraps.size() && row.wraps[k];  // the cell's text goes on
            const Glyph* before = items.empty() || items.back() == kSpaceItem
                                      ? nullptr
                                      : &glyphs[static_cast<uint32_t>(items.back())];
            const Line* drop = k > 0 && lines[row.lines[k - 1]].drop && !line.drop ? &lines[row.lines[k - 1]] : nullptr;
            // Fragments are parted by one space, except where a wrapped cell or a drop initial
            // runs on into the same word.
            if (before && !(wrap && joinsWithoutSpace(*before, glyphs[line.glyphs.front()])) &&
                !(drop && dropContinuesWord(*before, glyphs[line.glyphs.front()], line.s0 - drop->s1)))
                items.push_back(kSpaceItem);
            appendWords(glyphs, line, items);
        }
        visualToLogical(items, glyphs);
        TextLine line;
        line.block = blocks[r];
        for (int32_t it : items) {
            if (it == kSpaceItem) {
                // Skips a space at the start of the line or after another one, which reordering
                // can bring about.
                if (!line.text.empty() && line.text.back() != U' ') {
                    line.text.push_back(U' ');
                    if constexpr (kTrack) line.sources.push_back(-1);
                }
            } else {
                line.text += glyphs[it].text;
                // One entry per character, not per glyph: a glyph with the text "ffi" adds its
                // index three times, keeping sources parallel to text.
                if constexpr (kTrack) line.sources.insert(line.sources.end(), glyphs[it].text.size(), it);
            }
        }
        text.push_back(std::move(line));
    }
    resolveSoftHyphens(text, kTrack);
    return serialize(text, kTrack ? &trace->chars : nullptr);
}

}  // namespace

std::u32string assemble(const PageContent& page, TextTrace* trace) {
    return trace ? assembleText<true>(page, trace) : assembleText<false>(page, nullptr);
}

}  // namespace pdf::text
