/*
 * Joins the lines into the final string, trimming trailing spaces and parting blocks with an empty
 * line, while sources grows in step with it.
 */
#include "text/serialize.h"

namespace pdf::text {

std::u32string serialize(const std::vector<TextLine>& lines, std::vector<int32_t>* sources) {
    constexpr size_t kLineEndSize = sizeof(kLineEnd) / sizeof(kLineEnd[0]) - 1;
    std::u32string out;
    size_t total = 0;
    // 4 covers two line ends of two characters, the line's own and a block separator.
    for (const TextLine& l : lines) total += l.text.size() + 4;
    out.reserve(total);
    if (sources) {
        sources->clear();
        sources->reserve(total);
    }
    bool any = false;
    uint32_t block = 0;
    for (const TextLine& l : lines) {
        size_t end = l.text.find_last_not_of(U' ');
        // A blank line leaves block untouched, so blocks 0, 1 (blank), 2 get one separator, not
        // two.
        if (end == std::u32string::npos) continue;
        if (any && l.block != block) {
            out += kLineEnd;
            if (sources) sources->insert(sources->end(), kLineEndSize, -1);
        }
        out.append(l.text, 0, end + 1);
        out += kLineEnd;
        if (sources) {
            sources->insert(sources->end(), l.sources.begin(), l.sources.begin() + static_cast<std::ptrdiff_t>(end + 1));
            sources->insert(sources->end(), kLineEndSize, -1);
        }
        any = true;
        block = l.block;
    }
    return out;
}

}  // namespace pdf::text
