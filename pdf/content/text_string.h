// Text strings (ActualText and similar): UTF-16BE or UTF-8 with a byte order mark, otherwise
// the document encoding.
#pragma once
#include <string>

namespace pdf {
namespace content {

std::u32string decodeTextString(const std::string& bytes);

}  // namespace content
}  // namespace pdf
