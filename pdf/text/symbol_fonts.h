// Characters of symbol fonts written in the private use area. Word processors write a bullet or a
// sign picked from a symbol font (Symbol, Wingdings) as U+F020-U+F0FF, the font's own code plus
// 0xF000, and producers copy that into ToUnicode: pasted, it is a box or garbage. The font's
// name says which character set the code belongs to.
#pragma once
#include <string>

namespace pdf::text {

// The character that private-use code c stands for in the font named fontName (a subset prefix
// is allowed), or 0 when c is not such a code, the font is no known symbol font or the code
// means nothing known in it.
char32_t symbolFontChar(const std::string& fontName, char32_t c);

}  // namespace pdf::text
