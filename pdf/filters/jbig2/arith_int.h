// The arithmetic integer decoders of T.88 Annex A: IAx for signed values with an
// out-of-band result (A.2), and IAID for symbol ids of a fixed bit length (A.3).
#pragma once
#include <cstdint>
#include <optional>

#include "filters/jbig2/arith_decoder.h"

namespace pdf {
namespace jbig2 {

class ArithInt {
public:
    ArithInt() : cx_(512) {}
    // Empty for OOB.
    std::optional<int32_t> decode(ArithDecoder& ad);

private:
    Contexts cx_;
};

class ArithId {
public:
    // codeLength bits per id; the caller bounds it (ids index a bounded symbol list).
    explicit ArithId(int codeLength) : len_(codeLength), cx_(std::size_t(2) << codeLength) {}
    uint32_t decode(ArithDecoder& ad);

private:
    int len_;
    Contexts cx_;
};

}  // namespace jbig2
}  // namespace pdf
