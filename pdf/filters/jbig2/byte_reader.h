// Big-endian fields of JBIG2 segment headers and data, read with bounds checks: reading past
// the end throws Damaged, which ends the segment being read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "filters/jbig2/damaged.h"

namespace pdf {
namespace jbig2 {

class ByteReader {
public:
    explicit ByteReader(std::string_view data) : data_(data) {}
    std::size_t position() const { return pos_; }
    std::size_t left() const { return data_.size() - pos_; }
    std::string_view rest() const { return data_.substr(pos_); }
    uint32_t u8() { return uint8_t(need(1)[0]); }
    int32_t s8() { return int8_t(u8()); }
    uint32_t u16() {
        const char* p = need(2);
        return uint32_t(uint8_t(p[0])) << 8 | uint8_t(p[1]);
    }
    int32_t s16() { return int16_t(u16()); }
    uint32_t u32() {
        const char* p = need(4);
        return uint32_t(uint8_t(p[0])) << 24 | uint32_t(uint8_t(p[1])) << 16 | uint32_t(uint8_t(p[2])) << 8 |
               uint8_t(p[3]);
    }
    int32_t s32() { return int32_t(u32()); }
    std::string_view bytes(std::size_t n) { return std::string_view(need(n), n); }

private:
    const char* need(std::size_t n) {
        if (n > left()) throw Damaged("segment data ends early");
        const char* p = data_.data() + pos_;
        pos_ += n;
        return p;
    }
    std::string_view data_;
    std::size_t pos_ = 0;
};

}  // namespace jbig2
}  // namespace pdf
