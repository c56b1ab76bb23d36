// The document encoding of text strings and of the older revisions' passwords: Latin-1 except
// for bytes 0x18-0x1F (spacing accents) and 0x80-0xA0 (typographic marks, ligatures, euro).
#pragma once
#include <cstdint>

namespace pdf {

// The character of a byte; 0 for the bytes the encoding leaves undefined.
char32_t docEncodingChar(uint8_t byte);
// The byte of a character; -1 when the encoding has none.
int docEncodingByte(char32_t c);

}  // namespace pdf
