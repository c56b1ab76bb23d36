// Huffman tables of T.88 Annex B: prefix codes assigned from code lengths (B.3), the fifteen
// standard tables (B.5) and tables read from a table segment (7.4.13).
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "filters/jbig2/bit_reader.h"

namespace pdf {
namespace jbig2 {

struct HuffmanLine {
    int prefixLength;
    int rangeLength;
    int32_t rangeLow;
    enum Kind : uint8_t { Normal, Lower, Upper, OutOfBand } kind = Normal;
};

class HuffmanTable {
public:
    // Throws Damaged for code lengths above 32 bits.
    explicit HuffmanTable(std::vector<HuffmanLine> lines);
    // Empty for OOB; throws Damaged on a code the table lacks or data that ends.
    std::optional<int32_t> decode(BitReader& in) const;
    bool hasOutOfBand() const { return hasOob_; }

private:
    std::vector<HuffmanLine> lines_;
    std::unordered_map<uint64_t, std::size_t> byCode_;  // length << 32 | code -> line
    bool hasOob_ = false;
};

// Tables B.1 to B.15, by number.
const HuffmanTable& standardTable(int number);

// A table segment's data (7.4.13).
HuffmanTable readTableSegment(std::string_view data);

}  // namespace jbig2
}  // namespace pdf
