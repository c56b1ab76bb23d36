// Reads an ExtGState's /BM entry.
#pragma once
#include "core/file.h"
#include "model/blend_mode.h"

namespace pdf {
namespace content {

// The blend mode a /BM value names: a name, or an array of names of which the first one known
// counts. Unknown names give Normal.
BlendMode blendModeOf(PdfFile& file, const Object& value);

}  // namespace content
}  // namespace pdf
