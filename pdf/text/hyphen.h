// Soft hyphens (U+00AD) mark where a producer broke a word. In the middle of a line they are
// invisible and dropped; at the end of a line the word is joined: the first word of the next line
// of the same block moves up, and that line is dropped if nothing else was on it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pdf::text {

struct TextLine {
    std::u32string text;
    uint32_t block = 0;
    // Per character of text, where it came from (an index the caller chose, or -1); kept in step
    // with text by the later stages only when they are asked to, empty otherwise.
    std::vector<int32_t> sources;
};

// withSources: every line's sources is as long as its text, and is edited along with it.
void resolveSoftHyphens(std::vector<TextLine>& lines, bool withSources = false);

}  // namespace pdf::text
