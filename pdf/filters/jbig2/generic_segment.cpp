// Generic region segment data (7.4.6).
#include "filters/jbig2/generic_region.h"
#include "filters/jbig2/regions.h"

namespace pdf {
namespace jbig2 {

Bitmap genericRegionSegment(ByteReader& in, const RegionInfo& info, PixelBudget& budget) {
    const uint32_t flags = in.u8();
    // MMR data follows the flags byte directly; no adaptive pixel bytes are read for it.
    if (flags & 1) return decodeMmr(in.rest(), info.width, info.height, budget, nullptr);
    GenericParams p;
    p.width = info.width;
    p.height = info.height;
    p.templ = int((flags >> 1) & 3);
    p.tpgdon = flags & 8;
    if (flags & 16) throw Damaged("extended generic template is not supported");
    const int atPairs = p.templ == 0 ? 4 : 1;
    // These bytes, eight for template 0 and two otherwise, must be consumed before in.rest() is
    // taken as the coded data. Offsets are signed.
    for (int i = 0; i < 2 * atPairs; ++i) p.at[i] = int8_t(in.s8());
    ArithDecoder ad(in.rest());
    Contexts cx(genericContextCount(p.templ));
    return decodeGeneric(p, ad, cx, budget);
}

}  // namespace jbig2
}  // namespace pdf
