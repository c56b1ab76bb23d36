#include "filters/jbig2/generic_region.h"

namespace pdf {
namespace jbig2 {
namespace {

// Context of the first pixel of a row that tells whether the row repeats the one above (6.2.5.7).
constexpr uint32_t kTypicalContext[4] = {0x9B25, 0x0795, 0x00E5, 0x0195};

uint32_t context(const Bitmap& b, int x, int y, int templ, const int* at) {
    auto p = [&](int dx, int dy) { return uint32_t(b.get(x + dx, y + dy)); };
    switch (templ) {
    case 0:
        return p(-1, 0) | p(-2, 0) << 1 | p(-3, 0) << 2 | p(-4, 0) << 3 | p(at[0], at[1]) << 4 |
               p(2, -1) << 5 | p(1, -1) << 6 | p(0, -1) << 7 | p(-1, -1) << 8 | p(-2, -1) << 9 |
               p(at[2], at[3]) << 10 | p(at[4], at[5]) << 11 | p(1, -2) << 12 | p(0, -2) << 13 |
               p(-1, -2) << 14 | p(at[6], at[7]) << 15;
    case 1:
        return p(-1, 0) | p(-2, 0) << 1 | p(-3, 0) << 2 | p(at[0], at[1]) << 3 | p(2, -1) << 4 |
               p(1, -1) << 5 | p(0, -1) << 6 | p(-1, -1) << 7 | p(-2, -1) << 8 | p(2, -2) << 9 |
               p(1, -2) << 10 | p(0, -2) << 11 | p(-1, -2) << 12;
    case 2:
        return p(-1, 0) | p(-2, 0) << 1 | p(at[0], at[1]) << 2 | p(1, -1) << 3 | p(0, -1) << 4 |
               p(-1, -1) << 5 | p(-2, -1) << 6 | p(1, -2) << 7 | p(0, -2) << 8 | p(-1, -2) << 9;
    default:
        return p(-1, 0) | p(-2, 0) << 1 | p(-3, 0) << 2 | p(-4, 0) << 3 | p(at[0], at[1]) << 4 |
               p(1, -1) << 5 | p(0, -1) << 6 | p(-1, -1) << 7 | p(-2, -1) << 8 | p(-3, -1) << 9;
    }
}

}  // namespace

std::size_t genericContextCount(int templ) { return templ == 0 ? 1u << 16 : templ == 1 ? 1u << 13 : 1u << 10; }

Bitmap decodeGeneric(const GenericParams& p, ArithDecoder& ad, Contexts& cx, PixelBudget& budget) {
    Bitmap b(p.width, p.height, budget);
    const int templ = p.templ & 3;
    if (cx.size() < genericContextCount(templ)) cx.reset(genericContextCount(templ));
    bool ltp = false;
    for (int y = 0; y < p.height; ++y) {
        if (p.tpgdon) {
            ltp ^= ad.decode(cx, kTypicalContext[templ]) != 0;
            if (ltp) {
                b.copyRow(y - 1, y);
                continue;
            }
        }
        for (int x = 0; x < p.width; ++x) {
            if (p.skip && p.skip->get(x, y)) continue;
            if (ad.decode(cx, context(b, x, y, templ, p.at))) b.set(x, y, 1);
        }
    }
    return b;
}

}  // namespace jbig2
}  // namespace pdf
