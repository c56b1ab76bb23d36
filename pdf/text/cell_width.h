// How many cells of a fixed-width font a character takes: East Asian wide and full-width
// characters two, combining marks none, everything else one.
#pragma once

namespace pdf::text {

int cellWidth(char32_t c);

}  // namespace pdf::text
