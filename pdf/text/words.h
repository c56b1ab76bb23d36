// Third stage: where the spaces go inside a line fragment.
#pragma once
#include <cstdint>
#include <vector>

#include "model/glyph.h"
#include "text/lines.h"

namespace pdf::text {

// An item of a line's text: a glyph index, or kSpaceItem for a word break.
constexpr int32_t kSpaceItem = -1;

// Appends the fragment's glyphs to items, with one kSpaceItem at each word break. A break is an
// explicit space glyph (unless its neighbours nearly touch, or spacing narrows it below a word
// space) or a gap, from where the previous glyph's drawing ends plus the fragment's letter spacing
// (the character spacing most of its glyphs carry) to the start of the next along the line, above
// the word threshold: kWordGap of the larger size, raised for letter-spaced fragments;
// kCjkLatinGap next to CJK; kCjkGap between two CJK characters. Invisible text (an OCR layer):
// drawn word by word, every forward jump over kInvisibleWordJump breaks; between two invisible
// CJK characters a space glyph does not, and the gap counts from kCjkInkWidth after the first
// too. Spaces never double and never start or end the fragment.
void appendWords(const std::vector<Glyph>& glyphs, const Line& line, std::vector<int32_t>& items);

// Text that wraps from one glyph to the next line at another joins without a space: both CJK, or
// a word broken at a soft hyphen.
bool joinsWithoutSpace(const Glyph& before, const Glyph& after);

// A drop capital goes on as the word of the line beside it, without a space: the line starts
// with no space glyph, less than kDropJoinGap of its size after the drop, with a lower-case letter
// after the capital (a dropped number or a word of its own has a space after it) or CJK after CJK.
// gap is from the drop's pen to the line's first glyph, in points.
bool dropContinuesWord(const Glyph& drop, const Glyph& first, float gap);

}  // namespace pdf::text
