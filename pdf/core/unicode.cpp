/*
 * Converts text between UTF-32 and UTF-8 or UTF-16, putting U+FFFD wherever a value cannot be
 * encoded or decoded, so malformed input never makes a conversion fail. The string functions for
 * UTF-8 loop over the single-character ones, so both routes give the same result. UTF-16 is
 * handled in place, with surrogate pairs split and joined by arithmetic. No state is kept between
 * calls.
 */
#include "core/unicode.h"

namespace pdf {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool encodable(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

}  // namespace

int utf8Bytes(char32_t c, char out[4]) {
    // Replacing first means the branches below see only encodable values, so four bytes are
    // enough. U+20AC takes the three-byte branch and gives E2 82 AC.
    if (!encodable(c)) c = kReplacement;
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

std::string toUtf8(const std::u32string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    char bytes[4];
    for (char32_t c : text) {
        // Most text is ASCII: one byte kept inline, the appending call only for longer sequences.
        if (c < 0x80) out.push_back(static_cast<char>(c));
        else out.append(bytes, static_cast<std::size_t>(utf8Bytes(c, bytes)));
    }
    return out;
}

std::u16string toUtf16(const std::u32string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (!encodable(c)) c = kReplacement;
        if (c < 0x10000) {
            out.push_back(static_cast<char16_t>(c));
        } else {
            // The remaining 20 bits are split ten and ten: U+1F600 leaves 0xF600, which gives D83D
            // and DE00.
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        }
    }
    return out;
}

char32_t nextUtf8(std::string_view bytes, std::size_t& i) {
    const std::size_t n = bytes.size();
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
        ++i;
        return b;
    }
    int len = 0;
    char32_t c = 0, min = 0;
    // min is the smallest value that needs this length, so C0 80, which decodes to 0, is rejected
    // as overlong. A stray continuation byte, or F8 and above, leaves len at 0.
    if ((b & 0xE0) == 0xC0) { len = 2; c = b & 0x1F; min = 0x80; }
    else if ((b & 0xF0) == 0xE0) { len = 3; c = b & 0x0F; min = 0x800; }
    else if ((b & 0xF8) == 0xF0) { len = 4; c = b & 0x07; min = 0x10000; }
    int k = 1;
    if (len) {
        for (; k < len && i + k < n; ++k) {
            unsigned char cb = static_cast<unsigned char>(bytes[i + k]);
            // The byte that breaks the sequence is not consumed: E2 82 41 gives one U+FFFD, then
            // 'A'.
            if ((cb & 0xC0) != 0x80) break;
            c = (c << 6) | (cb & 0x3F);
        }
    }
    if (len && k == len && c >= min && encodable(c)) {
        i += len;
        return c;
    }
    i += k;  // skip the lead byte and the continuation bytes that belonged to it
    return kReplacement;
}

std::u32string fromUtf8(std::string_view bytes) {
    std::u32string out;
    // Each character uses up at least one byte, so this reserve is enough.
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) out.push_back(nextUtf8(bytes, i));
    return out;
}

std::u32string fromUtf16(std::u16string_view units) {
    std::u32string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        const bool high = c >= 0xD800 && c < 0xDC00;
        // Only a complete pair consumes two units; after an unpaired high surrogate the next unit
        // is read on its own.
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        else if (c >= 0xD800 && c < 0xE000)
            c = kReplacement;
        out.push_back(c);
    }
    return out;
}

}  // namespace pdf
