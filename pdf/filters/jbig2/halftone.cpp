// Pattern dictionaries (6.7, 7.4.4) and halftone regions (6.6, 7.4.5): a grid of gray-scale
// values, coded as bit planes (Annex C.5), each cell drawn with the pattern of its value.
#include <algorithm>

#include "filters/jbig2/generic_region.h"
#include "filters/jbig2/regions.h"

namespace pdf {
namespace jbig2 {
namespace {

// Bit planes of a gray value: patterns are bounded by Limits::maxJbig2Symbols, 2^16.
constexpr int kMaxBitPlanes = 16;

// A bitmap with the generic procedure or MMR, fixed adaptive pixels (6.6.5.1, 6.7.5).
Bitmap plane(bool mmr, int templ, int w, int h, int a1x, int a1y, const Bitmap* skip, ArithDecoder* ad, Contexts& cx,
             std::string_view mmrData, std::size_t* consumed, PixelBudget& budget) {
    if (mmr) return decodeMmr(mmrData, w, h, budget, consumed);
    GenericParams gp;
    gp.width = w;
    gp.height = h;
    gp.templ = templ;
    const int at[8] = {a1x, a1y, -3, -1, 2, -2, -2, -2};
    std::copy(at, at + 8, gp.at);
    gp.skip = skip;
    return decodeGeneric(gp, *ad, cx, budget);
}

}  // namespace

Symbols patternDictionarySegment(ByteReader& in, PixelBudget& budget, const Limits& limits) {
    const uint32_t flags = in.u8();
    const int pw = int(in.u8()), ph = int(in.u8());
    const uint32_t grayMax = in.u32();
    const bool mmr = flags & 1;
    const int templ = int((flags >> 1) & 3);
    if (pw == 0 || ph == 0) throw Damaged("pattern of zero size");
    if (grayMax >= limits.maxJbig2Symbols) throw Damaged("pattern dictionary with too many patterns");
    const uint64_t total = (uint64_t(grayMax) + 1) * uint64_t(pw);
    if (total > INT32_MAX) throw Damaged("pattern dictionary too wide");
    budget.check(int64_t(total), ph);
    ArithDecoder ad(in.rest());
    Contexts cx(genericContextCount(templ));
    const Bitmap all = plane(mmr, templ, int(total), ph, -pw, 0, nullptr, &ad, cx, in.rest(), nullptr, budget);
    Symbols out;
    out.reserve(std::size_t(grayMax) + 1);
    for (uint64_t i = 0; i <= grayMax; ++i)
        out.push_back(std::make_shared<const Bitmap>(all.crop(int(i * uint64_t(pw)), 0, pw, ph, budget)));
    return out;
}

Bitmap halftoneRegionSegment(ByteReader& in, const RegionInfo& info, const Symbols& patterns, PixelBudget& budget) {
    const uint32_t flags = in.u8();
    const bool mmr = flags & 1;
    const int templ = int((flags >> 1) & 3);
    const bool enableSkip = flags & 8;
    const uint32_t op = (flags >> 4) & 7;
    const bool defaultPixel = flags & 0x80;
    const uint32_t gw = in.u32(), gh = in.u32();
    const int64_t gx = in.s32(), gy = in.s32();
    const int64_t rx = in.u16(), ry = in.u16();
    if (patterns.empty()) throw Damaged("halftone region with no patterns");
    budget.check(int64_t(gw), int64_t(gh));
    // A grid of more cells than the region has pixels is damage, and would cost memory per cell.
    if (uint64_t(gw) * gh > uint64_t(info.width) * uint64_t(info.height))
        throw Damaged("halftone grid larger than its region");
    const int pw = patterns[0]->width(), ph = patterns[0]->height();

    Bitmap region(info.width, info.height, budget, defaultPixel);
    // 6.6.5.1: cells whose pattern would lie wholly outside the region are skipped.
    Bitmap skip;
    if (enableSkip) {
        skip = Bitmap(int(gw), int(gh), budget);
        for (int64_t m = 0; m < int64_t(gh); ++m)
            for (int64_t n = 0; n < int64_t(gw); ++n) {
                const int64_t x = (gx + m * ry + n * rx) >> 8, y = (gy + m * rx - n * ry) >> 8;
                if (x + pw <= 0 || x >= info.width || y + ph <= 0 || y >= info.height) skip.set(int(n), int(m), 1);
            }
    }
    const int bpp = std::max(1, [&] {
        int b = 0;
        while ((uint64_t(1) << b) < patterns.size()) ++b;
        return b;
    }());
    if (bpp > kMaxBitPlanes) throw Damaged("too many gray-scale bit planes");

    // C.5: planes from the most significant, each but the first XORed with the one above.
    ArithDecoder ad(in.rest());
    Contexts cx(genericContextCount(templ));
    const int a1x = templ <= 1 ? 3 : 2;
    std::vector<uint16_t> gray(std::size_t(gw) * gh, 0);
    std::size_t mmrAt = 0;
    Bitmap above;
    for (int j = bpp - 1; j >= 0; --j) {
        std::size_t consumed = 0;
        Bitmap p = plane(mmr, templ, int(gw), int(gh), a1x, -1, enableSkip ? &skip : nullptr, &ad, cx,
                         in.rest().substr(std::min(mmrAt, in.rest().size())), &consumed, budget);
        mmrAt += consumed;
        if (j < bpp - 1)
            for (int y = 0; y < p.height(); ++y)
                for (std::size_t b = 0; b < p.stride(); ++b) p.row(y)[b] ^= above.row(y)[b];
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x)
                if (p.get(x, y)) gray[std::size_t(y) * gw + std::size_t(x)] |= uint16_t(1u << j);
        above = std::move(p);
    }

    // 6.6.5.2: each cell's pattern at its grid position.
    const ComposeOp cop = op > 4 ? ComposeOp::Or : ComposeOp(op);
    for (int64_t m = 0; m < int64_t(gh); ++m)
        for (int64_t n = 0; n < int64_t(gw); ++n) {
            if (enableSkip && skip.get(int(n), int(m))) continue;
            const int64_t x = (gx + m * ry + n * rx) >> 8, y = (gy + m * rx - n * ry) >> 8;
            const uint32_t v = std::min<uint32_t>(gray[std::size_t(m) * gw + std::size_t(n)], uint32_t(patterns.size() - 1));
            compose(region, *patterns[v], x, y, cop, budget);
        }
    return region;
}

}  // namespace jbig2
}  // namespace pdf
