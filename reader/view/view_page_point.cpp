// Client pixels to a point on a page, for hit tests (links) on what is drawn.
#include "view/view_window.h"

namespace reader {

bool ViewWindow::pointOnPage(POINT client, int& page, float& x, float& y) const {
    const RECT area = pageArea();
    if (!PtInRect(&area, client)) return false;
    const float s = scale();
    if (!(s > 0)) return false;
    for (int i = 0; i < int(layout_.pages.size()); ++i) {
        const PageRect& r = layout_.pages[i];
        if (!r.shown) continue;
        const int left = r.left - scrollX_ + area.left, top = r.top - scrollY_ + area.top;
        const int right = r.right - scrollX_ + area.left, bottom = r.bottom - scrollY_ + area.top;
        if (client.x < left || client.x >= right || client.y < top || client.y >= bottom) continue;
        page = i;
        x = float(client.x - left) / s;
        y = float(client.y - top) / s;
        return true;
    }
    return false;
}

}  // namespace reader
