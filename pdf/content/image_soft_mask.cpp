/*
 * Decodes an image, then decodes its soft mask with plain decodeImage and resamples the grey
 * values into the paint's alpha. A mask's own SMask is therefore not followed. Alpha is filled
 * only after the mask has passed the checks, so a failure leaves the paint opaque.
 */
#include "content/image_soft_mask.h"

#include "content/image_decoder.h"

namespace pdf {
namespace content {

void applySoftMask(PdfFile& file, const Dict& image, const Matrix& ctm, ImagePaint& paint, uint64_t& pixelsLeft,
                   const std::function<void(const std::string&)>& warn) {
    Object mask = file.get(image, "SMask");
    if (!mask.isStream() || !paint.alpha.empty() || paint.width <= 0 || paint.height <= 0) return;
    if (paint.rgb.empty() && paint.filter != "DCTDecode") return;  // a placeholder has nothing to mask
    const uint64_t pixels = uint64_t(paint.width) * uint64_t(paint.height);
    // Checked before the mask is decoded, so an oversized image neither spends budget nor
    // allocates alpha.
    if (pixels > kMaxImagePixels) {
        warn("soft mask of an image too large to mask; drawn opaque");
        return;
    }
    // The mask is a DeviceGray image of its own: its decoded grey is the opacity.
    ImagePaint m = decodeImage(file, mask, nullptr, 0, ctm, pixelsLeft, warn);
    if (m.rgb.empty() || m.width <= 0 || m.height <= 0 ||
        m.rgb.size() < std::size_t(m.width) * std::size_t(m.height) * 3) {
        warn("soft mask of an image cannot be decoded; drawn opaque");
        return;
    }
    paint.alpha.resize(std::size_t(pixels));
    for (int y = 0; y < paint.height; ++y) {
        // Scales the row down or up: with 4 image rows and 2 mask rows, rows 0 and 1 read mask row
        // 0, rows 2 and 3 read mask row 1. As y stays below the height, the result stays inside
        // the mask.
        const std::size_t my = std::size_t(uint64_t(y) * uint64_t(m.height) / uint64_t(paint.height));
        for (int x = 0; x < paint.width; ++x) {
            const std::size_t mx = std::size_t(uint64_t(x) * uint64_t(m.width) / uint64_t(paint.width));
            paint.alpha[std::size_t(y) * std::size_t(paint.width) + std::size_t(x)] = m.rgb[(my * m.width + mx) * 3];
        }
    }
}

ImagePaint decodeMaskedImage(PdfFile& file, const Object& image, const Dict* colourSpaces, uint32_t fill,
                             const Matrix& ctm, uint64_t& pixelsLeft,
                             const std::function<void(const std::string&)>& warn) {
    ImagePaint paint = decodeImage(file, image, colourSpaces, fill, ctm, pixelsLeft, warn);
    applySoftMask(file, image.dict(), ctm, paint, pixelsLeft, warn);
    return paint;
}

}  // namespace content
}  // namespace pdf
