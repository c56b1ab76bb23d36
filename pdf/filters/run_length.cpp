#include <algorithm>

#include "filters/filters.h"

namespace pdf {

namespace {
constexpr unsigned kEod = 128;  // length byte that ends the data
}

FilterStatus runLengthDecode(std::string_view in, std::size_t limit, std::string& out, std::string& warning) {
    std::size_t i = 0;
    while (i < in.size()) {
        unsigned len = static_cast<unsigned char>(in[i++]);
        if (len == kEod) return FilterStatus::Ok;
        if (len < kEod) {
            std::size_t n = len + 1;
            if (i + n > in.size()) {
                out.append(in.data() + i, std::min(in.size() - i, limit - std::min(limit, out.size())));
                warning = "RunLengthDecode: run cut short";
                return FilterStatus::Damaged;
            }
            if (out.size() + n > limit) {
                out.append(in.data() + i, limit - out.size());
                warning = "RunLengthDecode: output limit reached, stream truncated";
                return FilterStatus::Truncated;
            }
            out.append(in.data() + i, n);
            i += n;
        } else {
            if (i >= in.size()) break;
            std::size_t n = 257 - len;
            if (out.size() + n > limit) {
                out.append(limit - out.size(), in[i]);
                warning = "RunLengthDecode: output limit reached, stream truncated";
                return FilterStatus::Truncated;
            }
            out.append(n, in[i++]);
        }
    }
    return FilterStatus::Ok;
}

}  // namespace pdf
