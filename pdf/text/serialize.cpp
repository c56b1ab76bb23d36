/*
 * Builds the page text in one pass, comparing each line's block with that of the last line
 * written.
 */
#include "text/serialize.h"

namespace pdf::text {

std::u32string serialize(const std::vector<TextLine>& lines) {
    std::u32string out;
    size_t total = 0;
    // Room for two line ends, the line's own and a block separator.
    for (const TextLine& l : lines) total += l.text.size() + 4;
    out.reserve(total);
    bool any = false;
    uint32_t block = 0;
    for (const TextLine& l : lines) {
        size_t end = l.text.find_last_not_of(U' ');
        if (end == std::u32string::npos) continue;
        if (any && l.block != block) out += kLineEnd;
        out.append(l.text, 0, end + 1);
        out += kLineEnd;
        any = true;
        block = l.block;
    }
    return out;
}

}  // namespace pdf::text
