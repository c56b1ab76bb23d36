// Reads big-endian bit fields from decoded stream data: function samples and shading meshes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace pdf {
namespace content {

class BitReader {
public:
    explicit BitReader(const std::string& bytes) : bytes_(bytes) {}
    // The next `bits` (1..32) bits as an unsigned value; false (and nothing read) at the end.
    bool read(int bits, uint32_t& out) {
        if (bits < 1 || bits > 32 || bitsLeft() < static_cast<uint64_t>(bits)) return false;
        uint64_t v = 0;
        for (int left = bits; left > 0;) {
            const int inByte = 8 - static_cast<int>(pos_ % 8);
            const int take = left < inByte ? left : inByte;
            const uint8_t byte = static_cast<uint8_t>(bytes_[pos_ / 8]);
            const uint32_t part = (byte >> (inByte - take)) & ((1u << take) - 1);
            v = (v << take) | part;
            pos_ += static_cast<uint64_t>(take);
            left -= take;
        }
        out = static_cast<uint32_t>(v);
        return true;
    }
    // Skips to the next byte boundary (each mesh vertex or patch starts on one).
    void align() { pos_ = (pos_ + 7) / 8 * 8; }
    uint64_t bitsLeft() const {
        const uint64_t total = static_cast<uint64_t>(bytes_.size()) * 8;
        return pos_ < total ? total - pos_ : 0;
    }

private:
    const std::string& bytes_;
    uint64_t pos_ = 0;
};

// The largest value `bits` bits hold, as a double (bits up to 32).
inline double maxBitValue(int bits) { return static_cast<double>((uint64_t(1) << bits) - 1); }

}  // namespace content
}  // namespace pdf
