// LZWDecode: variable code width 9..12 bits, MSB first, with the EarlyChange switch.
#include <cstdint>

#include "filters/filters.h"

namespace pdf {

namespace {
constexpr int kClear = 256;
constexpr int kEod = 257;
constexpr int kFirstFree = 258;
constexpr int kMaxCodes = 4096;  // 12-bit codes
}  // namespace

FilterStatus lzwDecode(std::string_view in, int earlyChange, std::size_t limit, std::string& out,
                       std::string& warning) {
    // Each table entry is (prefix code, last byte, length): strings are rebuilt backwards.
    struct Entry { int16_t prefix; uint8_t byte; uint16_t length; };
    static_assert(kMaxCodes <= 32767, "prefix fits int16");
    Entry table[kMaxCodes];
    for (int i = 0; i < 256; ++i) table[i] = {-1, static_cast<uint8_t>(i), 1};
    int next = kFirstFree, width = 9, prev = -1;
    uint32_t bitBuf = 0;
    int bits = 0;
    std::size_t pos = 0;
    std::string tmp;
    auto emit = [&](int code) -> bool {
        int len = table[code].length;
        tmp.resize(len);
        for (int c = code, i = len - 1; i >= 0 && c >= 0; --i, c = table[c].prefix) tmp[i] = static_cast<char>(table[c].byte);
        if (out.size() + tmp.size() > limit) {
            out.append(tmp, 0, limit - out.size());
            return false;
        }
        out += tmp;
        return true;
    };
    for (;;) {
        while (bits < width && pos < in.size()) {
            bitBuf = (bitBuf << 8) | static_cast<uint8_t>(in[pos++]);
            bits += 8;
        }
        if (bits < width) break;  // ran out without EOD: common, not damage
        int code = static_cast<int>((bitBuf >> (bits - width)) & ((1u << width) - 1));
        bits -= width;
        if (code == kClear) {
            next = kFirstFree;
            width = 9;
            prev = -1;
            continue;
        }
        if (code == kEod) break;
        if (prev < 0) {
            if (code > 255) {
                warning = "LZWDecode: bad first code";
                return FilterStatus::Damaged;
            }
            if (!emit(code)) {
                warning = "LZWDecode: output limit reached, stream truncated";
                return FilterStatus::Truncated;
            }
            prev = code;
            continue;
        }
        uint8_t first;
        if (code < next) {
            int c = code;
            while (table[c].prefix >= 0) c = table[c].prefix;
            first = table[c].byte;
        } else if (code == next) {
            int c = prev;
            while (table[c].prefix >= 0) c = table[c].prefix;
            first = table[c].byte;
        } else {
            warning = "LZWDecode: code out of range";
            return FilterStatus::Damaged;
        }
        if (next < kMaxCodes) {
            table[next] = {static_cast<int16_t>(prev), first, static_cast<uint16_t>(table[prev].length + 1)};
            ++next;
        }
        if (!emit(code)) {
            warning = "LZWDecode: output limit reached, stream truncated";
            return FilterStatus::Truncated;
        }
        prev = code;
        if (next + earlyChange >= (1 << width) && width < 12) ++width;
    }
    return FilterStatus::Ok;
}

}  // namespace pdf
