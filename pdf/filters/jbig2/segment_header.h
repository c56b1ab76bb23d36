// Segment headers (T.88 7.2) and the region segment information field (7.4.1).
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "filters/jbig2/bitmap.h"
#include "filters/jbig2/byte_reader.h"

namespace pdf {
namespace jbig2 {

// Segment types (7.3) the decoder acts on.
enum SegmentType : int {
    kSymbolDictionary = 0,
    kIntermediateText = 4,
    kImmediateText = 6,
    kImmediateLosslessText = 7,
    kPatternDictionary = 16,
    kIntermediateHalftone = 20,
    kImmediateHalftone = 22,
    kImmediateLosslessHalftone = 23,
    kIntermediateGeneric = 36,
    kImmediateGeneric = 38,
    kImmediateLosslessGeneric = 39,
    kIntermediateRefinement = 40,
    kImmediateRefinement = 42,
    kImmediateLosslessRefinement = 43,
    kPageInformation = 48,
    kEndOfPage = 49,
    kEndOfStripe = 50,
    kEndOfFile = 51,
    kProfiles = 52,
    kTables = 53,
    kExtension = 62,
};

// The data length of an immediate generic region whose end is found by its end marker (7.2.7).
constexpr uint32_t kUnknownLength = 0xffffffff;

struct SegmentHeader {
    uint32_t number = 0;
    int type = 0;
    uint32_t page = 0;
    uint32_t dataLength = 0;
    std::vector<uint32_t> referred;
};

// Reads one header; throws Damaged when it is cut short or malformed.
SegmentHeader readSegmentHeader(ByteReader& in);

struct RegionInfo {
    int width = 0, height = 0;
    int64_t x = 0, y = 0;
    ComposeOp op = ComposeOp::Or;
};

RegionInfo readRegionInfo(ByteReader& in, const PixelBudget& budget);

}  // namespace jbig2
}  // namespace pdf
