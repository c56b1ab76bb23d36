/*
 * Turns one page's content into its final text. Cleaned glyphs become line fragments, then ordered
 * rows with block ids; each row is flattened to glyph indices and space markers, put in logical
 * order and spelled out. Soft hyphens wait until all rows exist, as they depend on where lines
 * end.
 */
#include "text/page_text.h"

#include "text/bidi.h"
#include "text/blocks.h"
#include "text/clean.h"
#include "text/hyphen.h"
#include "text/lines.h"
#include "text/order.h"
#include "text/serialize.h"
#include "text/words.h"

namespace pdf::text {

std::u32string assemble(const PageContent& page) {
    std::vector<Glyph> glyphs = clean(page);
    if (glyphs.empty()) return {};
    std::vector<Line> lines = buildLines(glyphs);
    std::vector<Row> rows = readingOrder(lines);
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
            // The kSpaceItem test must come first: the marker is no glyph index.
            if (!items.empty() && items.back() != kSpaceItem &&
                !(wrap && joinsWithoutSpace(glyphs[static_cast<uint32_t>(items.back())], glyphs[line.glyphs.front()])))
                items.push_back(kSpaceItem);
            appendWords(glyphs, line, items);
        }
        visualToLogical(items, glyphs);
        TextLine line;
        line.block = blocks[r];
        for (int32_t it : items) {
            if (it == kSpaceItem) {
                // Glyph text may itself end in a space, so the text is checked, not the items; a
                // leading marker adds nothing.
                if (!line.text.empty() && line.text.back() != U' ') line.text.push_back(U' ');
            } else {
                line.text += glyphs[it].text;
            }
        }
        text.push_back(std::move(line));
    }
    resolveSoftHyphens(text);
    return serialize(text);
}

}  // namespace pdf::text
