// Character classes the layout stages decide with: which scripts take spaces, which run right
// to left. Small ranges, no tables: enough for spacing and line direction.
#pragma once
#include <cstdint>

namespace pdf::text {

// Ideographs, kana, bopomofo, hangul, CJK punctuation and full-width forms: written without
// spaces between characters.
bool isCjk(char32_t c);
// Hyphens a line can end with in the middle of a word: hyphen-minus, U+2010, U+2011, soft hyphen.
bool isHyphen(char32_t c);
// Hebrew, Arabic, Syriac, Thaana, N'Ko and their presentation forms.
bool isRtl(char32_t c);
// A character with a strong left-to-right direction (letters of the other scripts).
bool isStrongLtr(char32_t c);
// Bidirectional character types the line reordering needs (bidi.h): strong left-to-right and
// right-to-left, European and Arabic numbers, the separators and terminators that join a number
// (ES "+-", CS ",.:/", ET "%$#°"), white space and other neutrals.
enum class BidiType : uint8_t { L, R, EN, AN, ES, CS, ET, WS, ON };
BidiType bidiType(char32_t c);
// Combining marks drawn over the letter before them: general diacritics and the Hebrew and
// Arabic points and vowel signs.
bool isCombiningMark(char32_t c);
// The mirrored bracket for text laid out right to left, or c itself.
char32_t mirrored(char32_t c);
// True for the opening bracket of a mirrored pair ("(", "[", "{", "<", guillemets, angle brackets).
bool isOpeningBracket(char32_t c);

}  // namespace pdf::text
