// Conversions between the engine's UTF-32 text and the byte forms callers hand on.
#pragma once
#include <string>
#include <string_view>

namespace pdf {

// Surrogates and values above U+10FFFF cannot be encoded and become U+FFFD.
std::string toUtf8(const std::u32string& text);
// Supplementary characters become surrogate pairs.
std::u16string toUtf16(const std::u32string& text);
// Malformed, overlong or surrogate sequences become one U+FFFD per bad byte run.
std::u32string fromUtf8(std::string_view bytes);
// Surrogate pairs are joined; an unpaired surrogate becomes U+FFFD.
std::u32string fromUtf16(std::u16string_view units);

// One character at a time, for callers that keep the text in buffers of their own (a password):
// the UTF-8 bytes of c (1 to 4, U+FFFD for what cannot be encoded), and the character starting
// at bytes[i] (i < bytes.size()), i moved past it, as fromUtf8 reads it.
int utf8Bytes(char32_t c, char out[4]);
char32_t nextUtf8(std::string_view bytes, std::size_t& i);

}  // namespace pdf
