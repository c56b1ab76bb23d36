// RC4 stream cipher: revisions 2 to 4 of the security handler (and V2 crypt filters).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace pdf {

// Encrypting and decrypting are the same operation: n bytes at p, in place. The key schedule is
// wiped before it returns.
void rc4InPlace(std::string_view key, char* p, std::size_t n);
// The same over a copy, for document data.
std::string rc4(std::string_view key, std::string_view data);

}  // namespace pdf
