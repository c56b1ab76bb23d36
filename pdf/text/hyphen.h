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
};

void resolveSoftHyphens(std::vector<TextLine>& lines);

}  // namespace pdf::text
