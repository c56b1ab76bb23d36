// Samples of a JBIG2Decode image: its page stream and /JBIG2Globals decoded to 1-bit rows.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "core/file.h"

namespace pdf {
namespace content {

// Rows of (width+7)/8 bytes as the JBIG2Decode filter gives them to an image (ISO 32000-1
// 7.4.7): JBIG2's black (1) becomes sample 0, so a 1-bit DeviceGray image shows black where the
// page is black and a stencil mask with the default /Decode paints there. Parts of the image the
// decoded page does not cover are white. Empty when nothing could be decoded.
std::string jbig2Samples(PdfFile& file, const Object& image, int64_t width, int64_t height, uint64_t maxPixels,
                         const std::function<void(const std::string&)>& warn);

}  // namespace content
}  // namespace pdf
