#include "filters/jbig2/generic_region.h"

namespace pdf {
namespace jbig2 {
namespace {

// Context of the first pixel of a row that tells whether the row repeats the one above (6.2.5.7).
constexpr uint32_t kTypicalContext[4] = {0x9B25, 0x0795, 0x00E5, 0x0195};

// The fixed pixels of each template as three sliding windows, one per row (y-2, y-1, y): the
// window of a row above spans x-left..x+right and is shifted left by `shift` into the context;
// the current row's window holds the `left` pixels just decoded. The adaptive pixels are added
// one by one. Bit positions follow 6.2.5.3 (Figures 3 to 6).
struct Window {
    int left, right, shift;  // right < 0: the row is not in the template
};
struct TemplateShape {
    Window above2, above1;
    int current;     // pixels of the current row, at bits 0..current-1 (x-1 at bit 0)
    int atBits[4];   // where the adaptive pixels go
    int atCount;
};
constexpr TemplateShape kShapes[4] = {
    {{1, 1, 12}, {2, 2, 5}, 4, {4, 10, 11, 15}, 4},
    {{1, 2, 9}, {2, 2, 4}, 3, {3, 0, 0, 0}, 1},
    {{1, 1, 7}, {2, 1, 3}, 2, {2, 0, 0, 0}, 1},
    {{0, -1, 0}, {3, 1, 5}, 4, {4, 0, 0, 0}, 1},
};

// One row's window: before x = 0 it holds x-left..x+right-1 of row `y`.
uint32_t startWindow(const Bitmap& b, int y, const Window& w) {
    uint32_t r = 0;
    if (w.right < 0) return 0;
    for (int x = -w.left; x < w.right; ++x) r = r << 1 | uint32_t(b.get(x, y));
    return r;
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
        const TemplateShape& t = kShapes[templ];
        const uint32_t mask2 = (1u << (t.above2.left + t.above2.right + 1)) - 1;
        const uint32_t mask1 = (1u << (t.above1.left + t.above1.right + 1)) - 1;
        const uint32_t mask0 = (1u << t.current) - 1;
        uint32_t w2 = startWindow(b, y - 2, t.above2), w1 = startWindow(b, y - 1, t.above1), w0 = 0;
        for (int x = 0; x < p.width; ++x) {
            if (t.above2.right >= 0) w2 = (w2 << 1 | uint32_t(b.get(x + t.above2.right, y - 2))) & mask2;
            w1 = (w1 << 1 | uint32_t(b.get(x + t.above1.right, y - 1))) & mask1;
            int bit = 0;
            if (!p.skip || !p.skip->get(x, y)) {
                uint32_t c = w0 | w1 << t.above1.shift | (t.above2.right >= 0 ? w2 << t.above2.shift : 0);
                for (int i = 0; i < t.atCount; ++i)
                    c |= uint32_t(b.get(x + p.at[2 * i], y + p.at[2 * i + 1])) << t.atBits[i];
                bit = ad.decode(cx, c);
                if (bit) b.set(x, y, 1);
            }
            w0 = (w0 << 1 | uint32_t(bit)) & mask0;
        }
    }
    return b;
}

}  // namespace jbig2
}  // namespace pdf
