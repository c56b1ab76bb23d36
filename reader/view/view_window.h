// The control's window: shows the loaded document's pages, scrolls, keeps the current page and
// the selection, and hands keys and copy requests to its host.
#pragma once
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "api/destinations.h"
#include "util/window_timer.h"
#include "view/find_bar.h"
#include "view/font_cache.h"
#include "view/image_cache.h"
#include "view/layout.h"
#include "view/link_handler.h"
#include "view/page_maps.h"
#include "view/page_painter.h"
#include "view/selection.h"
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

// Panes docked at the view's left, beside the pages (view/side_panes.h): the page area gives
// them a strip and tells them which page is current.
class ViewDock {
public:
    virtual ~ViewDock() = default;
    virtual int dockWidth() const = 0;  // pixels; 0 when nothing is docked
    // The strip beside the pages, in the view's client coordinates, after each layout.
    virtual void placeDock(HWND view, const RECT& strip) = 0;
    // The current page, after each paint of the pages.
    virtual void pageShown(int current) = 0;
};

void unregisterViewClass();

class ViewWindow : private FindBar::Listener {
    // The view's timer for drag-scrolling, and its period: some 30 steps a second, smooth to the eye.
    static constexpr UINT_PTR kDragScrollTimerId = 1;
    static constexpr UINT kDragScrollIntervalMs = 30;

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
    // Set again when the dock's width changes; null docks nothing.
    void setDock(ViewDock* dock);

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
    bool hasSelection() const { return selectAll_ || !selection_.empty(); }
    // The text of the mouse selection, as the engine gives it (view/selection.h), with CR LF
    // line ends; empty when nothing is selected with the mouse (select-all copies the document).
    std::wstring selectedText();
    // A highlighted rectangle on the current page, in points; scrolled into view.
    void setHighlight(const HighlightRect& r);

    // Opens the find bar (view/view_find.cpp) with the keyboard focus in it.
    void openFind();

    // Long work (copying a long document) reports here; drawn at once, without reading messages.
    void showProgress(const wchar_t* what, int done, int total);
    void endProgress();

    int scrollY() const { return scrollY_; }
    int scrollX() const { return scrollX_; }
    // The shown page under a client point and the point on it, in points from the page's
    // top-left (view/view_page_point.cpp); false off the pages.
    bool pointOnPage(POINT client, int& page, float& x, float& y) const;

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);
    void relayout();
    void updateScrollbars();
    void scrollTo(int x, int y);
    void scrollToPage(int page);
    // After scrolling: the page at the view's top is current (not in the single-page layout).
    void followCurrentPage();
    void onScroll(int bar, int code);
    bool onKey(WPARAM key);
    void paint(HDC dc, const RECT& client);
    void paintToolbar(HDC dc, const RECT& bar);
    RECT pageArea() const;
    float scale() const;
    // Mouse selection (view/view_selection.cpp): press, drag, double- and triple-click, Shift.
    void mouseDown(int x, int y, WPARAM keys);
    void mouseDoubleClick(int x, int y);
    void mouseMove(int x, int y);
    void mouseUp();
    // A drag past the view's edge scrolls it on a timer while the pointer stays out, and the
    // selection follows to the text at the edge.
    void dragScrollTick();
    // The client point limited to the page area: where a drag outside the view selects to.
    POINT insideView(POINT client) const;
    // How far `client` lies past the page area's edges, per axis (negative: left or above);
    // 0 on an axis the view cannot scroll along.
    POINT pastEdge(POINT client) const;
    // The caret (and the character) under a client point, on the page nearest to it.
    bool caretAt(int x, int y, TextPoint& caret, int* character);
    void setSelection(const TextRange& range);
    void paintSelection(PagePainter& painter, int page, COLORREF tint);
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
    ViewDock* dock_ = nullptr;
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
    PageMaps maps_;
    TextRange selection_;             // what the mouse selected; empty when nothing is
    std::optional<TextPoint> anchor_; // where the selection started: Shift+click extends from it
    bool dragging_ = false;
    POINT dragAt_ = {0, 0};           // the pointer's last client point during a drag
    WindowTimer dragScroll_{kDragScrollTimerId, kDragScrollIntervalMs};
    DWORD doubleClickTime_ = 0;       // when and where the last double-click was: a third
    POINT doubleClickAt_ = {0, 0};    // press soon after, near it, selects the line
    std::optional<std::pair<int, HighlightRect>> highlight_;
    std::vector<int> history_;
    std::size_t historyPos_ = 0;
    DWORD lastProgressTick_ = 0;
    bool inProgress_ = false;
    LinkHandler links_{*this};
    FindBar findBar_{*this};
    TextFinder finder_;
};

}  // namespace reader
