/*
 * Holds the pixel storage that the region decoders draw into, and the budget that limits their
 * work. Making, growing, cropping or composing a bitmap charges the shared PixelBudget first, so
 * oversized input ends in Damaged before memory is allocated or pixels are combined. Coordinates
 * for cropping and composing are 64-bit, which lets far-off positions be clipped without overflow.
 */
#include "filters/jbig2/bitmap.h"

#include <algorithm>
#include <string>

#include "filters/jbig2/damaged.h"

namespace pdf {
namespace jbig2 {

// A bitmap of no width still costs its rows (and one of no height its columns) in the loops
// that decode it: an empty bitmap of a billion rows must be as bounded as a full one.
uint64_t PixelBudget::cost(int64_t width, int64_t height) {
    return uint64_t(std::max<int64_t>(width, 1)) * uint64_t(std::max<int64_t>(height, 1));
}

void PixelBudget::check(int64_t width, int64_t height) const {
    // The sign and INT32_MAX tests come first so that the product in cost() cannot wrap 64 bits.
    if (width < 0 || height < 0 || width > INT32_MAX || height > INT32_MAX || cost(width, height) > perBitmap_)
        throw Damaged("bitmap of " + std::to_string(width) + "x" + std::to_string(height) +
                      " pixels is beyond the limit");
}

void PixelBudget::take(uint64_t pixels) {
    if (pixels > left_) {
        // Emptying the budget makes later requests for even one pixel fail too, not just this
        // large one.
        left_ = 0;
        throw Damaged("decoding work limit reached");
    }
    left_ -= pixels;
}

Bitmap::Bitmap(int width, int height, PixelBudget& budget, bool black) {
    budget.check(width, height);
    budget.take(PixelBudget::cost(width, height));
    width_ = width;
    height_ = height;
    // Rows are padded to whole bytes: a width of 10 gives a stride of 2, and the six spare bits
    // take the fill value too.
    stride_ = (std::size_t(width) + 7) / 8;
    bits_.assign(stride_ * std::size_t(height), black ? 0xff : 0);
}

void Bitmap::fill(bool black) { std::fill(bits_.begin(), bits_.end(), black ? 0xff : 0); }

void Bitmap::copyRow(int from, int to) {
    // A row above the bitmap counts as white, which is what typical prediction needs when row 0
    // repeats row -1.
    if (from < 0) {
        std::fill(row(to), row(to) + stride_, 0);
        return;
    }
    std::copy(row(from), row(from) + stride_, row(to));
}

void Bitmap::resizeHeight(int height, PixelBudget& budget, bool black) {
    budget.check(width_, height);
    if (height > height_) budget.take(uint64_t(width_) * uint64_t(height - height_));
    // The stride depends on the width alone, so existing rows keep their place and just the tail
    // is added or cut.
    bits_.resize(stride_ * std::size_t(height), black ? 0xff : 0);
    height_ = height;
}

Bitmap Bitmap::crop(int64_t x, int64_t y, int w, int h, PixelBudget& budget) const {
    // The new bitmap starts out white and is charged in full, so pixels outside the source need no
    // writing.
    Bitmap out(w, h, budget);
    for (int yy = 0; yy < h && y + yy < height_; ++yy)
        for (int xx = 0; xx < w && x + xx < width_; ++xx)
            if (y + yy >= 0 && x + xx >= 0 && get(int(x + xx), int(y + yy))) out.set(xx, yy, 1);
    return out;
}

void compose(Bitmap& dst, const Bitmap& src, int64_t x, int64_t y, ComposeOp op, PixelBudget& budget) {
    // Clip to the overlap: an 8-pixel-wide source at x = -3 on a wide target gives x0 = 0 and x1 =
    // 5, reading source columns 3 to 7.
    const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    const int64_t x1 = std::min<int64_t>(x + src.width(), dst.width());
    const int64_t y1 = std::min<int64_t>(y + src.height(), dst.height());
    if (x1 <= x0 || y1 <= y0) return;
    // Only the overlap is charged, and before the loops, so dst is untouched if the budget runs
    // out.
    budget.take(uint64_t(x1 - x0) * uint64_t(y1 - y0));
    for (int64_t dy = y0; dy < y1; ++dy) {
        const int sy = int(dy - y);
        for (int64_t dx = x0; dx < x1; ++dx) {
            const int s = src.get(int(dx - x), sy), d = dst.get(int(dx), int(dy));
            int v;
            switch (op) {
            case ComposeOp::Or: v = d | s; break;
            case ComposeOp::And: v = d & s; break;
            case ComposeOp::Xor: v = d ^ s; break;
            case ComposeOp::Xnor: v = !(d ^ s); break;
            default: v = s; break;
            }
            dst.set(int(dx), int(dy), v);
        }
    }
}

}  // namespace jbig2
}  // namespace pdf
