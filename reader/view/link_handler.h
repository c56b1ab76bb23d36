// Links in the view: the hand cursor over one the view can follow, and a click (press and
// release on the same link, no drag between) that follows it: internal places through the
// view's showDestination, URIs after the user agrees, through the URI opener.
#pragma once
#include <windows.h>

#include <vector>

#include "api/links.h"

namespace reader {

class LoadedDocument;
class ViewWindow;

class LinkHandler {
public:
    explicit LinkHandler(ViewWindow& view) : view_(view) {}

    void setDocument(LoadedDocument* doc);
    // WM_SETCURSOR over the client area: true when the point is on a link and the hand is set.
    bool setCursor(POINT client);
    // WM_LBUTTONDOWN, WM_MOUSEMOVE and WM_LBUTTONUP, in client pixels.
    void press(POINT client);
    void move(POINT client);
    void release(POINT client);

private:
    struct Hit {
        int page = -1, index = -1;
        bool operator==(const Hit& o) const { return page == o.page && index == o.index; }
    };
    // The followable link under a client point, if any.
    Hit hitAt(POINT client);
    const std::vector<pdf::Link>& linksOf(int page);
    void follow(const pdf::Link& link);

    ViewWindow& view_;
    LoadedDocument* doc_ = nullptr;
    // The links of the page last asked about: the pointer mostly stays on one page.
    int cachedPage_ = -1;
    std::vector<pdf::Link> cached_;
    Hit pressed_;
    POINT pressedAt_ = {0, 0};
};

}  // namespace reader
