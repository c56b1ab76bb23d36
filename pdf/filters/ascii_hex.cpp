/*
 * Turns hex digits into bytes, one per step, keeping the first digit of a pair in hi_ so that
 * whitespace or junk before the second does not break the pair. Bad characters are skipped and
 * noted in bad_, and finish gives one warning for them at the '>' or the end of input.
 */
#include "filters/filters.h"

namespace pdf {

namespace {
class AsciiHexDecoder : public Decoder {
public:
    using Decoder::Decoder;

private:
    bool step() override {
        for (;;) {
            const int c = next();
            if (c < 0 || c == '>') return finish();
            int v;
            if (c >= '0' && c <= '9') v = c - '0';
            else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
            else {
                if (!(c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == 0)) bad_ = true;
                continue;
            }
            if (hi_ < 0) {
                hi_ = v;
                continue;
            }
            put(static_cast<char>((hi_ << 4) | v));
            hi_ = -1;
            return true;
        }
    }

    // A lone last '7' is written as 0x70.
    bool finish() {
        if (hi_ >= 0) put(static_cast<char>(hi_ << 4));  // odd count: pad with 0
        hi_ = -1;
        if (bad_) damage("ASCIIHexDecode: invalid characters skipped");
        return false;
    }

    // -1 means no digit is waiting; 0 cannot mark that, being a digit value itself.
    int hi_ = -1;
    bool bad_ = false;
};
}  // namespace

std::unique_ptr<Decoder> asciiHexDecoder(std::unique_ptr<ByteSource> in, FilterWarnFn warn) {
    return std::make_unique<AsciiHexDecoder>(std::move(in), std::move(warn));
}

FilterStatus asciiHexDecode(std::string_view in, std::size_t limit, std::string& out, std::string& warning) {
    return decodeWhole(*asciiHexDecoder(std::make_unique<MemorySource>(in)), "ASCIIHexDecode", limit, out, warning);
}

}  // namespace pdf
