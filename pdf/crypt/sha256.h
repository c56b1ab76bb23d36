// SHA-256 (FIPS 180): revision 5 and 6 password checks.
#pragma once
#include <string>
#include <string_view>

namespace pdf {

std::string sha256(std::string_view data);  // 32 bytes

}  // namespace pdf
