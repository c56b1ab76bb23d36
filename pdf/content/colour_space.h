// Colour spaces reduced to what text and the view need: an approximate 0xRRGGBB per colour.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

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
        Tint,     // Separation / DeviceN: shown as a grey of the strongest tint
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

    static ColourSpace gray() { return {}; }
};

// What a colour that cannot be converted (a pattern, a space without a usable base) is shown
// as: mid grey, which stays visible on white paper and on dark fills alike.
constexpr uint32_t kStandInRgb = 0x808080;

// Resolves a colour space operand or /ColorSpace entry. `named` is the resources' /ColorSpace
// dictionary (may be null) for names that are not device spaces. Unknown spaces become Gray.
ColourSpace parseColourSpace(PdfFile& file, const Object& cs, const Dict* named);

// Converts components (each 0..1; Indexed takes the index itself) to 0xRRGGBB.
uint32_t toRgb(const ColourSpace& cs, const float* comps, int n);

// The initial colour a space gets when it is selected (black, or index 0).
uint32_t initialColour(const ColourSpace& cs);

}  // namespace content
}  // namespace pdf
