/*
 * Shuffles a 256-byte permutation by the key, then walks it to XOR one keystream byte into each
 * data byte; the state is local, so each call restarts the keystream.
 */
#include "crypt/rc4.h"

#include <cstdint>
#include <utility>

namespace pdf {

std::string rc4(std::string_view key, std::string_view data) {
    uint8_t s[256];
    for (int i = 0; i < 256; ++i) s[i] = static_cast<uint8_t>(i);
    std::string out(data);
    // Also keeps the modulo below from dividing by zero.
    if (key.empty()) return out;
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + static_cast<uint8_t>(key[static_cast<std::size_t>(i) % key.size()])) & 0xff;
        std::swap(s[i], s[j]);
    }
    int i = 0, j = 0;
    for (char& c : out) {
        i = (i + 1) & 0xff;
        j = (j + s[i]) & 0xff;
        std::swap(s[i], s[j]);
        c = static_cast<char>(static_cast<uint8_t>(c) ^ s[(s[i] + s[j]) & 0xff]);
    }
    return out;
}

}  // namespace pdf
