// The engine's text encoders for front ends: pages come as UTF-32; files, pipes and Win32 want
// UTF-8 or UTF-16. One implementation (core/unicode.h) behind this door.
#pragma once
#include <string>
#include <string_view>

namespace pdf::api {

// Surrogates and values above U+10FFFF cannot be encoded and become U+FFFD.
std::string toUtf8(const std::u32string& text);
// Supplementary characters become surrogate pairs.
std::u16string toUtf16(const std::u32string& text);
// Malformed, overlong or surrogate sequences become one U+FFFD per bad byte run.
std::u32string fromUtf8(std::string_view bytes);
// Surrogate pairs are joined; an unpaired surrogate becomes U+FFFD.
std::u32string fromUtf16(std::u16string_view units);

}  // namespace pdf::api
