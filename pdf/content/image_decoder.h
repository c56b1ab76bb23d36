// Turns an image (XObject or inline) into pixels for the view, when the engine can decode it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "model/draw.h"
#include "content/matrix.h"
#include "core/file.h"

namespace pdf {
namespace content {

// Images larger than this are shown as a placeholder box: 24 MB of RGB in a 32-bit process
// is already a lot for one picture of one page.
constexpr uint64_t kMaxImagePixels = 8u << 20;

// `image` is a stream whose dictionary uses full key names. `colourSpaces` is the resources'
// /ColorSpace dictionary (may be null); `fill` paints stencil masks. Never throws: what cannot
// be decoded gives a paint with empty rgb (a placeholder) and a warning. `pixelsLeft` is what
// is left of the page's image budget; the pixels decoded are taken from it. `options` may ask
// for coded images at a reduced resolution.
ImagePaint decodeImage(PdfFile& file, const Object& image, const Dict* colourSpaces, uint32_t fill,
                       const Matrix& ctm, uint64_t& pixelsLeft,
                       const std::function<void(const std::string&)>& warn, const DrawOptions& options = {});

}  // namespace content
}  // namespace pdf
