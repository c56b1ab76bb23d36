// Shading dictionaries (ISO 32000-1 8.7.4.5, types 1-7) parsed into immutable shadings that
// the view rasterises at its own resolution (model/draw.h, Shading).
#pragma once
#include <cstdint>
#include <memory>

#include "model/draw.h"
#include "content/function.h"
#include "core/file.h"

namespace pdf {
namespace content {

class ParsedShading : public Shading {
public:
    // A colour that stands for the whole shading where it cannot be drawn as one (text filled
    // with it, a pattern beyond the tile budget): its middle colour.
    virtual uint32_t representative() const = 0;
    // What it paints, in shading space (left, bottom, right, top); false when it has no bound
    // (an axial shading's strip, an extended end). /BBox is taken into account.
    virtual bool bounds(double box[4]) const = 0;
};

// Parses a shading dictionary or stream. `colourSpaces` is the resources' /ColorSpace dictionary
// (may be null). Null, with a warning, when it is damaged; meshes over Limits::maxMeshTriangles
// keep what fits and warn.
std::shared_ptr<const ParsedShading> parseShading(PdfFile& file, const Object& shading, const Dict* colourSpaces,
                                                  const Warn& warn);

}  // namespace content
}  // namespace pdf
