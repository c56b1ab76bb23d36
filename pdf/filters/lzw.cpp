// LZWDecode: variable code width 9..12 bits, MSB first, with the EarlyChange switch.
#include <cstdint>

#include "filters/filters.h"

namespace pdf {

namespace {
constexpr int kClear = 256;
constexpr int kEod = 257;
// Codes 256 and 257 are control codes, so new strings are numbered from 258.
constexpr int kFirstFree = 258;
constexpr int kMaxCodes = 4096;  // 12-bit codes

class LzwDecoder : public Decoder {
public:
    LzwDecoder(std::unique_ptr<ByteSource> in, int earlyChange, FilterWarnFn warn)
        : Decoder(std::move(in), std::move(warn)), earlyChange_(earlyChange) {
        // Single bytes are the roots of all strings; the prefix of -1 is what ends the walks in
        // emit() and firstByte().
        for (int i = 0; i < 256; ++i) table_[i] = {-1, static_cast<uint8_t>(i), 1};
    }

private:
    // Each table entry is (prefix code, last byte, length): strings are rebuilt backwards.
    struct Entry {
        int16_t prefix;
        uint8_t byte;
        uint16_t length;
    };
    static_assert(kMaxCodes <= 32767, "prefix fits int16");

    // Walks from the last byte to the first, filling tmp_ from its end. A string is at most one
    // byte longer than the one before it, so 3838 new entries give at most 3839 bytes, which tmp_
    // holds.
    void emit(int code) {
        const int len = table_[code].length;
        char* end = tmp_ + len;
        for (int c = code, i = len - 1; i >= 0 && c >= 0; --i, c = table_[c].prefix)
            tmp_[i] = static_cast<char>(table_[c].byte);
        put(tmp_, static_cast<std::size_t>(end - tmp_));
    }

    int firstByte(int code) const {
        while (table_[code].prefix >= 0) code = table_[code].prefix;
        return table_[code].byte;
    }

    // Puts the string of one code per call; clear codes are consumed on the way. False means the
    // end of the data or damage.
    bool step() override {
        for (;;) {
            while (bits_ < width_) {
                const int b = next();
                if (b < 0) return false;  // ran out without EOD: common, not damage
                bitBuf_ = (bitBuf_ << 8) | static_cast<uint32_t>(b);
                bits_ += 8;
            }
            // Takes the oldest unread bits. At most 19 are pending, 11 left over plus a new byte,
            // so bits already used can drop off the top of the 32-bit buffer.
            const int code = static_cast<int>((bitBuf_ >> (bits_ - width_)) & ((1u << width_) - 1));
            bits_ -= width_;
            if (code == kClear) {
                // Old entries need no erasing: codes are checked against next_, so they stay out
                // of reach until overwritten.
                next_ = kFirstFree;
                width_ = 9;
                prev_ = -1;
                continue;
            }
            if (code == kEod) return false;
            // The first code after a start or a clear has no predecessor to extend, so it adds no
            // entry and has to be a single byte.
            if (prev_ < 0) {
                if (code > 255) {
                    damage("LZWDecode: bad first code");
                    return false;
                }
                emit(code);
                prev_ = code;
                return true;
            }
            uint8_t first;
            if (code < next_) {
                first = static_cast<uint8_t>(firstByte(code));
            } else if (code == next_) {
                // The code names the entry about to be made, whose first byte is that of the
                // previous string. After 97, code 258 becomes "a" plus "a" and gives "aa".
                first = static_cast<uint8_t>(firstByte(prev_));
            } else {
                damage("LZWDecode: code out of range");
                return false;
            }
            // The entry must exist before emit(), as the code may refer to it. Once the table is
            // full, decoding goes on with the entries it has.
            if (next_ < kMaxCodes) {
                table_[next_] = {static_cast<int16_t>(prev_), first, static_cast<uint16_t>(table_[prev_].length + 1)};
                ++next_;
            }
            emit(code);
            prev_ = code;
            // With earlyChange 1 the width grows to 10 when next_ reaches 511, with 0 when it
            // reaches 512.
            if (next_ + earlyChange_ >= (1 << width_) && width_ < 12) ++width_;
            return true;
        }
    }

    const int earlyChange_;
    Entry table_[kMaxCodes];
    char tmp_[kMaxCodes];
    int next_ = kFirstFree, width_ = 9, prev_ = -1;
    uint32_t bitBuf_ = 0;
    int bits_ = 0;
};
}  // namespace

std::unique_ptr<Decoder> lzwDecoder(std::unique_ptr<ByteSource> in, int earlyChange, FilterWarnFn warn) {
    return std::make_unique<LzwDecoder>(std::move(in), earlyChange, std::move(warn));
}

// The decoder is a temporary that lives until decodeWhole returns.
FilterStatus lzwDecode(std::string_view in, int earlyChange, std::size_t limit, std::string& out,
                       std::string& warning) {
    return decodeWhole(*lzwDecoder(std::make_unique<MemorySource>(in), earlyChange), "LZWDecode", limit, out, warning);
}

}  // namespace pdf
