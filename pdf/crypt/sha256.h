// SHA-256 (FIPS 180): revision 5 and 6 password checks.
#pragma once
#include <string_view>

#include "crypt/secret.h"

namespace pdf {

// Its input is a password or material derived from it: working state is wiped, the digest is a Secret.
Secret sha256(std::string_view data);  // 32 bytes

}  // namespace pdf
