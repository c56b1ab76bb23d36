#include <cstdint>

#include "filters/filters.h"

namespace pdf {

FilterStatus ascii85Decode(std::string_view in, std::size_t limit, std::string& out, std::string& warning) {
    uint32_t group[5];
    int n = 0;
    bool bad = false;
    auto flush = [&](int count) -> bool {
        // count digits (2..5) give count-1 bytes; missing digits are padded with 'u'.
        uint64_t v = 0;
        for (int i = 0; i < 5; ++i) v = v * 85 + (i < count ? group[i] : 84);
        if (v > 0xffffffffu) bad = true;
        char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                     static_cast<char>(v)};
        std::size_t want = static_cast<std::size_t>(count - 1);
        if (out.size() + want > limit) {
            out.append(b, limit - out.size());
            return false;
        }
        out.append(b, want);
        return true;
    };
    std::size_t i = 0;
    // A leading "<~" is not part of the data.
    if (in.size() >= 2 && in[0] == '<' && in[1] == '~') i = 2;
    for (; i < in.size(); ++i) {
        unsigned char c = in[i];
        if (c == '~') break;  // "~>" ends the data
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == 0) continue;
        if (c == 'z' && n == 0) {
            if (out.size() + 4 > limit) {
                warning = "ASCII85Decode: output limit reached, stream truncated";
                return FilterStatus::Truncated;
            }
            out.append(4, '\0');
            continue;
        }
        if (c < '!' || c > 'u') {
            bad = true;
            continue;
        }
        group[n++] = c - '!';
        if (n == 5) {
            if (!flush(5)) {
                warning = "ASCII85Decode: output limit reached, stream truncated";
                return FilterStatus::Truncated;
            }
            n = 0;
        }
    }
    if (n == 1) bad = true;  // a single leftover digit encodes nothing
    if (n >= 2 && !flush(n)) {
        warning = "ASCII85Decode: output limit reached, stream truncated";
        return FilterStatus::Truncated;
    }
    if (bad) {
        warning = "ASCII85Decode: invalid data skipped";
        return FilterStatus::Damaged;
    }
    return FilterStatus::Ok;
}

}  // namespace pdf
