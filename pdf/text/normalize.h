// Per-character clean-up of glyph text: what one glyph says, independent of where it stands.
#pragma once
#include <string>

namespace pdf::text {

constexpr char32_t kSoftHyphen = 0x00AD;

// Folds the Latin family of spaces (tab, no-break, U+2000-U+200A, U+202F, U+205F) to U+0020,
// keeps the ideographic space U+3000, drops NUL and control characters and zero-width marks,
// expands ligatures and Arabic presentation forms, maps Kangxi and supplement radicals to the
// unified ideographs and vertical presentation forms to their horizontal forms.
// U+00AD is kept: whether it matters depends on where the line ends.
std::u32string normalizeText(const std::u32string& text);
// The same, leaving text as it is (and its storage) when no character changes.
void normalizeInPlace(std::u32string& text);

// True when text is one or more U+0020 and nothing else.
bool isSpaceText(const std::u32string& text);

}  // namespace pdf::text
