// Bits of Huffman-coded JBIG2 data, most significant first. Reading past the end throws
// Damaged: a Huffman decode loop can then never run on past its data.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "filters/jbig2/damaged.h"

namespace pdf {
namespace jbig2 {

class BitReader {
public:
    explicit BitReader(std::string_view data) : data_(data) {}
    int bit() {
        if (byte_ >= data_.size()) throw Damaged("Huffman-coded data ends early");
        const int b = (uint8_t(data_[byte_]) >> (7 - bit_)) & 1;
        if (++bit_ == 8) {
            bit_ = 0;
            ++byte_;
        }
        return b;
    }
    uint32_t bits(int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = v << 1 | uint32_t(bit());
        return v;
    }
    void align() {
        if (bit_) {
            bit_ = 0;
            ++byte_;
        }
    }
    // Whole bytes from the next byte boundary on.
    std::size_t bytePosition() const { return byte_ + (bit_ ? 1 : 0); }
    void skipBytes(std::size_t n) {
        align();
        if (n > data_.size() - byte_) throw Damaged("Huffman-coded data ends early");
        byte_ += n;
    }
    std::string_view data() const { return data_; }

private:
    std::string_view data_;
    std::size_t byte_ = 0;
    int bit_ = 0;
};

}  // namespace jbig2
}  // namespace pdf
