// SHA-512 and SHA-384 (FIPS 180): rounds of the revision-6 password hash.
#pragma once
#include <string>
#include <string_view>

namespace pdf {

std::string sha512(std::string_view data);  // 64 bytes
std::string sha384(std::string_view data);  // 48 bytes

}  // namespace pdf
