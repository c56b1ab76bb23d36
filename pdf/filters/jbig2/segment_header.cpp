#include "filters/jbig2/segment_header.h"

#include <string>

namespace pdf {
namespace jbig2 {

SegmentHeader readSegmentHeader(ByteReader& in) {
    SegmentHeader h;
    h.number = in.u32();
    const uint32_t flags = in.u8();
    h.type = int(flags & 0x3f);
    const bool longPage = flags & 0x40;
    // Referred-to segment count and retention flags (7.2.4): three bits, or 7 and a long form.
    const uint32_t first = in.u8();
    uint32_t count = first >> 5;
    if (count == 7) {
        count = ((first & 0x1f) << 24) | (in.u8() << 16) | (in.u16());
        in.bytes((count + 8) / 8);  // retention bits: one per referred segment and one for this one
    } else if (count > 4) {
        throw Damaged("segment " + std::to_string(h.number) + ": bad referred-to segment count");
    }
    // Referred segment numbers take 1, 2 or 4 bytes depending on this segment's number (7.2.5).
    const std::size_t size = h.number <= 256 ? 1 : h.number <= 65536 ? 2 : 4;
    if (std::size_t(count) * size > in.left()) throw Damaged("segment header ends early");
    h.referred.reserve(count);
    for (uint32_t i = 0; i < count; ++i) h.referred.push_back(size == 1 ? in.u8() : size == 2 ? in.u16() : in.u32());
    h.page = longPage ? in.u32() : in.u8();
    h.dataLength = in.u32();
    return h;
}

RegionInfo readRegionInfo(ByteReader& in, const PixelBudget& budget) {
    RegionInfo r;
    const uint32_t w = in.u32(), h = in.u32();
    budget.check(int64_t(w), int64_t(h));
    r.width = int(w);
    r.height = int(h);
    r.x = int64_t(in.u32());
    r.y = int64_t(in.u32());
    const uint32_t op = in.u8() & 7;
    r.op = op > 4 ? ComposeOp::Or : ComposeOp(op);
    return r;
}

}  // namespace jbig2
}  // namespace pdf
