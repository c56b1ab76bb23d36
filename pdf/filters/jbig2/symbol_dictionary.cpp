// Symbol dictionary segments (T.88 6.5, 7.4.2): height classes of new symbols, each coded
// directly, by refinement of one symbol or as an aggregate text region; then the export flags.
#include <algorithm>

#include "filters/jbig2/generic_region.h"
#include "filters/jbig2/refinement.h"
#include "filters/jbig2/text_region.h"

namespace pdf {
namespace jbig2 {
namespace {

// The two flags pick how pixels are coded. Huffman without refagg reads one shared bitmap per
// height class, arithmetic without refagg decodes each symbol with the generic procedure, and
// refagg builds symbols out of earlier ones under either coder.
struct DictParams {
    bool huffman = false, refagg = false;
    int templ = 0, rtemplate = 0;
    int8_t at[8] = {};
    // These defaults stay in force unless refagg is set with rtemplate 0, the one case where four
    // bytes are read.
    int8_t rat[4] = {-1, -1, -1, -1};
    uint32_t exported = 0, newSymbols = 0;
};

// Unwraps numbers for which out-of-band has no meaning. Symbol widths do not pass through here,
// because there an empty result ends the height class.
int32_t need(const std::optional<int32_t>& v) {
    if (!v) throw Damaged("out-of-band value where a number is needed");
    return *v;
}

// One coder for the numbers of a dictionary: arithmetic (6.5.5 with A.2 decoders) or Huffman.
struct DictCoder {
    // A non-null `ad` selects arithmetic coding in every method below; otherwise `bits` and the
    // tables must be set. These are borrowed pointers, so their owners in symbolDictionarySegment
    // must stay alive while symbols are decoded.
    ArithDecoder* ad = nullptr;
    ArithInt iadh, iadw, iaex, iaai;
    std::unique_ptr<TextArith> text;
    BitReader* bits = nullptr;
    const HuffmanTable *dh = nullptr, *dw = nullptr, *bmsize = nullptr, *agginst = nullptr;
    TextHuffman textHuff{};

