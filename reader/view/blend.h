// The blend modes on 0x00RRGGBB pixels (ISO 32000-1 11.3.5): separable and non-separable. No
// Windows calls.
#pragma once
#include <cstdint>

#include "api/document.h"

namespace reader {

// B(backdrop, source): the colour a fully opaque paint of `source` leaves over `backdrop` under
// `mode` (for the separable modes, channel by channel).
uint32_t blendPixel(pdf::BlendMode mode, uint32_t backdrop, uint32_t source);

}  // namespace reader
