// The built-in encoding of a Type 1 font program: the /Encoding of its clear-text part.
#pragma once
#include <string>
#include <vector>

namespace pdf {

// code -> glyph name, 256 entries (empty = unencoded). `standard` is set when the program uses
// StandardEncoding. Returns false when no encoding is found.
bool parseType1Encoding(const std::string& program, std::vector<std::string>& names, bool& standard);

}  // namespace pdf
