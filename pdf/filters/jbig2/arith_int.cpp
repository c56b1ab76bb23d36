#include "filters/jbig2/arith_int.h"

namespace pdf {
namespace jbig2 {

std::optional<int32_t> ArithInt::decode(ArithDecoder& ad) {
    uint32_t prev = 1;
    auto bit = [&] {
        const int d = ad.decode(cx_, prev);
        prev = prev < 256 ? (prev << 1 | uint32_t(d)) : (((prev << 1 | uint32_t(d)) & 511) | 256);
        return d;
    };
    // Table A.1: prefix bits choose how many value bits follow and the offset added to them.
    static constexpr struct { int bits; uint32_t offset; } kRanges[6] = {
        {2, 0}, {4, 4}, {6, 20}, {8, 84}, {12, 340}, {32, 4436},
    };
    const int sign = bit();
    int range = 0;
    while (range < 5 && bit()) ++range;
    uint64_t v = 0;
    for (int i = 0; i < kRanges[range].bits; ++i) v = v << 1 | uint64_t(bit());
    v += kRanges[range].offset;
    if (sign && v == 0) return std::nullopt;
    // Values beyond 32 bits only come from damage; clamp so callers' sums stay defined.
    if (v > uint64_t(INT32_MAX)) v = INT32_MAX;
    return sign ? -int32_t(v) : int32_t(v);
}

uint32_t ArithId::decode(ArithDecoder& ad) {
    uint32_t prev = 1;
    for (int i = 0; i < len_; ++i) prev = prev << 1 | uint32_t(ad.decode(cx_, prev));
    return prev - (uint32_t(1) << len_);
}

}  // namespace jbig2
}  // namespace pdf
