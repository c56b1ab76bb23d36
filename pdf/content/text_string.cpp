/*
 * Turns the bytes of a text string into UTF-32, choosing the decoder by the leading bytes: FE FF
 * leads to UTF-16BE, EF BB BF to UTF-8, and otherwise each byte goes through docEncodingChar. The
 * two Unicode decoders get the mark's length as their start offset, so the mark is not in the
 * result. They put U+FFFD in place of malformed units and carry on.
 */
#include "content/text_string.h"

#include <cstdint>

#include "core/doc_encoding.h"

namespace pdf {
namespace content {
namespace {

std::u32string fromUtf16be(const std::string& s, std::size_t from) {
    std::u32string out;
    out.reserve((s.size() - from) / 2);
    // Stops when fewer than two bytes remain, so an odd last byte is dropped.
    for (std::size_t i = from; i + 1 < s.size(); i += 2) {
        char32_t u = (uint8_t(s[i]) << 8) | uint8_t(s[i + 1]);
        if (u >= 0xD800 && u < 0xDC00 && i + 3 < s.size()) {
            char32_t lo = (uint8_t(s[i + 2]) << 8) | uint8_t(s[i + 3]);
            if (lo >= 0xDC00 && lo < 0xE000) {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                out.push_back(0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
                i += 2;
                continue;
            }
        }
        if (u >= 0xD800 && u < 0xE000) u = 0xFFFD;  // lone surrogate
        out.push_back(u);
    }
    return out;
}

std::u32string fromUtf8(const std::string& s, std::size_t from) {
    std::u32string out;
    for (std::size_t i = from; i < s.size();) {
        uint8_t b = uint8_t(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (extra < 0 || (extra > 0 && i + extra >= s.size())) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three
        // continuation bytes. E2 82 AC becomes 0x20AC.
        char32_t u = extra == 0 ? b : (b & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            uint8_t c = uint8_t(s[i + k]);
            if ((c & 0xC0) != 0x80) { ok = false; break; }
            u = (u << 6) | (c & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Moves one byte only, so a valid character right after a broken lead byte is still
            // read.
            ++i;
            continue;
        }
        out.push_back(u);
        i += extra + 1;
    }
    return out;
}

}  // namespace

std::u32string decodeTextString(const std::string& s) {
    if (s.size() >= 2 && uint8_t(s[0]) == 0xFE && uint8_t(s[1]) == 0xFF) return fromUtf16be(s, 2);
    if (s.size() >= 3 && uint8_t(s[0]) == 0xEF && uint8_t(s[1]) == 0xBB && uint8_t(s[2]) == 0xBF)
        return fromUtf8(s, 3);
    std::u32string out;
    out.reserve(s.size());
    for (char ch : s) {
        char32_t u = docEncodingChar(uint8_t(ch));
        if (u != 0) out.push_back(u);
    }
    return out;
}

}  // namespace content
}  // namespace pdf
