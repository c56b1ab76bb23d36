#include "filters/filters.h"

namespace pdf {

FilterStatus asciiHexDecode(std::string_view in, std::size_t limit, std::string& out, std::string& warning) {
    int hi = -1;
    bool bad = false;
    for (unsigned char c : in) {
        if (c == '>') break;
        int v;
        if (c >= '0' && c <= '9') v = c - '0';
        else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
        else {
            if (!(c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == 0)) bad = true;
            continue;
        }
        if (hi < 0) {
            hi = v;
            continue;
        }
        if (out.size() >= limit) {
            warning = "ASCIIHexDecode: output limit reached, stream truncated";
            return FilterStatus::Truncated;
        }
        out.push_back(static_cast<char>((hi << 4) | v));
        hi = -1;
    }
    if (hi >= 0 && out.size() < limit) out.push_back(static_cast<char>(hi << 4));  // odd count: pad with 0
    if (bad) {
        warning = "ASCIIHexDecode: invalid characters skipped";
        return FilterStatus::Damaged;
    }
    return FilterStatus::Ok;
}

}  // namespace pdf
