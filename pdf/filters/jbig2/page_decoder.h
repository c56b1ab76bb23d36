// Walks the segments of a JBIG2 stream in order (7.2), keeps what later segments refer to
// (dictionaries, intermediate regions, tables) and composes regions onto the page (7.4.8).
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/limits.h"
#include "filters/jbig2/bitmap.h"
#include "filters/jbig2/huffman.h"
#include "filters/jbig2/jbig2.h"
#include "filters/jbig2/segment_header.h"

namespace pdf {
namespace jbig2 {

// What a segment leaves for the segments that refer to it.
struct SegmentResult {
    int type = 0;
    std::vector<std::shared_ptr<const Bitmap>> bitmaps;  // exported symbols, or patterns
    std::shared_ptr<const Bitmap> region;                // an intermediate region
    std::shared_ptr<const HuffmanTable> table;           // a table segment
    RegionInfo info;                                     // where the intermediate region lies
};

class PageDecoder {
public:
    PageDecoder(const Limits& limits, uint64_t maxPixels, const WarnFn& warn);
    // Decodes every segment of one stream; false once an end of file was met.
    bool feed(std::string_view stream);
    std::optional<Bitmap> finish();

private:
    void segment(const SegmentHeader& h, std::string_view data);
    void pageInformation(std::string_view data);
    void endOfStripe(std::string_view data);
    void placeRegion(const RegionInfo& info, const Bitmap& region, int type, const SegmentHeader& h);
    std::vector<const SegmentResult*> referred(const SegmentHeader& h) const;
    // The symbols of the dictionaries a segment refers to, in order, and its table segments.
    void symbolsAndTables(const SegmentHeader& h, std::vector<std::shared_ptr<const Bitmap>>& symbols,
                          std::vector<const HuffmanTable*>& tables) const;

    const Limits& limits_;
    PixelBudget budget_;
    WarnFn warn_;
    std::map<uint32_t, SegmentResult> results_;
    std::optional<Bitmap> page_;
    bool heightUnknown_ = false;
    bool defaultPixel_ = false;
    bool pageEnded_ = false;
};

}  // namespace jbig2
}  // namespace pdf
