// One page painted by the control's own page painter into a 24-bit bitmap on white paper, the
// way the view draws it, for comparing with other renderers.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "document/loaded_document.h"

namespace renderbench {

// Bitmaps larger than this many pixels are not made (75 MB at 3 bytes a pixel): a page that
// large at the chosen resolution is damage or a poster, and the run must stay bounded.
constexpr long long kMaxPagePixels = 25ll << 20;

struct Raster {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // width*height*3, top row first
};

enum class RasterResult { Drawn, TooLarge, Failed };

// Paints page `index` at `dpi` (pixels per inch): its display size in points times dpi/72,
// rounded up, as other renderers size their pages.
RasterResult rasterise(reader::LoadedDocument& doc, int index, float dpi, Raster& out);

// Binary PPM (P6, maxval 255); false when the file cannot be written whole.
bool writePpm(const std::wstring& path, const Raster& r);

}  // namespace renderbench
