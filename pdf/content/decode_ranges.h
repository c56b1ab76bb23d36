// The ranges an image's samples map to (ISO 32000-1 8.9.5.2, /Decode), per component.
#pragma once
#include "content/colour_space.h"
#include "core/file.h"

namespace pdf {
namespace content {

// Fills dmin/dmax (cs.comps entries each) with the colour space's defaults for samples of at
// most `maxSample`, or with the dictionary's /Decode array. True when /Decode was used.
bool decodeRanges(PdfFile& file, const Dict& d, const ColourSpace& cs, unsigned maxSample, float* dmin,
                  float* dmax);

}  // namespace content
}  // namespace pdf
