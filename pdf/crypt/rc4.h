// RC4 stream cipher: revisions 2 to 4 of the security handler (and V2 crypt filters).
#pragma once
#include <string>
#include <string_view>

namespace pdf {

// Encrypting and decrypting are the same operation.
std::string rc4(std::string_view key, std::string_view data);

}  // namespace pdf
