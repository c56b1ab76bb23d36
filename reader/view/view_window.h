// The control's window: shows the loaded document's pages, scrolls, keeps the current page and
// the selection, and hands keys and copy requests to its host.
#pragma once
#include <windows.h>

#include <optional>
#include <vector>

#include "api/destinations.h"
#include "view/find_bar.h"
#include "view/font_cache.h"
#include "view/image_cache.h"
#include "view/layout.h"
#include "view/page_painter.h"
#include "view/text_finder.h"

namespace reader {

class LoadedDocument;

// What the view asks of the control that owns it.
class ViewHost {
public:
    virtual ~ViewHost() = default;
    virtual void viewFocused() = 0;        // the window got the keyboard focus: time to UI-activate
    virtual void copyRequested() = 0;      // Ctrl+C, Ctrl+Insert or WM_COPY
};

void unregisterViewClass();

class ViewWindow : private FindBar::Listener {
public:
    explicit ViewWindow(ViewHost& host) : host_(host) {}
    ~ViewWindow() override { destroy(); }
    ViewWindow(const ViewWindow&) = delete;
    ViewWindow& operator=(const ViewWindow&) = delete;

    bool create(HWND parent, const RECT& rect);
    void destroy();
    HWND hwnd() const { return hwnd_; }
    void moveTo(const RECT& rect);

    // The document is owned by the control; null shows an empty view.
    void setDocument(LoadedDocument* doc);

    int currentPage() const { return current_; }
    void goToPage(int page, bool remember = true);
    bool goBack();
    bool goForward();
    // Goes to the destination's page (remembered for back and forward), fits it as the
    // destination asks and scrolls its point to the top-left (view/view_destination.cpp).
    void showDestination(const pdf::Destination& dest);

    void setZoomPercent(float percent);
    void setFit(FitMode fit);
    // Zoom and put the point (left, top), in points on the current page, at the view's top-left.
    void setZoomScroll(float percent, float left, float top);
    void setFitScroll(FitMode fit, float offset);
    void setViewRect(float left, float top, float width, float height);
    float zoomPercent() const;
    void setLayoutMode(LayoutMode mode);
    LayoutMode layoutMode() const { return layoutMode_; }
    void showToolbar(bool on);
    void showScrollbars(bool on);
    bool toolbarShown() const { return toolbar_; }
    bool scrollbarsShown() const { return scrollbars_; }

    // The edit chords, the one key map for the window and the control's TranslateAccelerator:
    // Ctrl+A selects all, Ctrl+C and Ctrl+Insert ask the host to copy. True if key was one.
    bool editChord(WPARAM key);
    void selectAll();
    void clearSelection();
    bool hasSelection() const { return selectAll_; }
    // A highlighted rectangle on the current page, in points; scrolled into view.
    void setHighlight(const HighlightRect& r);

    // Opens the find bar (view/view_find.cpp) with the keyboard focus in it.
    void openFind();

    // Long work (copying a long document) reports here; drawn at once, without reading messages.
    void showProgress(const wchar_t* what, int done, int total);
    void endProgress();

    int scrollY() const { return scrollY_; }
    int scrollX() const { return scrollX_; }

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    template <class T>
    friend LRESULT CALLBACK ownedWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);
    void relayout();
    void updateScrollbars();
    void scrollTo(int x, int y);
    void scrollToPage(int page);
    void onScroll(int bar, int code);
    bool onKey(WPARAM key);
    void paint(HDC dc, const RECT& client);
    void paintToolbar(HDC dc, const RECT& bar);
    RECT pageArea() const;
    float scale() const;
    // Find (view/view_find.cpp): Ctrl+F, F3 and Shift+F3, Escape from the pages.
    bool findKey(WPARAM key);
    void findRequested(bool forward) override;
    void findChanged() override;
    void findClosed() override;
    void showFound(const FoundText& found);
    void paintFound(PagePainter& painter, int page);
    // Zoom keys (view/view_zoom.cpp).
    bool zoomKey(WPARAM key);
    void stepZoom(bool up);

    ViewHost& host_;
    HWND hwnd_ = nullptr;
    LoadedDocument* doc_ = nullptr;
    std::vector<PageSize> sizes_;
    Layout layout_;
    FontCache fonts_;
    ImageCache images_;  // decoded images of the document, across pages and repaints
    int current_ = 0;
    int scrollX_ = 0, scrollY_ = 0;
    float zoom_ = kPixelsPerPoint;    // pixels per point when not fitting
    FitMode fit_ = FitMode::Width;
    LayoutMode layoutMode_ = LayoutMode::OneColumn;
    bool toolbar_ = true, scrollbars_ = true;
    bool selectAll_ = false;
    std::optional<std::pair<int, HighlightRect>> highlight_;
    std::vector<int> history_;
    std::size_t historyPos_ = 0;
    DWORD lastProgressTick_ = 0;
    bool inProgress_ = false;
    FindBar findBar_{*this};
    TextFinder finder_;
};

}  // namespace reader
