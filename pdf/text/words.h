// Third stage: where the spaces go inside a line fragment.
#pragma once
#include <cstdint>
#include <vector>

#include "api/glyph.h"
#include "text/lines.h"

namespace pdf::text {

// An item of a line's text: a glyph index, or kSpaceItem for a word break.
constexpr int32_t kSpaceItem = -1;

// Appends the fragment's glyphs to items, with one kSpaceItem at each word break. A break is an
// explicit space glyph (unless its neighbours nearly touch) or a gap, from the pen position after
// the previous glyph to the start of the next along the line, above the word threshold:
// kWordGap of the larger size, raised for letter-spaced fragments; kCjkLatinGap next to CJK;
// kCjkGap between two CJK characters. Spaces never double and never start or end the fragment.
void appendWords(const std::vector<Glyph>& glyphs, const Line& line, std::vector<int32_t>& items);

}  // namespace pdf::text
