// Character classes the layout stages decide with: which scripts take spaces, which run right
// to left. Small ranges, no tables: enough for spacing and line direction.
#pragma once

namespace pdf::text {

// Ideographs, kana, bopomofo, hangul, CJK punctuation and full-width forms: written without
// spaces between characters.
bool isCjk(char32_t c);
// Hebrew, Arabic, Syriac, Thaana, N'Ko and their presentation forms.
bool isRtl(char32_t c);
// A character with a strong left-to-right direction (letters of the other scripts).
bool isStrongLtr(char32_t c);
// ASCII, Arabic-Indic and full-width digits: they keep left-to-right order inside RTL text.
bool isDigit(char32_t c);
// Separators that stay inside a number ("1,000.5", "12:30", "3/4", "-5").
bool isNumberSeparator(char32_t c);
// The mirrored bracket for text laid out right to left, or c itself.
char32_t mirrored(char32_t c);

}  // namespace pdf::text
