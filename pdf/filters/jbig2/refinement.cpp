/*
 * Decodes a bitmap pixel by pixel with an arithmetic coder whose context mixes pixels already
 * decoded with those of a reference bitmap around the same spot. refinementRegionSegment() reads
 * the parameters and starts a fresh coder, while other callers of decodeRefinement() may pass a
 * coder and contexts that run on across bitmaps.
 */
#include "filters/jbig2/refinement.h"

#include "filters/jbig2/regions.h"

namespace pdf {
namespace jbig2 {
namespace {

// Context that toggles typical prediction for a row (6.3.5.6).
constexpr uint32_t kTypicalContext[2] = {0x0100, 0x0080};

// Packs one pixel per bit, 13 bits for template 0 and 10 for template 1, matching
// refinementContextCount(). The entries of kTypicalContext are the contexts in which only f(0, 0)
// is set: bit 8 or bit 7.
uint32_t context(const Bitmap& b, const Bitmap& r, int x, int y, const RefinementParams& p) {
    auto c = [&](int dx, int dy) { return uint32_t(b.get(x + dx, y + dy)); };
    const int rx = x - p.dx, ry = y - p.dy;
    auto f = [&](int dx, int dy) { return uint32_t(r.get(rx + dx, ry + dy)); };
    if (p.templ == 0)
        return c(-1, 0) | c(1, -1) << 1 | c(0, -1) << 2 | c(p.at[0], p.at[1]) << 3 | f(1, 1) << 4 | f(0, 1) << 5 |
               f(-1, 1) << 6 | f(1, 0) << 7 | f(0, 0) << 8 | f(-1, 0) << 9 | f(1, -1) << 10 | f(0, -1) << 11 |
               f(p.at[2], p.at[3]) << 12;
    return c(-1, 0) | c(1, -1) << 1 | c(0, -1) << 2 | c(-1, -1) << 3 | f(1, 1) << 4 | f(0, 1) << 5 | f(1, 0) << 6 |
           f(0, 0) << 7 | f(-1, 0) << 8 | f(0, -1) << 9;
}

// The value every pixel of the reference's 3x3 neighbourhood has, or -1 when they differ.
int uniform(const Bitmap& r, int x, int y) {
    const int v = r.get(x, y);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (r.get(x + dx, y + dy) != v) return -1;
    return v;
}

}  // namespace

std::size_t refinementContextCount(int templ) { return templ == 0 ? 1u << 13 : 1u << 10; }

Bitmap decodeRefinement(const RefinementParams& p, ArithDecoder& ad, Contexts& cx, PixelBudget& budget) {
    Bitmap b(p.width, p.height, budget);
    // Contexts that are large enough keep their statistics from earlier bitmaps.
    if (cx.size() < refinementContextCount(p.templ)) cx.reset(refinementContextCount(p.templ));
    const Bitmap& r = *p.reference;
    bool ltp = false;
    for (int y = 0; y < p.height; ++y) {
        // The coded bit toggles the mode, which otherwise carries over from the row above.
        if (p.tpgron) ltp ^= ad.decode(cx, kTypicalContext[p.templ ? 1 : 0]) != 0;
        for (int x = 0; x < p.width; ++x) {
            if (ltp) {
                // A uniform neighbourhood gives the pixel without any coded bit; elsewhere the
                // pixel is decoded as usual.
                const int v = uniform(r, x - p.dx, y - p.dy);
                if (v >= 0) {
                    if (v) b.set(x, y, 1);
                    continue;
                }
            }
            if (ad.decode(cx, context(b, r, x, y, p))) b.set(x, y, 1);
        }
    }
    return b;
}

// Refinement region segment data (7.4.7).
Bitmap refinementRegionSegment(ByteReader& in, const RegionInfo& info, const Bitmap& reference, PixelBudget& budget) {
    const uint32_t flags = in.u8();
    RefinementParams p;
    p.width = info.width;
    p.height = info.height;
    p.templ = int(flags & 1);
    p.tpgron = flags & 2;
    if (p.templ == 0)
        for (int8_t& a : p.at) a = int8_t(in.s8());
    p.reference = &reference;
    ArithDecoder ad(in.rest());
    Contexts cx(refinementContextCount(p.templ));
    return decodeRefinement(p, ad, cx, budget);
}

}  // namespace jbig2
}  // namespace pdf
