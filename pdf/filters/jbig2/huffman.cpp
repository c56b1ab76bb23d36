/*
 * Builds Huffman tables from lists of lines and decodes integers with them. A line gives a code
 * length, a base value and a count of extra bits; the constructor derives the codes from the
 * lengths alone, and decode() matches them bit by bit before reading the extra bits.
 * readTableSegment() parses a table carried in the data into such lines and hands them to the same
 * constructor, so line order decides which code each one gets.
 */
#include "filters/jbig2/huffman.h"

#include <algorithm>

#include "filters/jbig2/byte_reader.h"

namespace pdf {
namespace jbig2 {
namespace {

// Longest code a table may assign: the decoder reads codes into 32 bits.
constexpr int kMaxPrefixLength = 32;
// Lines one table segment may define: real tables have tens; the count is otherwise bounded
// only by the span of values the segment covers.
constexpr std::size_t kMaxTableLines = 1u << 16;

}  // namespace

HuffmanTable::HuffmanTable(std::vector<HuffmanLine> lines) : lines_(std::move(lines)) {
    // B.3: codes of each length are consecutive, in table order, after those of shorter lengths.
    int maxLen = 0;
    for (const HuffmanLine& l : lines_) {
        if (l.prefixLength < 0 || l.prefixLength > kMaxPrefixLength) throw Damaged("Huffman code longer than 32 bits");
        if (l.rangeLength < 0 || l.rangeLength > 32) throw Damaged("Huffman range longer than 32 bits");
        maxLen = std::max(maxLen, l.prefixLength);
        if (l.kind == HuffmanLine::OutOfBand) hasOob_ = true;
    }
    std::vector<uint64_t> count(std::size_t(maxLen) + 1, 0);
    for (const HuffmanLine& l : lines_) ++count[std::size_t(l.prefixLength)];
    // Lines with prefix length 0 get no code and must not push up the first code of length 1.
    count[0] = 0;
    uint64_t first = 0;
    for (int len = 1; len <= maxLen; ++len) {
        // Lengths 1, 2, 3, 3 give first codes 0, (0+1)<<1 = 2 and (2+1)<<1 = 6, so the codes are
        // 0, 10, 110 and 111.
        first = (first + count[std::size_t(len) - 1]) << 1;
        uint64_t code = first;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            if (lines_[i].prefixLength != len) continue;
            // A third line of length 1 would get code 2, which does not fit in one bit.
            if (code >> len) throw Damaged("Huffman code lengths overflow");
            // The length is part of the key, since 0 and 00 are different codes with the same
            // value.
            byCode_.emplace(uint64_t(len) << 32 | code, i);
            ++code;
        }
    }
}

std::optional<int32_t> HuffmanTable::decode(BitReader& in) const {
    uint64_t code = 0;
    for (int len = 1; len <= kMaxPrefixLength; ++len) {
        code = code << 1 | uint64_t(in.bit());
        auto it = byCode_.find(uint64_t(len) << 32 | code);
        if (it == byCode_.end()) continue;
        const HuffmanLine& l = lines_[it->second];
        if (l.kind == HuffmanLine::OutOfBand) return std::nullopt;
        const int64_t offset = l.rangeLength ? int64_t(in.bits(l.rangeLength)) : 0;
        // A Lower line counts down from its base: base -11 with offset 5 gives -16.
        const int64_t v = l.kind == HuffmanLine::Lower ? int64_t(l.rangeLow) - offset : int64_t(l.rangeLow) + offset;
        // A 32-bit offset can carry the sum outside int32_t, so it is clamped.
        return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    }
    throw Damaged("Huffman code not in the table");
}

HuffmanTable readTableSegment(std::string_view data) {
    ByteReader in(data);
    const uint32_t flags = in.u8();
    const bool oob = flags & 1;
    // Both field widths are stored less one: flags 0x35 means 3 prefix bits, 4 range bits and an
    // out-of-band line.
    const int prefixBits = int((flags >> 1) & 7) + 1, rangeBits = int((flags >> 4) & 7) + 1;
    const int32_t low = in.s32(), high = in.s32();
    if (high < low) throw Damaged("table segment with its high value below its low value");
    BitReader bits(in.rest());
    std::vector<HuffmanLine> lines;
    // 64 bits wide, because the last step may pass INT32_MAX.
    int64_t cur = low;
    while (cur < high) {
        if (lines.size() >= kMaxTableLines) throw Damaged("table segment with too many lines");
        HuffmanLine l;
        l.prefixLength = int(bits.bits(prefixBits));
        l.rangeLength = int(bits.bits(rangeBits));
        l.rangeLow = int32_t(cur);
        // Must precede the shift below, as an 8-bit field can hold lengths up to 255.
        if (l.rangeLength > 32) throw Damaged("table line range longer than 32 bits");
        lines.push_back(l);
        cur += int64_t(1) << l.rangeLength;
    }
    // The two open-ended lines, then the out-of-band one, are stored as prefix lengths only, in
    // this order.
    lines.push_back({int(bits.bits(prefixBits)), 32, low == INT32_MIN ? low : low - 1, HuffmanLine::Lower});
    lines.push_back({int(bits.bits(prefixBits)), 32, high, HuffmanLine::Upper});
    if (oob) lines.push_back({int(bits.bits(prefixBits)), 0, 0, HuffmanLine::OutOfBand});
    return HuffmanTable(std::move(lines));
}

}  // namespace jbig2
}  // namespace pdf
