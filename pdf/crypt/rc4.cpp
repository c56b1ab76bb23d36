/*
 * Applies RC4 to a buffer in place or to a copy, building a fresh permutation from the key on each
 * call, so no keystream position carries over between calls.
 */
#include "crypt/rc4.h"

#include <cstdint>
#include <utility>

#include "crypt/secret.h"

namespace pdf {

void rc4InPlace(std::string_view key, char* p, std::size_t n) {
    // An empty key leaves the data as it is; the modulo below would otherwise divide by zero.
    if (key.empty()) return;
    uint8_t s[256];
    for (int i = 0; i < 256; ++i) s[i] = static_cast<uint8_t>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + static_cast<uint8_t>(key[static_cast<std::size_t>(i) % key.size()])) & 0xff;
        std::swap(s[i], s[j]);
    }
    int i = 0, j = 0;
    for (std::size_t k = 0; k < n; ++k) {
        i = (i + 1) & 0xff;
        j = (j + s[i]) & 0xff;
        std::swap(s[i], s[j]);
        p[k] = static_cast<char>(static_cast<uint8_t>(p[k]) ^ s[(s[i] + s[j]) & 0xff]);
    }
    wipeBytes(s, sizeof s);
}

std::string rc4(std::string_view key, std::string_view data) {
    std::string out(data);
    rc4InPlace(key, out.data(), out.size());
    return out;
}

}  // namespace pdf
