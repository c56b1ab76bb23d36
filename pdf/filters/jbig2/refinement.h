// Generic refinement region decoding (T.88 6.3): a bitmap coded relative to a reference
// bitmap, two templates, typical prediction (TPGRON) and adaptive pixels.
#pragma once
#include <cstdint>

#include "filters/jbig2/arith_decoder.h"
#include "filters/jbig2/bitmap.h"

namespace pdf {
namespace jbig2 {

struct RefinementParams {
    int width = 0, height = 0;
    int templ = 0;              // GRTEMPLATE 0 or 1
    const Bitmap* reference = nullptr;
    int dx = 0, dy = 0;         // reference offset: reference pixel (x - dx, y - dy) lines up with (x, y)
    bool tpgron = false;
    int8_t at[4] = {-1, -1, -1, -1};  // template 0: one pixel of the new bitmap, one of the reference
};

std::size_t refinementContextCount(int templ);

Bitmap decodeRefinement(const RefinementParams& p, ArithDecoder& ad, Contexts& cx, PixelBudget& budget);

}  // namespace jbig2
}  // namespace pdf
