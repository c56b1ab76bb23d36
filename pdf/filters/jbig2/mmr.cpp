// MMR-coded bitmaps in JBIG2 (generic regions, symbol and pattern bitmaps, gray-scale planes).
#include "filters/jbig2/regions.h"

namespace pdf {
namespace jbig2 {

Bitmap decodeMmr(std::string_view, int width, int height, PixelBudget& budget, std::size_t*) {
    budget.check(width, height);
    throw Damaged("MMR-coded bitmaps are not supported yet");
}

}  // namespace jbig2
}  // namespace pdf
