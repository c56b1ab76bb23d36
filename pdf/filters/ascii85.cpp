/*
 * Turns base-85 digits into bytes, collecting them in group_ until five make a four-byte group,
 * while the end of data flushes a shorter last group. Bad input does not stop the decoding: it
 * sets bad_, which finish reports in a single warning.
 */
#include <cstdint>

#include "filters/filters.h"

namespace pdf {

namespace {
class Ascii85Decoder : public Decoder {
public:
    using Decoder::Decoder;

private:
    bool step() override {
        if (!started_) {
            started_ = true;
            // A leading "<~" is not part of the data.
            const int a = next();
            if (a == '<') {
                const int b = next();
                if (b != '~') {
                    // Not a marker after all: b goes back to be read by the next step, and '<'
                    // counts as an ordinary digit of value 27.
                    if (b >= 0) unread();
                    digit(a);
                    return true;
                }
            } else if (a >= 0) {
                unread();
            }
        }
        for (;;) {
            const int c = next();
            if (c < 0 || c == '~') return finish();  // "~>" ends the data
            if (c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == 0) continue;
            // The shorthand for four zero bytes holds only between groups; inside one, 'z' lies
            // above 'u' and digit() rejects it.
            if (c == 'z' && n_ == 0) {
                put("\0\0\0\0", 4);
                return true;
            }
            if (digit(c)) return true;
        }
    }

    // Takes one digit; true when it completed a group, which is then written.
    bool digit(int c) {
        if (c < '!' || c > 'u') {
            bad_ = true;
            return false;
        }
        group_[n_++] = static_cast<uint32_t>(c - '!');
        if (n_ < 5) return false;
        flush(5);
        n_ = 0;
        return true;
    }

    // count digits (2..5) give count-1 bytes; missing digits are padded with 'u'.
    void flush(int count) {
        uint64_t v = 0;
        // Padding high keeps the leading bytes right after truncation: "5l" has digits 20 and 75,
        // which with three 84s make 0x41028C2F, so the byte is 0x41; padding with 0 would give
        // 0x40.
        for (int i = 0; i < 5; ++i) v = v * 85 + (i < count ? group_[i] : 84);
        // Five digits can reach 85^5 - 1 = 4437053124, more than 32 bits hold; the low 32 bits are
        // still written.
        if (v > 0xffffffffu) bad_ = true;
        const char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
        put(b, static_cast<std::size_t>(count - 1));
    }

    bool finish() {
        if (n_ == 1) bad_ = true;  // a single leftover digit encodes nothing
        if (n_ >= 2) flush(n_);
        n_ = 0;
        if (bad_) damage("ASCII85Decode: invalid data skipped");
        return false;
    }

    uint32_t group_[5] = {};
    int n_ = 0;
    bool bad_ = false, started_ = false;
};
}  // namespace

std::unique_ptr<Decoder> ascii85Decoder(std::unique_ptr<ByteSource> in, FilterWarnFn warn) {
    return std::make_unique<Ascii85Decoder>(std::move(in), std::move(warn));
}

FilterStatus ascii85Decode(std::string_view in, std::size_t limit, std::string& out, std::string& warning) {
    return decodeWhole(*ascii85Decoder(std::make_unique<MemorySource>(in)), "ASCII85Decode", limit, out, warning);
}

}  // namespace pdf
