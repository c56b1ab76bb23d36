// Colour spaces reduced to what text and the view need: an approximate 0xRRGGBB per colour.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "content/function.h"
#include "core/file.h"
#include "core/object.h"

namespace pdf {
namespace content {

struct ColourSpace {
    enum Kind : uint8_t {
        Gray,
        Rgb,
        Cmyk,
        Lab,
        Indexed,
        Tint,     // Separation / DeviceN: through the tint transform, else a grey of the strongest tint
        Pattern,  // painted with a pattern (see pattern_paint.cpp)
    };
    Kind kind = Gray;
    int comps = 1;  // operands a colour in this space takes (sc / image samples)
    // Indexed only.
    Kind base = Rgb;
    int baseComps = 3;
    int hival = 0;
    std::shared_ptr<const std::string> lookup;
    // Pattern only: the space an uncoloured pattern's colour is given in ([/Pattern base]).
    std::shared_ptr<const ColourSpace> under;
    // Tint: the alternate space and the tint transform into it (both or neither); Indexed: the
    // whole base space, when it is one that needs more than its kind (Lab, Tint).
    std::shared_ptr<const ColourSpace> alternate;
    FunctionPtr tintTransform;
    // Lab only: the a* and b* ranges (min, max, min, max).
    float labRange[4] = {-100, 100, -100, 100};

    static ColourSpace gray() { return {}; }
};

// What a colour that cannot be converted (a pattern, a space without a usable base) is shown
// as: mid grey, which stays visible on white paper and on dark fills alike.
constexpr uint32_t kStandInRgb = 0x808080;

// Resolves a colour space operand or /ColorSpace entry. `named` is the resources' /ColorSpace
// dictionary (may be null) for names that are not device spaces. Unknown spaces become Gray.
ColourSpace parseColourSpace(PdfFile& file, const Object& cs, const Dict* named);

// Converts components (each 0..1; Indexed takes the index itself; Lab L* 0..100, a* and b* in
// its ranges) to 0xRRGGBB.
uint32_t toRgb(const ColourSpace& cs, const float* comps, int n);

// The initial colour a space gets when it is selected (black, or index 0).
uint32_t initialColour(const ColourSpace& cs);

}  // namespace content
}  // namespace pdf
