// MMR-coded bitmaps in JBIG2 (generic regions, symbol and pattern bitmaps, gray-scale planes):
// T.6 coding as the CCITT decoder reads it, rows of whole bytes, 1 = black like JBIG2's own.
#include <algorithm>

#include "filters/ccitt.h"
#include "filters/jbig2/regions.h"

namespace pdf {
namespace jbig2 {

Bitmap decodeMmr(std::string_view data, int width, int height, PixelBudget& budget, std::size_t* consumed) {
    Bitmap out(width, height, budget);
    if (consumed) *consumed = 0;
    if (out.empty()) return out;
    std::size_t used = 0;
    bool damaged = false;
    const std::vector<uint8_t> rows = decodeMmrBitmap(data, width, height, &used, &damaged);
    if (consumed) *consumed = used;
    if (rows.size() != out.bytes().size()) throw Damaged("MMR-coded bitmap could not be decoded");
    for (int y = 0; y < height; ++y) std::copy_n(rows.data() + std::size_t(y) * out.stride(), out.stride(), out.row(y));
    if (damaged) throw Damaged("MMR-coded bitmap is damaged");
    return out;
}

}  // namespace jbig2
}  // namespace pdf
