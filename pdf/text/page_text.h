// A page's text: the text stages in sequence (clean, lines, reading order, blocks, words,
// right-to-left order, soft hyphens, serialisation).
#pragma once
#include <string>

#include "model/page.h"

namespace pdf::text {

// Every line ends with U+000D U+000A; an empty line separates blocks; an empty page gives "".
std::u32string assemble(const PageContent& page);

}  // namespace pdf::text
