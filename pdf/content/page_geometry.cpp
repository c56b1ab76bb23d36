/*
 * Settles a page's visible box and the matrix that carries it to display space. Each box entry is
 * normalised or rejected by one reader, and the result falls back from crop to media to a default
 * size. The normalised rotation then picks the matrix and whether width and height swap.
 */
#include "content/page_geometry.h"

#include <algorithm>
#include <cmath>

namespace pdf {
namespace content {
namespace {

// Used when a page has no usable MediaBox: US Letter, the most common default of producers.
constexpr double kDefaultPageWidth = 612, kDefaultPageHeight = 792;

struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool valid() const { return x1 > x0 && y1 > y0; }
};

bool readBox(PdfFile& file, const Object& in, Box& out) {
    Object o = file.resolve(in);
    if (!o.isArray() || o.array().size() != 4) return false;
    double v[4];
    for (int i = 0; i < 4; ++i) {
        Object n = file.resolve(o.array()[i]);
        if (!n.isNumber() || !std::isfinite(n.number())) return false;
        v[i] = n.number();
    }
    // Corners may come in any order: [612 792 0 0] becomes 0, 0, 612, 792. A box without area
    // still overwrites out before false is returned.
    out = {std::min(v[0], v[2]), std::min(v[1], v[3]), std::max(v[0], v[2]), std::max(v[1], v[3])};
    return out.valid();
}

}  // namespace

PageGeometry pageGeometry(PdfFile& file, const Object& mediaBox, const Object& cropBox, const Object& rotate) {
    Box media;
    if (!readBox(file, mediaBox, media)) media = {0, 0, kDefaultPageWidth, kDefaultPageHeight};
    Box box = media;
    Box crop;
    if (readBox(file, cropBox, crop)) {
        Box both{std::max(crop.x0, media.x0), std::max(crop.y0, media.y0), std::min(crop.x1, media.x1),
                 std::min(crop.y1, media.y1)};
        // A crop box wholly outside the media box gives an inverted intersection, such as x0 700
        // with x1 612; the media box then stays.
        if (both.valid()) box = both;
    }
    Object r = file.resolve(rotate);
    int64_t deg = r.isNumber() ? r.integer() : 0;
    // The remainder keeps the dividend's sign, hence the added 360: -90 becomes 270.
    deg = ((deg % 360) + 360) % 360;
    if (deg % 90 != 0) deg = 0;

    PageGeometry g;
    g.info.rotate = static_cast<int>(deg);
    const double w = box.x1 - box.x0, h = box.y1 - box.y0;
    // Offsets bring the turned box's top-left to the origin: at 90, (x0, y0) maps to (0, 0).
    switch (g.info.rotate) {
    case 90:  // the left edge becomes the top
        g.toDisplay = {0, 1, 1, 0, -box.y0, -box.x0};
        break;
    case 180:
        g.toDisplay = {-1, 0, 0, 1, box.x1, -box.y0};
        break;
    case 270:  // the right edge becomes the top
        g.toDisplay = {0, -1, -1, 0, box.y1, box.x1};
        break;
    default:
        g.toDisplay = {1, 0, 0, -1, -box.x0, box.y1};
        break;
    }
    bool quarter = g.info.rotate == 90 || g.info.rotate == 270;
    g.info.width = static_cast<float>(quarter ? h : w);
    g.info.height = static_cast<float>(quarter ? w : h);
    return g;
}

}  // namespace content
}  // namespace pdf
