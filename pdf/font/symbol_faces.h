// Fonts whose codes are pictures or Greek rather than Latin text: Symbol and Wingdings, known by
// their names, and the private-use code points producers write for them in ToUnicode maps
// (U+F000 + code, the code point a symbol font's (3,0) cmap files the code under).
#pragma once
#include <cstdint>
#include <string>

namespace pdf {

enum class SymbolFace { None, Symbol, Wingdings };

// The face a BaseFont names (subset prefix and style suffixes allowed: "ABCDEF+SymbolMT",
// "Wingdings-Regular", "Wingdings,Bold"). Wingdings 2 and 3 and Webdings are other faces: None.
SymbolFace symbolFaceOf(const std::string& baseFont);

// The character `code` draws in `face`; false (out empty) when the code draws nothing known.
bool symbolFaceText(SymbolFace face, uint8_t code, std::u32string& out);

// True when `text` is one private-use code point U+F000-U+F0FF: the code it stands for in `code`.
bool symbolPrivateUseCode(const std::u32string& text, uint8_t& code);

// True for code points of the private-use areas (BMP and planes 15-16): no character of text
// a reader can use, though fonts draw something there.
bool isPrivateUse(char32_t c);

// Glyph names of the Symbol font's Greek letters that the glyph list gives as symbols (Omega as
// OHM SIGN, mu as MICRO SIGN); in that font they are the letters.
bool symbolGreekName(const std::string& name, std::u32string& out);

}  // namespace pdf
