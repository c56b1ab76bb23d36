// The data part of each region and dictionary segment (T.88 7.4), read and decoded. Each
// throws Damaged when its segment cannot be decoded.
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "core/limits.h"
#include "filters/jbig2/bitmap.h"
#include "filters/jbig2/byte_reader.h"
#include "filters/jbig2/huffman.h"
#include "filters/jbig2/segment_header.h"

namespace pdf {
namespace jbig2 {

using Symbols = std::vector<std::shared_ptr<const Bitmap>>;

// After the region information field: 7.4.6.
Bitmap genericRegionSegment(ByteReader& in, const RegionInfo& info, PixelBudget& budget);

// 7.4.7; `reference` is the intermediate region referred to, or the page's part under the region.
Bitmap refinementRegionSegment(ByteReader& in, const RegionInfo& info, const Bitmap& reference, PixelBudget& budget);

// 7.4.3; `symbols` from the referred symbol dictionaries, `tables` from the referred table segments.
Bitmap textRegionSegment(ByteReader& in, const RegionInfo& info, const Symbols& symbols,
                         const std::vector<const HuffmanTable*>& tables, PixelBudget& budget, const Limits& limits);

// 7.4.2; the exported symbols.
Symbols symbolDictionarySegment(ByteReader& in, const Symbols& inputSymbols,
                                const std::vector<const HuffmanTable*>& tables, PixelBudget& budget,
                                const Limits& limits);

// 7.4.4; the patterns.
Symbols patternDictionarySegment(ByteReader& in, PixelBudget& budget, const Limits& limits);

// 7.4.5.
Bitmap halftoneRegionSegment(ByteReader& in, const RegionInfo& info, const Symbols& patterns, PixelBudget& budget);

// An MMR-coded bitmap (T.6 without EOFB when `consumed` is asked for); throws Damaged when it
// cannot be decoded.
Bitmap decodeMmr(std::string_view data, int width, int height, PixelBudget& budget, std::size_t* consumed);

}  // namespace jbig2
}  // namespace pdf
