// JPEG (DCTDecode) and JPEG 2000 (JPXDecode) images decoded by the engine into a paint's pixels.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "core/file.h"
#include "model/draw.h"

namespace pdf {
namespace content {

// Decodes `image` (a stream whose last filter is DCTDecode, or JPXDecode when `isJpx`) into paint.rgb, and
// paint.alpha for a JPEG 2000 image with /SMaskInData; width and height become the decoded
// ones. An image larger than the page's budget (`pixelsLeft`, reduced by what is decoded) or
// the document's per-image limit is refused with a warning and left a placeholder. A JPEG that
// the engine cannot read keeps its bytes in paint.encoded for the view to try. `options` may
// ask for a reduced resolution (DrawOptions); paint.m must already be set.
void paintCodedImage(PdfFile& file, const Object& image, bool isJpx, const Dict* colourSpaces,
                     uint64_t& pixelsLeft, const std::function<void(const std::string&)>& warn,
                     ImagePaint& paint, const DrawOptions& options = {});

// Halvings of a width x height image drawn through `m` (display points) that keep at least one
// sample per device pixel each way at `pixelsPerPoint`; 0 when that is not positive.
int reductionFor(const float* m, int width, int height, float pixelsPerPoint);

}  // namespace content
}  // namespace pdf
