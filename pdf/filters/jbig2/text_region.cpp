/*
 * Builds the bitmap of a text region by drawing symbol bitmaps at positions read from the coded
 * data. One loop serves both codings: each number comes from either the arithmetic decoders or the
 * Huffman tables, and the placement that follows is shared. The order of the reads is part of the
 * format, since each one advances the stream that the next continues from. A required number or
 * symbol that is absent ends the decoding with Damaged.
 */
#include "filters/jbig2/text_region.h"

#include <algorithm>

#include "filters/jbig2/refinement.h"

namespace pdf {
namespace jbig2 {
namespace {

// For values where out-of-band has no meaning. The step between instances is tested directly
// instead, because there it ends the strip.
int32_t need(const std::optional<int32_t>& v) {
    if (!v) throw Damaged("out-of-band value where a number is needed");
    return *v;
}

// Sums are formed in 64 bits and then held to about half the int range, so that damaged deltas
// piling up cannot overflow the int result.
int clampInt(int64_t v) { return int(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); }

}  // namespace

// Finds the shortest length whose codes cover n: 5 symbols give 3, since 4 < 5 <= 8. With 0 or 1
// symbol the length is 0.
int symbolCodeLength(std::size_t n) {
    int len = 0;
    while ((std::size_t(1) << len) < n) ++len;
    return len;
}

Bitmap decodeText(const TextParams& p, ArithDecoder* ad, TextArith* arith, BitReader* bits, const TextHuffman* huff,
                  PixelBudget& budget) {
    Bitmap region(p.width, p.height, budget, p.defaultPixel);
    const Symbols& syms = *p.symbols;
    const int strips = 1 << p.logStrips;
    auto dt = [&] { return arith ? arith->iadt.decode(*ad) : huff->dt->decode(*bits); };
    auto fs = [&] { return arith ? arith->iafs.decode(*ad) : huff->fs->decode(*bits); };
    auto ds = [&] { return arith ? arith->iads.decode(*ad) : huff->ds->decode(*bits); };

    // 6.4.5: the strip's T comes first, then instances along S until an out-of-band DS.
    int64_t stripT = -int64_t(need(dt())) * strips;
    int64_t firstS = 0;
    uint32_t placed = 0;
    while (placed < p.instances) {
        // Strip positions are coded in units of the strip height. With 4 rows per strip, a first
        // value of 2 and then a delta of 3 give -8 + 12 = 4.
        stripT = clampInt(stripT + int64_t(need(dt())) * strips);
        bool first = true;
        int64_t curS = 0;
        // A strip places at least one instance, as only the later ones can meet the out-of-band
        // end, so the outer loop always advances. The last strip may end by the count alone.
        while (placed < p.instances) {
            if (first) {
                // Kept apart from curS because the next strip starts relative to this strip's
                // start, not to where its last symbol ended.
                firstS = clampInt(firstS + need(fs()));
                curS = firstS;
                first = false;
            } else {
                const auto d = ds();
                if (!d) break;
                curS = clampInt(curS + *d + p.dsOffset);
            }
            int64_t curT = 0;
            // A strip one row high has no T offset in the data, so reading one here would put all
            // later reads out of step.
            if (strips > 1) curT = arith ? need(arith->iait.decode(*ad)) : int64_t(bits->bits(p.logStrips));
            const int64_t t = clampInt(stripT + curT);
            uint32_t id;
            if (arith) {
                id = arith->iaid.decode(*ad);
            } else {
                const auto v = huff->ids->decode(*bits);
                // An out-of-band id becomes the largest value so that the range test below rejects
                // it.
                id = v ? uint32_t(*v) : UINT32_MAX;
            }
            if (id >= syms.size() || !syms[id]) throw Damaged("symbol id beyond the symbols referred to");
            const Bitmap* symbol = syms[id].get();
            Bitmap refined;
            const bool ri = p.refine && (arith ? need(arith->iari.decode(*ad)) != 0 : bits->bit() != 0);
            if (ri) {
                // 6.4.11: the symbol refined to a new size, offset by half the growth plus RDX, RDY.
                int32_t rdw, rdh, rdx, rdy;
                if (arith) {
                    rdw = need(arith->iardw.decode(*ad));
                    rdh = need(arith->iardh.decode(*ad));
                    rdx = need(arith->iardx.decode(*ad));
                    rdy = need(arith->iardy.decode(*ad));
                } else {
                    rdw = need(huff->rdw->decode(*bits));
                    rdh = need(huff->rdh->decode(*bits));
                    rdx = need(huff->rdx->decode(*bits));
                    rdy = need(huff->rdy->decode(*bits));
                }
                RefinementParams rp;
                rp.width = clampInt(int64_t(symbol->width()) + rdw);
                rp.height = clampInt(int64_t(symbol->height()) + rdh);
                rp.templ = p.rtemplate;
                rp.reference = symbol;
                // The shift rounds down for negative growth too: -3 gives -2, where a division
                // would give -1.
                rp.dx = clampInt(int64_t(rdw >> 1) + rdx);
                rp.dy = clampInt(int64_t(rdh >> 1) + rdy);
                std::copy(p.rat, p.rat + 4, rp.at);
                if (arith) {
                    refined = decodeRefinement(rp, *ad, arith->refinement, budget);
                } else {
                    const uint32_t size = uint32_t(need(huff->rsize->decode(*bits)));
                    // With Huffman coding the refinement data is a byte-aligned block of its own,
                    // read with a new decoder and new contexts. The position is noted before
                    // skipping, and the next codes resume after the block. The arithmetic branch
                    // instead carries on with the shared decoder and contexts.
                    bits->align();
                    const std::size_t at = bits->bytePosition();
                    bits->skipBytes(size);
                    ArithDecoder own(bits->data().substr(at, size));
                    Contexts cx(refinementContextCount(rp.templ));
                    refined = decodeRefinement(rp, own, cx, budget);
                }
                symbol = &refined;
            }
            const int w = symbol->width(), h = symbol->height();
            // 6.4.5 (3c): S runs along the strip; the reference corner decides which edge of
            // the symbol it names, before and after it is drawn.
            const bool rightOrBottom = p.transposed ? (p.refCorner == kBottomLeft || p.refCorner == kBottomRight)
                                                    : (p.refCorner == kTopRight || p.refCorner == kBottomRight);
            const int along = p.transposed ? h : w;
            // The extent is added once, either before or after drawing. For a symbol 10 wide at S
            // = 20, a right corner moves S to 29 and draws at x = 29 - 10 + 1 = 20; a left corner
            // draws at 20 and then moves S to 29.
            if (rightOrBottom) curS = clampInt(curS + along - 1);
            const int64_t s = curS;
            const bool right = p.refCorner == kTopRight || p.refCorner == kBottomRight;
            const bool bottom = p.refCorner == kBottomLeft || p.refCorner == kBottomRight;
            int64_t x, y;
            if (!p.transposed) {
                x = right ? s - w + 1 : s;
                y = bottom ? t - h + 1 : t;
            } else {
                x = right ? t - w + 1 : t;
                y = bottom ? s - h + 1 : s;
            }
            compose(region, *symbol, x, y, p.op, budget);
            if (!rightOrBottom) curS = clampInt(curS + along - 1);
            ++placed;
        }
    }
    return region;
}

}  // namespace jbig2
}  // namespace pdf
