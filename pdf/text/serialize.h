// Last stage: lines to the text callers receive. Every line ends with CR LF (a lone LF joins
// lines in a multi-line edit control); an empty line separates blocks; no trailing spaces; an
// empty page gives no text at all. Pages are joined by the document with one empty line.
#pragma once
#include <string>
#include <vector>

#include "text/hyphen.h"

namespace pdf::text {

constexpr char32_t kLineEnd[] = U"\r\n";

// sources, when given, receives per character of the result its line's source (TextLine::sources,
// which must then be as long as the text), or -1 for line ends.
std::u32string serialize(const std::vector<TextLine>& lines, std::vector<int32_t>* sources = nullptr);

}  // namespace pdf::text
