// The page as it is laid out, for reading in a fixed-width font: each visual line on a line of
// its own, top to bottom, and each of its pieces (a line fragment, lines.h) starting in the
// cell of a grid nearest to where it stands, so that the columns of a table line up. Empty
// lines stand for vertical gaps (kLayoutMaxBlankLines). Every direction of text gets a grid of
// its own, in the order its first glyph was drawn, apart by an empty line.
#pragma once
#include <string>

#include "model/page.h"

namespace pdf::text {

// Lines end with U+000D U+000A, without trailing blanks; an empty page gives "".
std::u32string layoutText(const PageContent& page);

}  // namespace pdf::text
