// What every shading type shares: colour space, function, /Background, /BBox, and the pixel
// loop that maps pixels back to shading space. Internal to shading*.cpp.
#pragma once
#include <memory>
#include <vector>

#include "content/colour_space.h"
#include "content/matrix.h"
#include "content/shading.h"

namespace pdf {
namespace content {

struct ShadingCommon {
    ColourSpace space;
    FunctionPtr function;    // colour = function(t) when present; else the components themselves
    int values = 1;          // values a point carries: function inputs or colour components
    bool hasBackground = false;
    uint32_t background = 0;
    bool hasBBox = false;
    double bbox[4] = {0, 0, 0, 0};
};

class ShadingBase : public ParsedShading {
public:
    explicit ShadingBase(ShadingCommon c) : c_(std::move(c)) {}
    void rasterise(const double toPixel[6], int x0, int y0, int w, int h, bool background,
                   uint8_t* rgba) const final;
    // 0xRRGGBB of a point's values (function inputs or colour components).
    uint32_t colour(const float* values) const;

protected:
    // Paints the pixels the shading covers (alpha 255); `toShading` maps pixel space back.
    virtual void paint(const Matrix& toPixel, const Matrix& toShading, int x0, int y0, int w, int h,
                       uint8_t* rgba) const = 0;
    // Intersects `box` with /BBox; false when there is neither.
    bool clipToBBox(double box[4], bool bounded) const;
    ShadingCommon c_;
};

// Writes one opaque pixel.
inline void putPixel(uint8_t* px, uint32_t rgb) {
    px[0] = uint8_t(rgb >> 16);
    px[1] = uint8_t(rgb >> 8);
    px[2] = uint8_t(rgb);
    px[3] = 255;
}

// Types 4-7, from shading_mesh.cpp.
std::shared_ptr<const ParsedShading> parseMesh(PdfFile& file, const Object& stream, int type, ShadingCommon common,
                                               const Warn& warn);

}  // namespace content
}  // namespace pdf
