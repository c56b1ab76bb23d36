#include "content/jbig2_image.h"

#include "content/image_filter.h"
#include "filters/jbig2/jbig2.h"

namespace pdf {
namespace content {

std::string jbig2Samples(PdfFile& file, const Object& image, int64_t width, int64_t height, uint64_t maxPixels,
                         const std::function<void(const std::string&)>& warn) {
    const Dict& d = image.dict();
    std::string globals;
    Object g = lastFilterParam(file, d, "JBIG2Globals");
    if (g.isStream()) globals = file.decode(g);
    else if (!g.isNull()) warn("JBIG2Globals is not a stream, ignored");
    const std::string embedded = file.decode(image);  // the bytes before the JBIG2 stage
    std::optional<jbig2::Bitmap> page = jbig2::decodeEmbedded(globals, embedded, file.limits(), maxPixels, warn);
    if (!page) return {};
    const std::size_t rowBytes = (std::size_t(width) + 7) / 8;
    std::string out(rowBytes * std::size_t(height), '\xff');
    const int rows = int(std::min<int64_t>(height, page->height()));
    const int cols = int(std::min<int64_t>(width, page->width()));
    for (int y = 0; y < rows; ++y) {
        char* dst = &out[std::size_t(y) * rowBytes];
        const uint8_t* src = page->row(y);
        for (int x = 0; x < cols; x += 8) {
            // Whole bytes where the page has them; the page's own padding bits are 0 (white
            // after inversion), and columns past its width stay white.
            uint8_t b = src[x >> 3];
            if (cols - x < 8) b &= uint8_t(0xff << (8 - (cols - x)));
            dst[x >> 3] = char(~b);
        }
    }
    return out;
}

}  // namespace content
}  // namespace pdf
