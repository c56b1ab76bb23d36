// JBIG2 decoder fuzz target: the first byte is the length of the globals stream, the rest after
// them the page stream. Tight limits keep each input well under a second; besides memory errors
// it traps when a page breaks its promises (size within the limit, rows of whole bytes).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "filters/jbig2/jbig2.h"

namespace {

// Pixels one page may have: enough for every region kind, small enough for quick inputs (the
// decoder may do some eight times this much work, which under the sanitizers takes seconds).
constexpr uint64_t kFuzzMaxPixels = 1u << 18;

pdf::Limits fuzzLimits() {
    pdf::Limits l;
    l.maxJbig2Symbols = 1u << 12;
    l.maxJbig2Instances = 1u << 14;
    return l;
}

void require(bool cond) {
    if (!cond) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view all(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t globalsLength = data[0] < all.size() ? data[0] : all.size();
    const pdf::Limits limits = fuzzLimits();
    std::size_t warnings = 0;
    auto page = pdf::jbig2::decodeEmbedded(all.substr(0, globalsLength), all.substr(globalsLength), limits,
                                           kFuzzMaxPixels, [&](const std::string&) { ++warnings; });
    if (page) {
        require(uint64_t(page->width()) * uint64_t(page->height()) <= kFuzzMaxPixels);
        require(page->bytes().size() == page->stride() * std::size_t(page->height()));
        unsigned sum = 0;
        for (uint8_t b : page->bytes()) sum += b;  // the sanitizers see every byte
        (void)sum;
    }
    return 0;
}
