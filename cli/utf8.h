// UTF-32 to UTF-8 for pages the engine hands back as code points.
#pragma once
#include <string>

namespace cli {

// Code points that cannot be encoded (surrogates, beyond U+10FFFF) become U+FFFD.
void appendUtf8(std::string& out, const std::u32string& text);

}  // namespace cli
