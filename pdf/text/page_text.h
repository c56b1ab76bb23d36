// A page's text: the text stages in sequence (clean, the skew of an upright invisible layer,
// nearly parallel directions made one, upright glyphs in vertical columns, lines, reading order,
// horizontal lines around vertical columns, blocks, words, right-to-left order, soft hyphens,
// serialisation).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "model/page.h"

namespace pdf::text {

// Where each character of a page's text came from, for a caller that maps text back onto the page.
struct TextTrace {
    std::vector<Glyph> glyphs;     // the cleaned glyphs (clean.h) the text was made of
    std::vector<uint32_t> origins; // per cleaned glyph: its index in PageContent::glyphs
    std::vector<int32_t> chars;    // per character of the text: index into glyphs, or -1 when no glyph drew it
};

// Every line ends with U+000D U+000A; an empty line separates blocks; an empty page gives "".
// trace, when given, is filled for the returned text; the text is the same either way.
std::u32string assemble(const PageContent& page, TextTrace* trace = nullptr);

}  // namespace pdf::text
