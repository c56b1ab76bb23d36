// Where a named destination points: the page and the part of it to show, in the page's display
// space, so that a view can scroll there without knowing the page's boxes or rotation.
#pragma once
#include <string>

namespace pdf {

struct Destination {
    // How the destination asks the page to be fitted into the view.
    enum class Fit { XYZ, Page, Width, Height, Rect };

    int page = -1;      // 0-based page index
    Fit fit = Fit::XYZ;
    // The point to bring to the view's top-left, in points from the top-left of the shown page
    // (after crop box and rotation). A coordinate the destination leaves out keeps the view's.
    bool hasLeft = false, hasTop = false;
    float left = 0, top = 0;
    // Fit::Rect only: the size of the rectangle to fit, in points.
    float width = 0, height = 0;
    float zoom = 0;     // Fit::XYZ: magnification, 1 = 100 %; 0 keeps the current one
};

}  // namespace pdf
