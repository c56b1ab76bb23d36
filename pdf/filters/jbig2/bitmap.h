// A bilevel bitmap as JBIG2 regions, symbols and pages hold it: rows of (width+7)/8 bytes,
// most significant bit first, 1 = black. Pixels outside the bitmap read as 0.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pdf {
namespace jbig2 {

// How a region is combined with what lies under it (7.4.8.5 and 7.4.2.1.1).
enum class ComposeOp { Or = 0, And = 1, Xor = 2, Xnor = 3, Replace = 4 };

// Pixels one stream's decoding may still make or combine. Every bitmap is sized by input, so
// each is checked against the per-bitmap bound before it is allocated, and every pixel made or
// combined is taken from the total: a thousand full-page symbols must not take minutes.
class PixelBudget {
public:
    PixelBudget(uint64_t perBitmap, uint64_t total) : perBitmap_(perBitmap), left_(total) {}
    uint64_t perBitmap() const { return perBitmap_; }
    static uint64_t cost(int64_t width, int64_t height);
    void check(int64_t width, int64_t height) const;  // throws Damaged beyond the per-bitmap bound
    void take(uint64_t pixels);                       // throws Damaged once the total is spent

private:
    uint64_t perBitmap_, left_;
};

class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height, PixelBudget& budget, bool black = false);

    int width() const { return width_; }
    int height() const { return height_; }
    std::size_t stride() const { return stride_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    const std::vector<uint8_t>& bytes() const { return bits_; }
    uint8_t* row(int y) { return bits_.data() + std::size_t(y) * stride_; }
    const uint8_t* row(int y) const { return bits_.data() + std::size_t(y) * stride_; }

    int get(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
        return (bits_[std::size_t(y) * stride_ + std::size_t(x >> 3)] >> (7 - (x & 7))) & 1;
    }
    // In range only.
    void set(int x, int y, int v) {
        uint8_t& b = bits_[std::size_t(y) * stride_ + std::size_t(x >> 3)];
        const uint8_t m = uint8_t(0x80 >> (x & 7));
        b = v ? uint8_t(b | m) : uint8_t(b & ~m);
    }
    void fill(bool black);
    void copyRow(int from, int to);
    // Grows or shrinks to `height` rows, new rows filled with `black`; bounded like the constructor.
    void resizeHeight(int height, PixelBudget& budget, bool black);
    // The part at (x, y) of size w*h (outside this bitmap reads 0).
    Bitmap crop(int64_t x, int64_t y, int w, int h, PixelBudget& budget) const;

private:
    int width_ = 0, height_ = 0;
    std::size_t stride_ = 0;
    std::vector<uint8_t> bits_;
};

// Combines `src` into `dst` with its top-left corner at (x, y); what falls outside is dropped.
void compose(Bitmap& dst, const Bitmap& src, int64_t x, int64_t y, ComposeOp op, PixelBudget& budget);

}  // namespace jbig2
}  // namespace pdf
