// The thumbnails pane: every page drawn small by the page painter with its number under it, in
// a scrolled column; the current page framed; a click goes to the page. Only thumbnails in
// sight are drawn, and drawn ones are kept within a byte budget.
#pragma once
#include <windows.h>

#include "view/child_window.h"
#include "view/font_cache.h"
#include "view/image_cache.h"

namespace reader {

class LoadedDocument;
class ViewWindow;

// Bytes of drawn thumbnails kept: at about 50 KB each (a letter page in a 112 x 145 pixel box),
// some eighty pages, several screens of the pane, however many pages have been seen.
constexpr std::size_t kThumbnailCacheBudget = 4u << 20;
// Bytes of decoded images the thumbnails' painter keeps between thumbnails; images drawn this
// small rarely need more, and a larger one is decoded again when needed.
constexpr std::size_t kThumbnailImageBudget = 4u << 20;

class ThumbnailPane : public ChildWindow {
public:
    explicit ThumbnailPane(ViewWindow& view) : view_(view) {}

    bool ensure(HWND parent, const RECT& r);
    // Forgets what was drawn of the previous document.
    void setDocument(LoadedDocument* doc);
    // Frames `page` and scrolls it into sight when it is a change.
    void markCurrent(int page);

protected:
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    int pageCount() const;
    int cellHeight() const;
    // The pane's rectangle (client coordinates) for page `index`'s thumbnail, as scrolled now.
    RECT thumbnailRect(int index) const;
    void updateScrollbar();
    void scrollTo(int y);
    void onScroll(int code);
    void paint(HDC dc, const RECT& client);
    // The page's thumbnail from the cache, drawn first when it is not kept; null when the page
    // cannot be drawn at all.
    std::shared_ptr<const ScreenImage> thumbnail(int index, int width, int height, float scale);

    ViewWindow& view_;
    LoadedDocument* doc_ = nullptr;
    int current_ = -1;
    int scrollY_ = 0;
    ImageCache thumbs_{kThumbnailCacheBudget};  // keyed by page index + 1 and size
    ImageCache images_{kThumbnailImageBudget};  // the painter's decoded images
    FontCache fonts_;
};

}  // namespace reader
