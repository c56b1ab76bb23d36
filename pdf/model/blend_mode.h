// How a paint's colour combines with what lies under it (ISO 32000-1 11.3.5): the separable
// modes, channel by channel, then the non-separable ones, on hue, saturation and luminosity.
#pragma once
#include <cstdint>

namespace pdf {

enum class BlendMode : uint8_t {
    Normal, Multiply, Screen, Overlay, Darken, Lighten, ColorDodge, ColorBurn, HardLight, SoftLight,
    Difference, Exclusion, Hue, Saturation, Color, Luminosity
};

}  // namespace pdf
