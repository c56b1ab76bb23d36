// Bounds-checked big-endian reads over a font program. Reading past the end yields zeros and
// clears ok(), so table parsers can read first and check once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace pdf {

class ByteReader {
public:
    ByteReader(const std::string& data) : p_(reinterpret_cast<const unsigned char*>(data.data())), n_(data.size()) {}
    ByteReader(const unsigned char* p, std::size_t n) : p_(p), n_(n) {}

    std::size_t size() const { return n_; }
    bool ok() const { return ok_; }
    bool has(std::size_t off, std::size_t len) const { return off <= n_ && len <= n_ - off; }

    uint32_t u8(std::size_t off) { return has(off, 1) ? p_[off] : fail(); }
    uint32_t u16(std::size_t off) { return has(off, 2) ? (uint32_t(p_[off]) << 8) | p_[off + 1] : fail(); }
    int32_t s16(std::size_t off) { return static_cast<int16_t>(u16(off)); }
    uint32_t u24(std::size_t off) { return has(off, 3) ? (uint32_t(p_[off]) << 16) | (uint32_t(p_[off + 1]) << 8) | p_[off + 2] : fail(); }
    uint32_t u32(std::size_t off) {
        return has(off, 4) ? (uint32_t(p_[off]) << 24) | (uint32_t(p_[off + 1]) << 16) | (uint32_t(p_[off + 2]) << 8) | p_[off + 3] : fail();
    }
    // Unsigned big-endian integer of 1..4 bytes.
    uint32_t uN(std::size_t off, int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = (v << 8) | u8(off + static_cast<std::size_t>(i));
        return v;
    }
    const unsigned char* ptr(std::size_t off) const { return p_ + off; }

private:
    uint32_t fail() { ok_ = false; return 0; }
    const unsigned char* p_;
    std::size_t n_;
    bool ok_ = true;
};

}  // namespace pdf