    std::optional<int32_t> height() { return ad ? iadh.decode(*ad) : dh->decode(*bits); }
    std::optional<int32_t> width() { return ad ? iadw.decode(*ad) : dw->decode(*bits); }
    std::optional<int32_t> exportRun() { return ad ? iaex.decode(*ad) : standardTable(1).decode(*bits); }
    std::optional<int32_t> instances() { return ad ? iaai.decode(*ad) : agginst->decode(*bits); }
};

// A symbol made of other symbols (6.5.8.2): refined from one, or a small text region.
Bitmap aggregate(const DictParams& d, DictCoder& c, Symbols& all, int w, int h, PixelBudget& budget,
                 const Limits& limits) {
    // A negative count becomes a value of 2^31 or more through the cast, so it is held against the
    // upper limit like any other large count.
    const uint32_t n = uint32_t(need(c.instances()));
    if (n > limits.maxJbig2Instances) throw Damaged("aggregate symbol of too many instances");
    if (n == 1) {
        // 6.5.8.2.2: one symbol refined, with its id and offset coded here.
        uint32_t id;
        int32_t rdx, rdy;
        if (c.ad) {
            id = c.text->iaid.decode(*c.ad);
            rdx = need(c.text->iardx.decode(*c.ad));
            rdy = need(c.text->iardy.decode(*c.ad));
        } else {
            // The id length depends on the size of `all`, which is fixed before the first symbol
            // is decoded, so it stays the same throughout the dictionary.
            id = c.bits->bits(symbolCodeLength(all.size()));
            rdx = need(standardTable(15).decode(*c.bits));
            rdy = need(standardTable(15).decode(*c.bits));
        }
        // An id can be in range and still name an empty slot. With 3 input symbols and 4 new ones,
        // while slot 5 is being decoded, slots 5 and 6 are still null.
        if (id >= all.size() || !all[id]) throw Damaged("refinement of a symbol that is not there");
        RefinementParams rp;
        rp.width = w;
        rp.height = h;
        rp.templ = d.rtemplate;
        rp.reference = all[id].get();
        // Offsets beyond half the int range only come from damage; bounded so x - dx stays defined.
        rp.dx = std::clamp(rdx, INT32_MIN / 2, INT32_MAX / 2);
        rp.dy = std::clamp(rdy, INT32_MIN / 2, INT32_MAX / 2);
        std::copy(d.rat, d.rat + 4, rp.at);
        // The refinement contexts live in `c.text`, so what they learn here carries over to later
        // symbols, including those decoded as text regions.
        if (c.ad) return decodeRefinement(rp, *c.ad, c.text->refinement, budget);
        const uint32_t size = uint32_t(need(standardTable(1).decode(*c.bits)));
        c.bits->align();
        // The refinement data is a byte-aligned block of `size` bytes. Skipping it first checks
        // its bounds and puts the bit reader behind it, however much the separate arithmetic
        // decoder reads. If the block starts at byte 11 and size is 20, the next Huffman code
        // starts at byte 31.
        const std::size_t at = c.bits->bytePosition();
        c.bits->skipBytes(size);
        ArithDecoder own(c.bits->data().substr(at, size));
        Contexts cx(refinementContextCount(rp.templ));
        return decodeRefinement(rp, own, cx, budget);
    }
    // Any count other than one is drawn as a text region over `all`, using the dictionary's own
    // coder state, so the numbers that follow continue where the region stopped.
    TextParams tp;
    tp.width = w;
    tp.height = h;
    tp.instances = n;
    tp.refine = true;
    tp.refCorner = kTopLeft;
    tp.rtemplate = d.rtemplate;
    std::copy(d.rat, d.rat + 4, tp.rat);
    tp.symbols = &all;
    if (c.ad) return decodeText(tp, c.ad, c.text.get(), nullptr, nullptr, budget);
    return decodeText(tp, nullptr, nullptr, c.bits, &c.textHuff, budget);
}

// Symbols of one height class stored side by side, split by their widths (6.5.9).
void splitCollective(const Bitmap& all, const std::vector<int>& widths, std::size_t first, Symbols& out,
                     PixelBudget& budget) {
    // Widths 5, 7 and 4 are cut at x = 0, 5 and 12 from a bitmap 16 wide. `out` must already have
    // a slot for each width from `first` on.
    int x = 0;
    for (std::size_t i = first; i < first + widths.size(); ++i) {
        const int w = widths[i - first];
        out[i] = std::make_shared<const Bitmap>(all.crop(x, 0, w, all.height(), budget));
        x += w;
    }
}

}  // namespace

Symbols symbolDictionarySegment(ByteReader& in, const Symbols& inputSymbols,
                                const std::vector<const HuffmanTable*>& tables, PixelBudget& budget,
                                const Limits& limits) {
    const uint32_t flags = in.u16();
    DictParams d;
    d.huffman = flags & 1;
    d.refagg = flags & 2;
    d.templ = int((flags >> 10) & 3);
    d.rtemplate = int((flags >> 12) & 1);
    if (!d.huffman) {
        // Template 0 has four adaptive pixels of two bytes each, the others one. Exactly that many
        // bytes must be read, or the counts below would be taken from the wrong place.
        const int n = d.templ == 0 ? 8 : 2;
        for (int i = 0; i < n; ++i) d.at[i] = int8_t(in.s8());
    }
    if (d.refagg && d.rtemplate == 0)
        for (int8_t& a : d.rat) a = int8_t(in.s8());
    d.exported = in.u32();
    d.newSymbols = in.u32();
    if (d.newSymbols > limits.maxJbig2Symbols || d.exported > limits.maxJbig2Symbols ||
        inputSymbols.size() + d.newSymbols > limits.maxJbig2Symbols)
        throw Damaged("symbol dictionary with too many symbols");

    const std::size_t inputs = inputSymbols.size();
    Symbols all(inputSymbols);
    // Input symbols keep the low ids and new ones follow. New slots stay null until decoded, which
    // is how a reference to a later symbol is noticed.
    all.resize(inputs + d.newSymbols);

    DictCoder c;
    std::unique_ptr<ArithDecoder> ad;
    std::unique_ptr<BitReader> bits;
    std::size_t used = 0;
    // User tables are handed out in the order they are asked for, so the four selections below
    // must stay in the order DH, DW, BMSIZE, AGGINST.
    auto user = [&]() {
        if (used >= tables.size()) throw Damaged("a user Huffman table is asked for but not referred to");
        return tables[used++];
    };
    if (d.huffman) {
        // 7.4.2.1.6: DH B.4/B.5/user, DW B.2/B.3/user, BMSIZE B.1/user, AGGINST B.1/user.
        const uint32_t sdh = (flags >> 2) & 3, sdw = (flags >> 4) & 3;
        if (sdh == 2 || sdw == 2) throw Damaged("Huffman table selection not allowed");
        c.dh = sdh == 3 ? user() : &standardTable(sdh == 0 ? 4 : 5);
        c.dw = sdw == 3 ? user() : &standardTable(sdw == 0 ? 2 : 3);
        c.bmsize = (flags & 0x40) ? user() : &standardTable(1);
        c.agginst = (flags & 0x80) ? user() : &standardTable(1);
        bits = std::make_unique<BitReader>(in.rest());
        c.bits = bits.get();
        // Aggregates in Huffman dictionaries use fixed tables (6.5.8.2.1) and ids of fixed length.
        c.textHuff.fs = &standardTable(6);
        c.textHuff.ds = &standardTable(8);
        c.textHuff.dt = &standardTable(11);
        c.textHuff.rdw = c.textHuff.rdh = c.textHuff.rdx = c.textHuff.rdy = &standardTable(15);
        c.textHuff.rsize = &standardTable(1);
        if (d.refagg) {
            std::vector<HuffmanLine> ids;
            // Every id gets the same code length, so codes run in symbol order: with length 3,
            // symbol 5 is read as 101. The minimum of 1 is needed because a line of length 0 gets
            // no code.
            const int len = std::max(1, symbolCodeLength(all.size()));
            for (std::size_t i = 0; i < all.size(); ++i) ids.push_back({len, 0, int32_t(i)});
            c.textHuff.ownIds = std::make_shared<HuffmanTable>(std::move(ids));
            c.textHuff.ids = c.textHuff.ownIds.get();
        }
    } else {
        ad = std::make_unique<ArithDecoder>(in.rest());
        c.ad = ad.get();
        c.text = std::make_unique<TextArith>(symbolCodeLength(all.size()));
    }
    // Shared by all directly coded symbols of the dictionary; resetting it between symbols would
    // lose the adapted state and garble the following ones.
    Contexts generic(genericContextCount(d.templ));

    // 6.5.5: height classes until every new symbol is decoded.
    std::size_t decoded = 0, classes = 0;
    // Heights are coded as differences from the previous class and widths from the previous symbol
    // in the class. Sums are 64-bit so that they can be range-checked before narrowing. Height
    // steps 10 and 3 give classes 10 and 13 high; width steps 8 and -2 give widths 8 and 6, total
    // 14.
    int64_t height = 0;
    while (decoded < d.newSymbols) {
        // Every height class an encoder writes holds a symbol; empty ones, from damaged or
        // exhausted data, would otherwise loop without end.
        if (++classes > d.newSymbols) throw Damaged("more height classes than symbols");
        height += need(c.height());
        if (height < 0 || height > INT32_MAX) throw Damaged("symbol height out of range");
        int64_t width = 0, total = 0;
        const std::size_t first = decoded;
        std::vector<int> widths;
        for (;;) {
            const auto dw = c.width();
            if (!dw) break;
            // Tested only after the out-of-band check, since the last class still has its end
            // marker to read once all symbols are decoded.
            if (decoded >= d.newSymbols) throw Damaged("more symbols than the dictionary declares");
            width += *dw;
            if (width < 0 || width > INT32_MAX) throw Damaged("symbol width out of range");
            total += width;
            budget.check(width, height);
            if (d.huffman && !d.refagg) {
                // Only the width is known at this point; the pixels follow once the class ends, so
                // the combined width is checked as well.
                widths.push_back(int(width));
                budget.check(total, height);
            } else if (!d.refagg) {
                GenericParams gp;
                gp.width = int(width);
                gp.height = int(height);
                gp.templ = d.templ;
                std::copy(d.at, d.at + 8, gp.at);
                all[inputs + decoded] = std::make_shared<const Bitmap>(decodeGeneric(gp, *c.ad, generic, budget));
            } else {
                // The slot is filled after aggregate() returns, so a symbol can build on earlier
                // new symbols but not on itself.
                all[inputs + decoded] =
                    std::make_shared<const Bitmap>(aggregate(d, c, all, int(width), int(height), budget, limits));
            }
            ++decoded;
        }
        if (d.huffman && !d.refagg) {
            // 6.5.9: the class's bitmaps side by side, uncompressed or MMR.
            const uint32_t size = uint32_t(need(c.bmsize->decode(*c.bits)));
            c.bits->align();
            const std::size_t at = c.bits->bytePosition();
            Bitmap collective;
            // Size 0 marks uncompressed rows, whose length follows from the bitmap: total width 14
            // and height 13 take 2 * 13 = 26 bytes. skipBytes() must come before the copy, as it
            // is the bounds check for it.
            if (size == 0) {
                collective = Bitmap(int(total), int(height), budget);
                const std::size_t rowBytes = collective.stride();
                c.bits->skipBytes(rowBytes * std::size_t(height));
                for (int y = 0; y < int(height); ++y)
                    std::copy_n(c.bits->data().data() + at + std::size_t(y) * rowBytes, rowBytes, collective.row(y));
            } else {
                c.bits->skipBytes(size);
                collective = decodeMmr(c.bits->data().substr(at, size), int(total), int(height), budget, nullptr);
            }
            splitCollective(collective, widths, inputs + first, all, budget);
        }
    }

    // 6.5.10: alternating runs of symbols not exported and exported.
    Symbols out;
    std::size_t index = 0;
    // The first run counts symbols left out. With 3 inputs and 2 new symbols, runs 3, 2 export
    // just the new ones, and runs 0, 5 export everything.
    bool exporting = false;
    // Runs of zero are allowed, but never more of them than there are symbols to pass.
    std::size_t runs = 0;
    while (index < all.size()) {
        if (++runs > 2 * all.size() + 2) throw Damaged("export flags never reach the last symbol");
        const int32_t run = need(c.exportRun());
        // Keeps `index` from passing the end, so the iterators below stay valid and the loop can
        // finish exactly at the last symbol.
        if (run < 0 || std::size_t(run) > all.size() - index) throw Damaged("export run beyond the symbols");
        if (exporting) {
            if (out.size() + std::size_t(run) > d.exported) throw Damaged("more symbols exported than declared");
            // Copies shared pointers, not pixels, so an exported input symbol is the same bitmap
            // the earlier dictionary holds.
            out.insert(out.end(), all.begin() + std::ptrdiff_t(index), all.begin() + std::ptrdiff_t(index) + run);
        }
        index += std::size_t(run);
        exporting = !exporting;
    }
    for (const auto& s : out)
        if (!s) throw Damaged("exported symbol that was never decoded");
    return out;
}

}  // namespace jbig2
}  // namespace pdf
