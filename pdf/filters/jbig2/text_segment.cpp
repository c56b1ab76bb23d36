// Text region segment data (7.4.3): flags, Huffman table selection, the symbol id table.
#include <algorithm>

#include "filters/jbig2/text_region.h"

namespace pdf {
namespace jbig2 {
namespace {

// Run codes of the symbol id table (7.4.3.1.7): 35 code lengths of 4 bits.
constexpr int kRunCodes = 35;

// The next user table, in the order the flags ask for them (7.4.3.1.6).
class UserTables {
public:
    // Holds a reference, so the vector has to outlive this object.
    explicit UserTables(const std::vector<const HuffmanTable*>& t) : tables_(t) {}
    const HuffmanTable* next() {
        if (used_ >= tables_.size()) throw Damaged("a user Huffman table is asked for but not referred to");
        return tables_[used_++];
    }

private:
    const std::vector<const HuffmanTable*>& tables_;
    std::size_t used_ = 0;
};

// Maps a selector to a standard table, or to the next user table. A 0 in the list marks a selector
// that is not allowed: with {6, 7, 0}, 0 and 1 give tables 6 and 7, 2 throws and 3 takes a user
// table. In a list of one, selector 1 means the user table.
const HuffmanTable* pick(uint32_t sel, std::initializer_list<int> standard, UserTables& user) {
    if (sel < standard.size() && standard.begin()[sel] > 0) return &standardTable(standard.begin()[sel]);
    if (sel == 3 || (standard.size() == 1 && sel == 1)) return user.next();
    throw Damaged("Huffman table selection not allowed");
}

// 7.4.3.1.7: code lengths of the symbol ids, themselves coded with a table of 35 run codes.
std::shared_ptr<HuffmanTable> readSymbolIdTable(BitReader& bits, std::size_t symbols) {
    std::vector<HuffmanLine> run;
    // Each line's value is its own index, so decoding with this table yields the run code itself.
    for (int i = 0; i < kRunCodes; ++i) run.push_back({int(bits.bits(4)), 0, i});
    const HuffmanTable runTable(std::move(run));
    std::vector<HuffmanLine> ids;
    ids.reserve(symbols);
    while (ids.size() < symbols) {
        const auto code = runTable.decode(bits);
        if (!code) throw Damaged("bad symbol id table");
        int len = 0;
        std::size_t repeat = 1;
        // Codes below 32 are a length for one symbol. The others are runs: 32 repeats the previous
        // length 3 to 6 times, 33 gives 3 to 10 zero lengths and 34 gives 11 to 138.
        if (*code < 32) {
            len = *code;
        } else if (*code == 32) {
            if (ids.empty()) throw Damaged("symbol id table repeats a length before the first");
            len = ids.back().prefixLength;
            repeat = 3 + bits.bits(2);
        } else if (*code == 33) {
            repeat = 3 + bits.bits(3);
        } else {
            repeat = 11 + bits.bits(7);
        }
        // A run that would pass the last symbol is cut off there, so the table has exactly one
        // line per symbol.
        for (std::size_t i = 0; i < repeat && ids.size() < symbols; ++i)
            ids.push_back({len, 0, int32_t(ids.size())});
    }
    bits.align();
    return std::make_shared<HuffmanTable>(std::move(ids));
}

}  // namespace

// Reads the header fields in their coded order, then hands the remaining bytes to decodeText with
// one of the two sets of decoders.
Bitmap textRegionSegment(ByteReader& in, const RegionInfo& info, const Symbols& symbols,
                         const std::vector<const HuffmanTable*>& tables, PixelBudget& budget, const Limits& limits) {
    const uint32_t flags = in.u16();
    const bool huffman = flags & 1;
    TextParams p;
    p.width = info.width;
    p.height = info.height;
    p.refine = flags & 2;
    p.logStrips = int((flags >> 2) & 3);
    p.refCorner = int((flags >> 4) & 3);
    p.transposed = flags & 0x40;
    p.op = ComposeOp((flags >> 7) & 3);
    p.defaultPixel = flags & 0x200;
    p.dsOffset = int((flags >> 10) & 0x1f);
    // For example 0x1f becomes -1 and 0x10 becomes -16, while 0x0f stays 15.
    if (p.dsOffset & 0x10) p.dsOffset -= 0x20;  // five-bit two's complement
    p.rtemplate = int((flags >> 15) & 1);
    uint32_t hflags = huffman ? in.u16() : 0;
    // The four adjustment bytes are present only for refinement with template 0; otherwise the
    // instance count follows directly.
    if (p.refine && p.rtemplate == 0)
        for (int8_t& a : p.rat) a = int8_t(in.s8());
    p.instances = in.u32();
    // Checked before any decoding, since this count drives the loop in decodeText.
    if (p.instances > limits.maxJbig2Instances) throw Damaged("text region with too many symbol instances");
    p.symbols = &symbols;

    if (!huffman) {
        ArithDecoder ad(in.rest());
        TextArith arith(symbolCodeLength(symbols.size()));
        return decodeText(p, &ad, &arith, nullptr, nullptr, budget);
    }
    UserTables user(tables);
    TextHuffman h{};
    // The order of these calls matters: each may take the next user table. They run even when
    // refinement is off, so a selector that is not allowed throws in either case.
    h.fs = pick(hflags & 3, {6, 7, 0}, user);
    h.ds = pick((hflags >> 2) & 3, {8, 9, 10}, user);
    h.dt = pick((hflags >> 4) & 3, {11, 12, 13}, user);
    h.rdw = pick((hflags >> 6) & 3, {14, 15, 0}, user);
    h.rdh = pick((hflags >> 8) & 3, {14, 15, 0}, user);
    h.rdx = pick((hflags >> 10) & 3, {14, 15, 0}, user);
    h.rdy = pick((hflags >> 12) & 3, {14, 15, 0}, user);
    h.rsize = pick((hflags >> 14) & 1, {1}, user);
    BitReader bits(in.rest());
    // The id table comes first in the bit data and ends on a byte boundary; the same reader then
    // continues with the instances. ownIds keeps the table alive for the plain pointer in ids.
    h.ownIds = readSymbolIdTable(bits, symbols.size());
    h.ids = h.ownIds.get();
    return decodeText(p, nullptr, nullptr, &bits, &h, budget);
}

}  // namespace jbig2
}  // namespace pdf
