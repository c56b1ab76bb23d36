/*
 * Writes the colour space's default range for every component first, then overwrites them all when
 * /Decode is long enough, so both arrays are filled whichever way it returns.
 */
#include "content/decode_ranges.h"

namespace pdf {
namespace content {

bool decodeRanges(PdfFile& file, const Dict& d, const ColourSpace& cs, unsigned maxSample, float* dmin,
                  float* dmax) {
    const int comps = cs.comps;
    for (int i = 0; i < comps; ++i) {
        dmin[i] = 0;
        dmax[i] = cs.kind == ColourSpace::Indexed ? float(maxSample) : 1.0f;
        if (cs.kind == ColourSpace::Lab && i == 0) dmax[i] = 100.0f;
        if (cs.kind == ColourSpace::Lab && i > 0) {  // a* and b* span the space's ranges
            // labRange holds a min, max pair for a* and then b*: component 2 reads entries 2 and
            // 3.
            dmin[i] = cs.labRange[2 * (i - 1)];
            dmax[i] = cs.labRange[2 * (i - 1) + 1];
        }
    }
    Object decode = file.get(d, "Decode");
    if (!decode.isArray() || decode.array().size() < std::size_t(2 * comps)) return false;
    for (int i = 0; i < comps; ++i) {
        dmin[i] = float(file.resolve(decode.array()[2 * i]).number());
        dmax[i] = float(file.resolve(decode.array()[2 * i + 1]).number());
    }
    return true;
}

}  // namespace content
}  // namespace pdf
