// An image XObject's masks read into the image paint's alpha: its soft mask (/SMask: a grayscale
// image whose samples are the opacity of the image's pixels) or a stencil mask image as /Mask.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "content/matrix.h"
#include "core/file.h"
#include "model/draw.h"

namespace pdf {
namespace content {

// Fills `paint.alpha` (resampled to the image's size, nearest sample) from the /SMask of
// `image`'s dictionary, or else from a stencil mask image given as /Mask (explicit masking:
// 255 where the mask paints; an image coarser than its mask is first enlarged to the mask's
// size). Nothing changes when there is neither, when the paint is a stencil mask, colour-keyed
// or a placeholder, or when the mask cannot be decoded (then with a warning: the image is
// drawn opaque). The mask's pixels are taken from `pixelsLeft` like any image's.
void applySoftMask(PdfFile& file, const Dict& image, const Matrix& ctm, ImagePaint& paint, uint64_t& pixelsLeft,
                   const std::function<void(const std::string&)>& warn, const DrawOptions& options = {});

// decodeImage, then the image's own /SMask into its alpha: what the drawing pass decodes with.
ImagePaint decodeMaskedImage(PdfFile& file, const Object& image, const Dict* colourSpaces, uint32_t fill,
                             const Matrix& ctm, uint64_t& pixelsLeft,
                             const std::function<void(const std::string&)>& warn, const DrawOptions& options = {});

}  // namespace content
}  // namespace pdf
