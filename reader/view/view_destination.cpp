// Showing a destination: the page, the fit or zoom it asks for, and its point at the top-left.
#include <algorithm>
#include <cmath>

#include "view/view_window.h"

namespace reader {

void ViewWindow::showDestination(const pdf::Destination& dest) {
    if (dest.page < 0 || dest.page >= int(sizes_.size())) return;
    goToPage(dest.page);
    using Fit = pdf::Destination::Fit;
    switch (dest.fit) {
    case Fit::XYZ:
        if (dest.zoom > 0 && std::isfinite(dest.zoom)) setZoomPercent(dest.zoom * 100.0f);
        break;
    case Fit::Page: setFit(FitMode::Page); break;
    case Fit::Width: setFit(FitMode::Width); break;
    case Fit::Height: setFit(FitMode::Height); break;
    case Fit::Rect:
        if (dest.width > 0 && dest.height > 0) {
            setViewRect(dest.left, dest.top, dest.width, dest.height);
            return;
        }
        break;
    }
    if (current_ >= int(layout_.pages.size())) return;
    const PageRect& r = layout_.pages[current_];
    const float s = scale();
    const auto px = [&](float v) { return int(std::lround(std::clamp(v, -kMaxPagePoint, kMaxPagePoint) * s)); };
    // goToPage and the fits put the page's top in view; a given coordinate refines that.
    const int x = dest.hasLeft && std::isfinite(dest.left) ? r.left + px(dest.left) : scrollX_;
    const int y = dest.hasTop && std::isfinite(dest.top) ? r.top + px(dest.top) : scrollY_;
    scrollTo(x, y);
}

}  // namespace reader
