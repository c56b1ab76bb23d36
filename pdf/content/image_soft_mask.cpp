#include "content/image_soft_mask.h"

#include "content/image_decoder.h"

#include <algorithm>
#include <vector>

namespace pdf {
namespace content {

namespace {

// `paint`'s samples repeated to width x height (each at least its own), nearest sample.
void enlarge(ImagePaint& paint, int width, int height) {
    std::vector<uint8_t> rgb(std::size_t(width) * std::size_t(height) * 3);
    for (int y = 0; y < height; ++y) {
        const std::size_t sy = std::size_t(uint64_t(y) * uint64_t(paint.height) / uint64_t(height));
        for (int x = 0; x < width; ++x) {
            const std::size_t sx = std::size_t(uint64_t(x) * uint64_t(paint.width) / uint64_t(width));
            const uint8_t* from = &paint.rgb[(sy * std::size_t(paint.width) + sx) * 3];
            std::copy(from, from + 3, &rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3]);
        }
    }
    paint.rgb = std::move(rgb);
    paint.width = width;
    paint.height = height;
}

// Opacity at the paint's size from a mask decoded at its own: one byte a pixel, nearest sample.
void takeAlpha(ImagePaint& paint, const std::vector<uint8_t>& from, std::size_t step, int w, int h) {
    paint.alpha.resize(std::size_t(paint.width) * std::size_t(paint.height));
    for (int y = 0; y < paint.height; ++y) {
        const std::size_t my = std::size_t(uint64_t(y) * uint64_t(h) / uint64_t(paint.height));
        for (int x = 0; x < paint.width; ++x) {
            const std::size_t mx = std::size_t(uint64_t(x) * uint64_t(w) / uint64_t(paint.width));
            paint.alpha[std::size_t(y) * std::size_t(paint.width) + std::size_t(x)] = from[(my * w + mx) * step];
        }
    }
}

}  // namespace

void applySoftMask(PdfFile& file, const Dict& image, const Matrix& ctm, ImagePaint& paint, uint64_t& pixelsLeft,
                   const std::function<void(const std::string&)>& warn, const DrawOptions& options) {
    Object mask = file.get(image, "SMask");
    // Without a soft mask, a stencil mask image as /Mask says where the image shows (explicit
    // masking); a soft mask, when there is one, wins.
    const bool explicitMask = !mask.isStream();
    if (explicitMask) mask = file.get(image, "Mask");
    if (!mask.isStream() || !paint.alpha.empty() || paint.width <= 0 || paint.height <= 0) return;
    if (paint.rgb.empty() && paint.filter != "DCTDecode") return;  // a placeholder has nothing to mask
    const uint64_t pixels = uint64_t(paint.width) * uint64_t(paint.height);
    if (pixels > kMaxImagePixels) {
        warn("soft mask of an image too large to mask; drawn opaque");
        return;
    }
    if (explicitMask) {
        // Decoded as the stencil mask it is (the fill colour does not matter): its alpha says
        // where the image is painted.
        ImagePaint m = decodeImage(file, mask, nullptr, 0, ctm, pixelsLeft, warn, options);
        const std::size_t maskPixels = std::size_t(m.width) * std::size_t(m.height);
        if (m.width <= 0 || m.height <= 0 || m.alpha.size() < maskPixels) {
            warn("mask of an image cannot be decoded; drawn unmasked");
            return;
        }
        // A mask finer than its image (text over a coarse picture) keeps its detail: the image
        // is drawn at the mask's size when that is allowed.
        const int w = std::max(paint.width, m.width), h = std::max(paint.height, m.height);
        if (!paint.rgb.empty() && (w != paint.width || h != paint.height) && uint64_t(w) * uint64_t(h) <= kMaxImagePixels &&
            uint64_t(w) * uint64_t(h) - pixels <= pixelsLeft) {
            pixelsLeft -= uint64_t(w) * uint64_t(h) - pixels;
            enlarge(paint, w, h);
        }
        takeAlpha(paint, m.alpha, 1, m.width, m.height);
        return;
    }
    // The mask is a DeviceGray image of its own: its decoded grey is the opacity.
    ImagePaint m = decodeImage(file, mask, nullptr, 0, ctm, pixelsLeft, warn, options);
    if (m.rgb.empty() || m.width <= 0 || m.height <= 0 ||
        m.rgb.size() < std::size_t(m.width) * std::size_t(m.height) * 3) {
        warn("soft mask of an image cannot be decoded; drawn opaque");
        return;
    }
    takeAlpha(paint, m.rgb, 3, m.width, m.height);
}

ImagePaint decodeMaskedImage(PdfFile& file, const Object& image, const Dict* colourSpaces, uint32_t fill,
                             const Matrix& ctm, uint64_t& pixelsLeft,
                             const std::function<void(const std::string&)>& warn, const DrawOptions& options) {
    ImagePaint paint = decodeImage(file, image, colourSpaces, fill, ctm, pixelsLeft, warn, options);
    applySoftMask(file, image.dict(), ctm, paint, pixelsLeft, warn, options);
    return paint;
}

}  // namespace content
}  // namespace pdf
