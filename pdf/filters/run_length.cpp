/*
 * Expands run-length data, one run per step(). A length byte below 128 announces that many bytes
 * plus one to copy, one above 128 announces a byte to repeat, and 128 or the end of the input
 * stops the decoder.
 */
#include <algorithm>

#include "filters/filters.h"

namespace pdf {

namespace {
constexpr unsigned kEod = 128;  // length byte that ends the data

class RunLengthDecoder : public Decoder {
public:
    using Decoder::Decoder;

private:
    bool step() override {
        const int len = next();
        if (len < 0 || static_cast<unsigned>(len) == kEod) return false;
        if (static_cast<unsigned>(len) < kEod) {
            char run[kEod];
            const std::size_t n = static_cast<std::size_t>(len) + 1;
            const std::size_t got = take(run, n);
            // Bytes that did arrive are passed on before the shortage is reported.
            put(run, got);
            if (got < n) {
                damage("RunLengthDecode: run cut short");
                return false;
            }
            return true;
        }
        const int c = next();
        if (c < 0) return false;
        char run[kEod + 1];
        // Gives 2 to 128 copies: 255 means 2, 254 means 3 and 129 means 128.
        const std::size_t n = 257 - static_cast<std::size_t>(len);
        std::fill(run, run + n, static_cast<char>(c));
        put(run, n);
        return true;
    }
};
}  // namespace

std::unique_ptr<Decoder> runLengthDecoder(std::unique_ptr<ByteSource> in, FilterWarnFn warn) {
    return std::make_unique<RunLengthDecoder>(std::move(in), std::move(warn));
}

// Runs the same decoder over data held in memory and collects the whole result.
FilterStatus runLengthDecode(std::string_view in, std::size_t limit, std::string& out, std::string& warning) {
    return decodeWhole(*runLengthDecoder(std::make_unique<MemorySource>(in)), "RunLengthDecode", limit, out, warning);
}

}  // namespace pdf
