// The page's boxes and rotation turned into the display transform: default user space to
// points with the origin at the top-left of the crop box after /Rotate, y down.
#pragma once
#include "model/page.h"
#include "content/matrix.h"
#include "core/file.h"

namespace pdf {
namespace content {

struct PageGeometry {
    PageInfo info;
    Matrix toDisplay;
};

// mediaBox and cropBox are the (inherited, unresolved) entries; either may be null or damaged.
PageGeometry pageGeometry(PdfFile& file, const Object& mediaBox, const Object& cropBox, const Object& rotate);

}  // namespace content
}  // namespace pdf
