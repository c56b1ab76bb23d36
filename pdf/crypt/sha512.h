// SHA-512 and SHA-384 (FIPS 180): rounds of the revision-6 password hash.
#pragma once
#include <string_view>

#include "crypt/secret.h"

namespace pdf {

// As sha256: working state wiped, the digests are Secrets.
Secret sha512(std::string_view data);  // 64 bytes
Secret sha384(std::string_view data);  // 48 bytes

}  // namespace pdf
