// The zoom keys: Ctrl+plus (also Ctrl+= and the keypad's +) and Ctrl+minus step through the
// ladder keeping the point at the view's top-left where it was on the current page; Ctrl+0
// fits the page's width again.
#include <algorithm>
#include <cmath>

#include "view/view_window.h"
#include "view/zoom_ladder.h"

namespace reader {

bool ViewWindow::zoomKey(WPARAM key) {
    if (GetKeyState(VK_CONTROL) >= 0) return false;
    switch (key) {
    case VK_OEM_PLUS:
    case VK_ADD: stepZoom(true); return true;
    case VK_OEM_MINUS:
    case VK_SUBTRACT: stepZoom(false); return true;
    case '0':
    case VK_NUMPAD0: setFit(FitMode::Width); return true;
    default: return false;
    }
}

void ViewWindow::stepZoom(bool up) {
    if (current_ >= int(layout_.pages.size())) return;
    // Where the view's top-left is on the current page, in points, so that the same point
    // stays there at the new zoom.
    const PageRect& before = layout_.pages[current_];
    const float s0 = scale();
    const float x = (scrollX_ - before.left) / s0, y = (scrollY_ - before.top) / s0;
    setZoomPercent(zoomLadderStep(zoomPercent(), up));
    const PageRect& after = layout_.pages[current_];
    const float s1 = scale();
    scrollTo(after.left + int(std::lround(x * s1)), after.top + int(std::lround(y * s1)));
}

}  // namespace reader
