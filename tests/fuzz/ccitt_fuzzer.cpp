// CCITT fax fuzz target: the first four bytes choose the decoding parameters, the rest is the
// coded data. Runs the CCITTFaxDecode stage and the MMR bitmap decoder over it, and traps on
// broken promises (whole rows, sizes, bytes consumed).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "filters/ccitt.h"
#include "filters/filters.h"

namespace {

// Output kept per input: enough for many wide rows, small enough to keep runs fast.
constexpr std::size_t kOutputLimit = 4u << 20;
// Header bytes that choose the parameters.
constexpr std::size_t kHeader = 4;

void require(bool cond) {
    if (!cond) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < kHeader) return 0;
    const uint8_t flags = data[0];
    static const int kKs[] = {-1, 0, 1, 4};
    int columns = 1 + ((data[1] << 8 | data[2]) % 4000);
    if (flags & 0x80) columns = (1 << 20) + 1 - columns;  // very wide rows, up to the bound
    const int rows = data[3];

    pdf::Dict parms;
    parms.set("K", pdf::Object::integer(kKs[flags & 3]));
    parms.set("EndOfLine", pdf::Object::boolean(flags & 0x04));
    parms.set("EncodedByteAlign", pdf::Object::boolean(flags & 0x08));
    parms.set("BlackIs1", pdf::Object::boolean(flags & 0x10));
    parms.set("EndOfBlock", pdf::Object::boolean(!(flags & 0x20)));
    if (flags & 0x40) parms.set("Rows", pdf::Object::integer(rows));
    parms.set("DamagedRowsBeforeError", pdf::Object::integer(rows & 15));
    parms.set("Columns", pdf::Object::integer(columns));

    const std::string_view coded(reinterpret_cast<const char*>(data) + kHeader, size - kHeader);
    const std::size_t rowBytes = (static_cast<std::size_t>(columns) + 7) / 8;
    std::string out, warning;
    const pdf::FilterStatus status = pdf::ccittDecode(coded, parms, kOutputLimit, out, warning);
    require(out.size() <= kOutputLimit);
    if (status != pdf::FilterStatus::Truncated) require(out.size() % rowBytes == 0);
    if ((flags & 0x40) && rows > 0) require(out.size() <= rowBytes * static_cast<std::size_t>(rows));
    require((status == pdf::FilterStatus::Ok) == warning.empty());

    // MMR: a bitmap of the same width, as tall as the header says (some rows at least).
    if (rowBytes * static_cast<std::size_t>(rows + 1) <= kOutputLimit) {
        std::size_t consumed = 0;
        bool damaged = false;
        const std::vector<uint8_t> bits = pdf::decodeMmrBitmap(coded, columns, rows + 1, &consumed, &damaged);
        require(bits.size() == rowBytes * static_cast<std::size_t>(rows + 1));
        require(consumed <= coded.size());
    }
    return 0;
}
