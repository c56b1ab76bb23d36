/*
 * Turns the segments of one or more streams into a single page bitmap. feed() reads a header, cuts
 * out that segment's data and passes it to segment(), which dispatches on the type. Dictionaries,
 * tables and intermediate regions go into results_ under their segment number for later lookup by
 * referred(), while immediate regions are composed onto page_. This state lasts from one feed()
 * call to the next, so a stream must be fed after those it refers to. Damaged segment data costs
 * only that segment, but a damaged header ends its stream. finish() comes last.
 */
#include "filters/jbig2/page_decoder.h"

#include <algorithm>
#include <string>

#include "filters/jbig2/regions.h"

namespace pdf {
namespace jbig2 {
namespace {

// Decoding work one stream may do, as a multiple of the pixels a page may have: regions,
// symbols, gray-scale planes and every pixel composed count against it.
constexpr uint64_t kWorkPerPagePixel = 8;
// The pixel budget has a floor so that tiny limits in tests still let a few symbols decode.
constexpr uint64_t kMinWork = 1u << 20;

// Where the data of an immediate generic region of unknown length ends (7.2.7): after its end
// marker (0xFF 0xAC arithmetic, 0x00 0x00 MMR) and the 32-bit row count that follows it.
// Returns the data with the region's height replaced by that row count, or nothing.
std::optional<std::string> unknownLengthRegion(std::string_view rest, std::size_t* length) {
    constexpr std::size_t kRegionHeader = 18;  // region information field and the flags byte
    if (rest.size() < kRegionHeader) return std::nullopt;
    // The region field takes bytes 0 to 16 (four 32-bit numbers and one byte), so byte 17 holds
    // the flags, whose low bit selects MMR.
    const bool mmr = rest[17] & 1;
    const char m0 = mmr ? '\0' : '\xff', m1 = mmr ? '\0' : '\xac';
    // Two marker bytes and four bytes of row count must fit, which keeps the reads below in range.
    // A marker found at 40 gives a length of 46 and 42 bytes of returned data, since the row count
    // is cut off.
    for (std::size_t i = kRegionHeader; i + 6 <= rest.size(); ++i) {
        if (rest[i] != m0 || rest[i + 1] != m1) continue;
        *length = i + 6;
        std::string data(rest.substr(0, i + 2));
        // The height lies at bytes 4 to 7, right after the 32-bit width, and has the same byte
        // order as the row count, so the bytes are copied unchanged.
        data.replace(4, 4, rest.substr(i + 2, 4));
        return data;
    }
    return std::nullopt;
}

bool isRegion(int type) {
    switch (type) {
    case kIntermediateText: case kImmediateText: case kImmediateLosslessText:
    case kIntermediateHalftone: case kImmediateHalftone: case kImmediateLosslessHalftone:
    case kIntermediateGeneric: case kImmediateGeneric: case kImmediateLosslessGeneric:
    case kIntermediateRefinement: case kImmediateRefinement: case kImmediateLosslessRefinement:
        return true;
    default: return false;
    }
}

bool isIntermediate(int type) {
    return type == kIntermediateText || type == kIntermediateHalftone || type == kIntermediateGeneric ||
           type == kIntermediateRefinement;
}

}  // namespace

// The work limit saturates instead of wrapping for huge page limits. A maxPixels of 1000 gives the
// floor of 1048576, and 1000000 gives 8000000. limits is kept by reference and must outlive the
// decoder, whereas warn is copied.
PageDecoder::PageDecoder(const Limits& limits, uint64_t maxPixels, const WarnFn& warn)
    : limits_(limits),
      budget_(maxPixels, std::max(kMinWork, maxPixels > UINT64_MAX / kWorkPerPagePixel ? UINT64_MAX
                                                                                        : maxPixels * kWorkPerPagePixel)),
      warn_(warn) {}

// False means that an end-of-file segment was met. Giving up on a bad header or an unknown length
// returns true, as does running out of data.
bool PageDecoder::feed(std::string_view stream) {
    ByteReader in(stream);
    while (in.left() > 0) {
        SegmentHeader h;
        try {
            h = readSegmentHeader(in);
        } catch (const Damaged& e) {
            // The start of the next segment is known only from this header's data length, so
            // nothing after it can be found.
            warn_(std::string("JBIG2: ") + e.what() + ", rest of the stream skipped");
            return true;
        }
        std::string_view data;
        // Owns the rewritten bytes that data views when the length was unknown, so it has to live
        // until segment() returns.
        std::string patched;
        if (h.dataLength == kUnknownLength) {
            std::size_t length = 0;
            auto found = h.type == kImmediateGeneric ? unknownLengthRegion(in.rest(), &length) : std::nullopt;
            if (!found) {
                warn_("JBIG2: segment " + std::to_string(h.number) + " of unknown length without its end, rest skipped");
                return true;
            }
            patched = std::move(*found);
            data = patched;
            // The length covers the marker and the row count, which puts the reader at the next
            // segment header.
            in.bytes(length);
        } else if (h.dataLength > in.left()) {
            warn_("JBIG2: segment " + std::to_string(h.number) + " is cut short");
            // The remaining bytes are still tried as the segment's data. The reader is then at its
            // end, so the loop stops afterwards.
            data = in.bytes(in.left());
        } else {
            data = in.bytes(h.dataLength);
        }
        // Tested before pageEnded_, so that an end of file following the end of page is still
        // reported.
        if (h.type == kEndOfFile) return false;
        if (pageEnded_) continue;
        try {
            segment(h, data);
        } catch (const Damaged& e) {
            warn_("JBIG2: segment " + std::to_string(h.number) + " (type " + std::to_string(h.type) +
                  ") skipped: " + e.what());
        }
    }
    return true;
}

// Keeps the order of the header's list. A missing number throws, so a skipped dictionary takes the
// segments that need it along. The pointers refer to entries of results_, which a std::map does
// not move when others are added.
std::vector<const SegmentResult*> PageDecoder::referred(const SegmentHeader& h) const {
    std::vector<const SegmentResult*> out;
    for (uint32_t n : h.referred) {
        auto it = results_.find(n);
        if (it == results_.end())
            throw Damaged("refers to segment " + std::to_string(n) + ", which is not there");
        out.push_back(&it->second);
    }
    return out;
}

// Order matters here: a symbol's id is its index in `symbols`, and user Huffman tables are taken
// from `tables` one after another. After dictionaries of 10 and 5 symbols, the second one's first
// symbol has id 10. Results of other kinds are passed over.
void PageDecoder::symbolsAndTables(const SegmentHeader& h, Symbols& symbols,
                                   std::vector<const HuffmanTable*>& tables) const {
    for (const SegmentResult* r : referred(h)) {
        if (r->type == kSymbolDictionary) {
            if (symbols.size() + r->bitmaps.size() > limits_.maxJbig2Symbols) throw Damaged("too many symbols");
            symbols.insert(symbols.end(), r->bitmaps.begin(), r->bitmaps.end());
        } else if (r->table) {
            tables.push_back(r->table.get());
        }
    }
}

// Everything but a region returns early; regions leave the second switch as a bitmap and end in
// placeRegion().
void PageDecoder::segment(const SegmentHeader& h, std::string_view data) {
    ByteReader in(data);
    switch (h.type) {
    case kPageInformation: return pageInformation(data);
    case kEndOfStripe: return endOfStripe(data);
    case kEndOfPage: pageEnded_ = true; return;
    case kProfiles: case kExtension: return;
    case kTables: {
        SegmentResult r;
        r.type = h.type;
        r.table = std::make_shared<HuffmanTable>(readTableSegment(data));
        // Stored only once decoding has succeeded. Assignment replaces an earlier result, so the
        // later of two segments with one number wins.
        results_[h.number] = std::move(r);
        return;
    }
    default: break;
    }
    if (h.type == kSymbolDictionary || h.type == kPatternDictionary) {
        Symbols input;
        std::vector<const HuffmanTable*> tables;
        symbolsAndTables(h, input, tables);
        SegmentResult r;
        r.type = h.type;
        r.bitmaps = h.type == kSymbolDictionary ? symbolDictionarySegment(in, input, tables, budget_, limits_)
                                                : patternDictionarySegment(in, budget_, limits_);
        results_[h.number] = std::move(r);
        return;
    }
    if (!isRegion(h.type)) {
        warn_("JBIG2: segment " + std::to_string(h.number) + " of unknown type " + std::to_string(h.type) + " ignored");
        return;
    }
    // Leaves `in` just past the region field, where the region decoders go on reading.
    const RegionInfo info = readRegionInfo(in, budget_);
    Bitmap region;
    switch (h.type) {
    case kIntermediateGeneric: case kImmediateGeneric: case kImmediateLosslessGeneric:
        region = genericRegionSegment(in, info, budget_);
        break;
    case kIntermediateText: case kImmediateText: case kImmediateLosslessText: {
        Symbols symbols;
        std::vector<const HuffmanTable*> tables;
        symbolsAndTables(h, symbols, tables);
        region = textRegionSegment(in, info, symbols, tables, budget_, limits_);
        break;
    }
    case kIntermediateHalftone: case kImmediateHalftone: case kImmediateLosslessHalftone: {
        const SegmentResult* patterns = nullptr;
        for (const SegmentResult* r : referred(h))
            if (r->type == kPatternDictionary) patterns = r;
        if (!patterns) throw Damaged("halftone region without a pattern dictionary");
        region = halftoneRegionSegment(in, info, patterns->bitmaps, budget_);
        break;
    }
    default: {
        // Refinement: of the intermediate region referred to, else of the page under the region.
        const SegmentResult* from = nullptr;
        // Only intermediate regions have `region` set; when several are referred to, the last one
        // is used.
        for (const SegmentResult* r : referred(h))
            if (r->region) from = r;
        if (from) {
            region = refinementRegionSegment(in, info, *from->region, budget_);
        } else {
            if (!page_) throw Damaged("refinement region before the page information");
            // A copy of the page area with the region's own size, so both line up without an
            // offset.
            const Bitmap under = page_->crop(info.x, info.y, info.width, info.height, budget_);
            region = refinementRegionSegment(in, info, under, budget_);
        }
        break;
    }
    }
    placeRegion(info, region, h.type, h);
}

// Intermediate regions are stored undrawn and need no page, so they are handled before page_ is
// tested.
void PageDecoder::placeRegion(const RegionInfo& info, const Bitmap& region, int type, const SegmentHeader& h) {
    if (isIntermediate(type)) {
        SegmentResult r;
        r.type = type;
        r.region = std::make_shared<const Bitmap>(region);
        r.info = info;
        results_[h.number] = std::move(r);
        return;
    }
    if (!page_) throw Damaged("region before the page information");
    // A page of unknown height grows to the region's lower edge: with 100 rows so far, a region at
    // y = 90 of height 30 makes it 120.
    if (heightUnknown_ && info.y + region.height() > page_->height())
        page_->resizeHeight(int(std::min<int64_t>(info.y + region.height(), INT32_MAX)), budget_, defaultPixel_);
    // A refinement of the page itself replaces what lay under it.
    const ComposeOp op = (type == kImmediateRefinement || type == kImmediateLosslessRefinement) && h.referred.empty()
                             ? ComposeOp::Replace
                             : info.op;
    compose(*page_, region, info.x, info.y, op, budget_);
}

void PageDecoder::pageInformation(std::string_view data) {
    ByteReader in(data);
    const uint32_t w = in.u32(), h = in.u32();
    in.u32();  // resolutions: not needed to draw
    in.u32();
    const uint32_t flags = in.u8();
    if (page_) {
        warn_("JBIG2: a second page information segment ignored");
        return;
    }
    // Also fills the rows that are added when the page grows later.
    defaultPixel_ = flags & 4;
    heightUnknown_ = h == 0xffffffff;
    // Checked as 64-bit numbers before the casts to int below. A size over the limit throws and
    // leaves page_ empty, so finish() has nothing to return unless a later page information
    // segment fits.
    budget_.check(int64_t(w), heightUnknown_ ? 0 : int64_t(h));
    page_.emplace(int(w), heightUnknown_ ? 0 : int(h), budget_, defaultPixel_);
}

// The number is the stripe's last row counted from 0, so row 99 asks for 100 rows. The page only
// grows here, and a page of known height is left alone.
void PageDecoder::endOfStripe(std::string_view data) {
    ByteReader in(data);
    const uint32_t row = in.u32();
    if (!page_ || !heightUnknown_) return;
    // Widened first, because 0xffffffff + 1 would wrap to 0 in 32 bits.
    if (int64_t(row) + 1 > page_->height()) {
        budget_.check(page_->width(), int64_t(row) + 1);
        page_->resizeHeight(int(row) + 1, budget_, defaultPixel_);
    }
}

// For a width of 10, two pixels lie in the last byte of a row, and the mask 0xc0 keeps just those.
std::optional<Bitmap> PageDecoder::finish() {
    // The bits past the last pixel of each row are 0 whatever the default pixel was.
    if (page_ && (page_->width() & 7))
        for (int y = 0; y < page_->height(); ++y)
            page_->row(y)[page_->stride() - 1] &= uint8_t(0xff << (8 - (page_->width() & 7)));
    // A moved-from optional still counts as holding a value, so call this once, after the last
    // feed().
    return std::move(page_);
}

}  // namespace jbig2
}  // namespace pdf
