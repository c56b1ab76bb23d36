/*
 * Runs the child window that shows a document's pages: it lays them out, scrolls, zooms, paints,
 * and turns window messages into calls on the view and its helpers. The shared state is the
 * current page, the scroll offset, and the zoom or fit. A change to what the layout depends on
 * goes through relayout, which rebuilds layout_, brings the scroll offset back into range and asks
 * for a repaint; painting and hit tests then read layout_ and the offset. Much of the state can be
 * set while there is no window, since the window calls there are skipped when hwnd_ is null.
 */
#include "view/view_window.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "document/loaded_document.h"
#include "server/module.h"
#include "view/gdi.h"
#include "view/window_routing.h"

namespace reader {
namespace {

constexpr wchar_t kViewClass[] = L"PdfReaderView";
// Height of the strip at the top that shows the page indicator and zoom.
constexpr int kToolbarHeight = 22;
// Pixels scrolled by one arrow key or scroll-bar arrow.
constexpr int kLineStep = 40;
// One wheel notch scrolls this many lines, as the system's default wheel setting does.
constexpr int kWheelLines = 3;
// The page whose area holds this point, this far below the top of the view, is the current page:
// past the gap above it, so a page scrolled just into view does not count yet.
constexpr int kCurrentPageProbe = 2 * kPageGap;
// Zoom is kept within these percentages.
constexpr float kMinZoomPercent = 5, kMaxZoomPercent = 6400;
// Progress is redrawn at most this often while long work runs.
constexpr DWORD kProgressIntervalMs = 100;
// Colours of the view: grey around the white pages, a light bar, dark text and lines on it; a
// selection tint close to the system's, a yellow marker for highlights, a blue progress bar.
constexpr COLORREF kBackground = RGB(0x80, 0x80, 0x80);
constexpr COLORREF kToolbarColor = RGB(0xF0, 0xF0, 0xF0);
constexpr COLORREF kToolbarText = RGB(0, 0, 0);
constexpr COLORREF kToolbarRule = RGB(0xA0, 0xA0, 0xA0);
constexpr COLORREF kProgressFill = RGB(0x33, 0x77, 0xDD);
constexpr COLORREF kSelectionTint = RGB(0x99, 0xC9, 0xFF);
constexpr COLORREF kHighlightTint = RGB(0xFF, 0xFF, 0x66);
// Space between the bar's edge and its text, and around the progress bar, in pixels.
constexpr int kBarPadding = 6;
constexpr int kProgressGap = 4;
// The progress panel: a row of text as high as the bar, and the progress bar below it.
constexpr int kProgressPanelHeight = 2 * kToolbarHeight;

// Whether the window class is registered; shared by the views of this module, so create registers
// it once until unregisterViewClass clears it.
bool g_classRegistered = false;

}  // namespace

// Windows does not remove a DLL's window classes when the DLL is unloaded, and a class left behind
// would still point to windowProc. It must run after the views are destroyed, because a class with
// live windows cannot be unregistered.
void unregisterViewClass() {
    if (g_classRegistered) UnregisterClassW(kViewClass, moduleInstance());
    g_classRegistered = false;
}

// Makes the window as a child of parent, at r in the parent's client coordinates. A second call
// with a live window changes nothing and returns true.
bool ViewWindow::create(HWND parent, const RECT& r) {
    if (hwnd_) return true;
    if (!g_classRegistered) {
        WNDCLASSEXW wc = {sizeof(wc)};
        // Without this style Windows sends no WM_LBUTTONDBLCLK, and neither word nor line
        // selection by clicking would work.
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &ViewWindow::windowProc;
        wc.hInstance = moduleInstance();
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = kViewClass;
        // A class that is already registered under this name counts as success.
        if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
        g_classRegistered = true;
    }
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL;
    hwnd_ = CreateWindowExW(0, kViewClass, L"", style,
                            r.left, r.top, r.right - r.left, r.bottom - r.top, parent, nullptr, moduleInstance(), this);
    if (!hwnd_ || !findBar_.create(hwnd_)) return false;
    relayout();
    return true;
}

void ViewWindow::destroy() {
    dragScroll_.stop();
    if (hwnd_) {
        HWND h = hwnd_;
        // hwnd_ is cleared before DestroyWindow, so code reached while the window goes down sees
        // no window and skips its window calls. The timer is stopped earlier, while the handle is
        // still there.
        hwnd_ = nullptr;
        SetWindowLongPtrW(h, GWLP_USERDATA, 0);
        DestroyWindow(h);
    }
}

void ViewWindow::moveTo(const RECT& r) {
    if (hwnd_) MoveWindow(hwnd_, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

// Replaces the document, or clears the view when doc is null. The pointer is kept and used again
// by later paints and hit tests, so the document must stay alive until the next call here.
// Whatever refers to the old document's pages or text is reset before the relayout, which needs
// the new sizes_.
void ViewWindow::setDocument(LoadedDocument* doc) {
    doc_ = doc;
    sizes_.clear();
    if (doc_) {
        sizes_.reserve(doc_->pageCount());
        for (int i = 0; i < doc_->pageCount(); ++i) {
            const pdf::PageInfo& info = doc_->pageInfo(i);
            sizes_.push_back({info.width, info.height});
        }
    }
    current_ = 0;
    scrollX_ = scrollY_ = 0;
    selectAll_ = false;
    maps_.setDocument(doc_ ? &doc_->engine() : nullptr);
    selection_ = {};
    anchor_.reset();
    dragging_ = false;
    dragScroll_.stop();
    highlight_.reset();
    // The history starts with page 0 as its one entry, the page shown now, so the first jump has
    // somewhere to go back to.
    history_.assign(1, 0);
    historyPos_ = 0;
    fonts_.clear();
    fonts_.outlines().clear();
    images_.clear();
    links_.setDocument(doc);
    finder_.setDocument(doc);
    findBar_.setStatus(L"");
    relayout();
}

void ViewWindow::setDock(ViewDock* dock) {
    dock_ = dock;
    relayout();
}

// The client area left for pages, after the toolbar at the top, the dock at the left and the find
// bar at the bottom. The min and max calls keep the rectangle from turning inside out in a tiny
// window. Since layout, hit tests and painting all start from it, showing or hiding one of those
// parts must be followed by relayout().
RECT ViewWindow::pageArea() const {
    RECT r = {0, 0, 0, 0};
    if (hwnd_) GetClientRect(hwnd_, &r);
    if (toolbar_) r.top = std::min(r.bottom, r.top + kToolbarHeight);
    if (dock_) r.left = std::min(r.right, r.left + dock_->dockWidth());
    if (findBar_.shown()) r.bottom = std::max(r.top, r.bottom - FindBar::heightFor(r.right - r.left));
    return r;
}

// Pixels per page unit. With a fit mode it is worked out afresh from the current page's size and
// the page area, so it follows a resize; zoom_ counts only when fit_ is None or there are no
// pages.
float ViewWindow::scale() const {
    if (fit_ == FitMode::None || sizes_.empty()) return zoom_;
    const RECT a = pageArea();
    return fitScale(sizes_[std::clamp(current_, 0, int(sizes_.size()) - 1)], fit_, a.right - a.left, a.bottom - a.top,
                    layoutMode_);
}

float ViewWindow::zoomPercent() const { return scale() / kPixelsPerPoint * 100.0f; }

// To be called after a change to the sizes, scale, mode or page area. The layout is built first
// because the scroll limits come from its width and height. It keeps current_ as it is; callers
// that want that page in view scroll to it afterwards.
void ViewWindow::relayout() {
    const RECT a = pageArea();
    layout_ = layOut(sizes_, scale(), layoutMode_, current_, a.right - a.left);
    updateScrollbars();
    if (hwnd_) {
        RECT c;
        GetClientRect(hwnd_, &c);
        findBar_.placeIn(c);
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
    // The dock gets the strip that pageArea left free beside the pages, with the same top and
    // bottom.
    if (hwnd_ && dock_) dock_->placeDock(hwnd_, RECT{0, a.top, a.left, a.bottom});
}

void ViewWindow::updateScrollbars() {
    const RECT a = pageArea();
    const int viewW = a.right - a.left, viewH = a.bottom - a.top;
    // The one place that limits the scroll offset, so callers may pass positions out of range. A
    // layout 1000 high in a view of 300 allows 0 to 700; one that fits the view allows only 0.
    scrollY_ = std::clamp(scrollY_, 0, std::max(0, layout_.height - viewH));
    scrollX_ = std::clamp(scrollX_, 0, std::max(0, layout_.width - viewW));
    if (!hwnd_) return;
    // SIF_DISABLENOSCROLL greys out a bar with nothing to scroll instead of hiding it. A bar that
    // came and went would change the client size, and with it the fit scale.
    SCROLLINFO si = {sizeof(si), SIF_ALL | SIF_DISABLENOSCROLL};
    si.nMin = 0;
    // Windows lets the thumb go as far as nMax - nPage + 1. For a height of 1000 and a view of 300
    // that is 999 - 300 + 1 = 700, the same limit as the clamp above.
    si.nMax = std::max(0, layout_.height - 1);
    si.nPage = UINT(std::max(0, viewH));
    si.nPos = scrollY_;
    SetScrollInfo(hwnd_, SB_VERT, &si, TRUE);
    si.nMax = std::max(0, layout_.width - 1);
    si.nPage = UINT(std::max(0, viewW));
    si.nPos = scrollX_;
    SetScrollInfo(hwnd_, SB_HORZ, &si, TRUE);
    ShowScrollBar(hwnd_, SB_BOTH, scrollbars_);
}

// The offsets are compared after updateScrollbars has limited them, so scrolling against an end
// repaints nothing.
void ViewWindow::scrollTo(int x, int y) {
    const int oldX = scrollX_, oldY = scrollY_;
    scrollX_ = x;
    scrollY_ = y;
    updateScrollbars();
    if (hwnd_ && (oldX != scrollX_ || oldY != scrollY_)) InvalidateRect(hwnd_, nullptr, FALSE);
}

// Called after vertical scrolling. In single-page mode the offset says nothing about which page is
// shown, so current_ stays.
void ViewWindow::followCurrentPage() {
    if (layoutMode_ != LayoutMode::SinglePage) current_ = pageAt(layout_, scrollY_ + kCurrentPageProbe);
}

void ViewWindow::scrollToPage(int page) {
    if (page < 0 || page >= int(layout_.pages.size())) return;
    const PageRect& r = layout_.pages[page];
    // Leaves the gap above the page visible. The probe of followCurrentPage then falls one gap
    // below the page's top, and so on this page.
    scrollTo(scrollX_, r.top - kPageGap);
}

// Goes to a page, limited to those the document has. A remembered jump cuts off the entries ahead
// of the present one: with history 0, 4, 9 and the position at 4, going to 6 leaves 0, 4, 6.
// goBack and goForward pass false, as they only move within the list.
void ViewWindow::goToPage(int page, bool remember) {
    if (sizes_.empty()) return;
    page = std::clamp(page, 0, int(sizes_.size()) - 1);
    if (remember && page != current_) {
        history_.resize(historyPos_ + 1);
        history_.push_back(page);
        historyPos_ = history_.size() - 1;
    }
    current_ = page;
    // In this mode the layout depends on current_, so it must be rebuilt after current_ changes
    // and before scrollToPage reads it.
    if (layoutMode_ == LayoutMode::SinglePage) {
        scrollY_ = 0;
        relayout();
    }
    scrollToPage(page);
    if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

bool ViewWindow::goBack() {
    if (historyPos_ == 0 || history_.empty()) return false;
    goToPage(history_[--historyPos_], false);
    return true;
}

bool ViewWindow::goForward() {
    if (historyPos_ + 1 >= history_.size()) return false;
    goToPage(history_[++historyPos_], false);
    return true;
}

// Sets a fixed zoom and so ends a fit mode. NaN, infinite, zero and negative values are ignored;
// others are limited, so 10000 becomes 6400. The current page's top is then scrolled into view.
void ViewWindow::setZoomPercent(float percent) {
    if (!std::isfinite(percent) || percent <= 0) return;
    zoom_ = std::clamp(percent, kMinZoomPercent, kMaxZoomPercent) / 100.0f * kPixelsPerPoint;
    fit_ = FitMode::None;
    fonts_.clear();
    relayout();
    scrollToPage(current_);
}

void ViewWindow::setFit(FitMode fit) {
    fit_ = fit;
    fonts_.clear();
    relayout();
    scrollToPage(current_);
}

// The zoom comes first, because the point is turned into pixels with the new scale and layout. If
// left or top is not finite, the view stays at the page's top, where setZoomPercent put it.
// Limiting the values keeps the rounding to int within range.
void ViewWindow::setZoomScroll(float percent, float left, float top) {
    setZoomPercent(percent);
    if (current_ >= int(layout_.pages.size()) || !std::isfinite(left) || !std::isfinite(top)) return;
    const PageRect& r = layout_.pages[current_];
    const float s = scale();
    scrollTo(r.left + int(std::lround(std::clamp(left, -kMaxPagePoint, kMaxPagePoint) * s)),
             r.top + int(std::lround(std::clamp(top, -kMaxPagePoint, kMaxPagePoint) * s)));
}

void ViewWindow::setFitScroll(FitMode fit, float offset) {
    setFit(fit);
    if (current_ >= int(layout_.pages.size()) || !std::isfinite(offset)) return;
    const PageRect& r = layout_.pages[current_];
    const int d = int(std::lround(std::clamp(offset, -kMaxPagePoint, kMaxPagePoint) * scale()));
    // A page fitted by height is placed along its width, so the offset counts from its left edge;
    // with the other fits it counts from the top.
    if (fit == FitMode::Height) scrollTo(r.left + d, scrollY_);
    else scrollTo(scrollX_, r.top + d);
}

void ViewWindow::setViewRect(float left, float top, float width, float height) {
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height)) return;
    const RECT a = pageArea();
    // The smaller ratio makes the whole rectangle fit. A view of 800 by 600 pixels and a rectangle
    // of 400 by 200 give min(2, 3) = 2 pixels per unit, so spare room is left below it.
    const float s = std::min((a.right - a.left) / width, (a.bottom - a.top) / height);
    if (!(s > 0)) return;
    setZoomScroll(s / kPixelsPerPoint * 100.0f, left, top);
}

void ViewWindow::setLayoutMode(LayoutMode mode) {
    layoutMode_ = mode;
    relayout();
    // The new mode puts pages at other offsets, so the old scroll position would show a different
    // place.
    scrollToPage(current_);
}

void ViewWindow::showToolbar(bool on) {
    toolbar_ = on;
    relayout();
}

void ViewWindow::showScrollbars(bool on) {
    scrollbars_ = on;
    relayout();
}

// Selecting the whole document is a flag, not a range, so no page's text has to be read here;
// paint tints each visible page's glyphs instead.
void ViewWindow::selectAll() {
    if (!doc_) return;
    selectAll_ = true;
    selection_ = {};
    if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

void ViewWindow::clearSelection() {
    if (!hasSelection()) return;
    selectAll_ = false;
    selection_ = {};
    if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

// Marks r on the page that is current now; the mark stays with that page when current_ changes.
// The view scrolls only if the rectangle's upper edge is outside it, and the smaller of top and
// bottom is used, so a rectangle given upside down works too.
void ViewWindow::setHighlight(const HighlightRect& r) {
    if (!doc_) return;
    highlight_ = std::make_pair(current_, r);
    if (current_ < int(layout_.pages.size())) {
        const PageRect& pr = layout_.pages[current_];
        const int y = pr.top + int(std::lround(std::clamp(std::min(r.top, r.bottom), -kMaxPagePoint, kMaxPagePoint) * scale()));
        const RECT a = pageArea();
        if (y < scrollY_ || y > scrollY_ + (a.bottom - a.top)) scrollTo(scrollX_, y - kPageGap);
    }
    if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

// Draws straight to the window instead of waiting for WM_PAINT, so progress shows even while long
// work keeps messages from being handled. endProgress must follow, to have the panel painted over.
void ViewWindow::showProgress(const wchar_t* what, int done, int total) {
    if (!hwnd_) return;
    const DWORD now = GetTickCount();
    // The first call and the one that reaches total are drawn regardless of the interval. The
    // unsigned subtraction stays right when the tick count wraps round to 0.
    if (inProgress_ && now - lastProgressTick_ < kProgressIntervalMs && done < total) return;
    inProgress_ = true;
    lastProgressTick_ = now;
    RECT c;
    GetClientRect(hwnd_, &c);
    // A panel across the top of the view: the text and a bar that fills as pages are done.
    RECT panel = {c.left, c.top, c.right, c.top + kProgressPanelHeight};
    WindowDc dc(hwnd_);
    GdiObject<HBRUSH> back(CreateSolidBrush(kToolbarColor));
    FillRect(dc.get(), &panel, back.get());
    wchar_t text[128];
    swprintf(text, 128, L"%ls %d / %d", what, done, total);
    RECT t = {panel.left + kBarPadding, panel.top, panel.right - kBarPadding, panel.top + kToolbarHeight};
    SetBkMode(dc.get(), TRANSPARENT);
    SetTextColor(dc.get(), kToolbarText);
    Selected f(dc.get(), GetStockObject(DEFAULT_GUI_FONT));
    DrawTextW(dc.get(), text, -1, &t, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    RECT bar = {panel.left + kBarPadding, panel.top + kToolbarHeight + kProgressGap, panel.right - kBarPadding,
                panel.bottom - kBarPadding};
    FrameRect(dc.get(), &bar, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    RECT fill = bar;
    InflateRect(&fill, -1, -1);
    // With 400 pixels inside the frame, 3 of 12 fills 100. A total of 0 is counted as 1 so that
    // there is no division by zero.
    fill.right = fill.left + MulDiv(fill.right - fill.left, std::max(0, done), std::max(1, total));
    GdiObject<HBRUSH> blue(CreateSolidBrush(kProgressFill));
    FillRect(dc.get(), &fill, blue.get());
    // GDI may hold drawing calls back in a batch; this puts them on the screen before the work
    // goes on.
    GdiFlush();
}

void ViewWindow::endProgress() {
    if (!inProgress_) return;
    inProgress_ = false;
    if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

// Serves both bars: the left and right codes have the same values as the up and down ones. Codes
// without a movement, such as the end of a scroll, are ignored.
void ViewWindow::onScroll(int bar, int code) {
    SCROLLINFO si = {sizeof(si), SIF_ALL};
    GetScrollInfo(hwnd_, bar, &si);
    int pos = bar == SB_VERT ? scrollY_ : scrollX_;
    // A page step keeps one line step of the old view in sight: 600 pixels move by 560. It is at
    // least 1, so a very low view still moves.
    const int page = std::max(1, int(si.nPage) - kLineStep);
    switch (code) {
    case SB_LINEUP: pos -= kLineStep; break;
    case SB_LINEDOWN: pos += kLineStep; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_THUMBTRACK:
    // Read from GetScrollInfo because the message itself carries only 16 bits of the position, too
    // few for a long document.
    case SB_THUMBPOSITION: pos = si.nTrackPos; break;
    case SB_TOP: pos = 0; break;
    // Beyond the last valid offset; scrollTo brings it back into range.
    case SB_BOTTOM: pos = si.nMax; break;
    default: return;
    }
    if (bar == SB_VERT) {
        scrollTo(scrollX_, pos);
        followCurrentPage();
    } else {
        scrollTo(pos, scrollY_);
    }
}

bool ViewWindow::editChord(WPARAM key) {
    if (GetKeyState(VK_CONTROL) >= 0) return false;
    switch (key) {
    case 'A': selectAll(); return true;
    case 'C':
    case VK_INSERT: host_.copyRequested(); return true;
    default: return false;
    }
}

// Returns whether the key was used; handle passes the others on to Windows. The edit chords come
// before the document check, so the host hears of a copy request even with no document open.
bool ViewWindow::onKey(WPARAM key) {
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const RECT a = pageArea();
    const int viewH = a.bottom - a.top;
    if (editChord(key)) return true;
    if (!doc_) return false;
    if (findKey(key) || zoomKey(key)) return true;
    switch (key) {
    case VK_NEXT:
        // In single-page mode scrolling cannot leave the page, so PageDown at its bottom edge goes
        // on to the next page, and PageUp at the top to the previous one.
        if (layoutMode_ == LayoutMode::SinglePage && scrollY_ + viewH >= layout_.height) goToPage(current_ + 1);
        else onScroll(SB_VERT, SB_PAGEDOWN);
        return true;
    case VK_PRIOR:
        if (layoutMode_ == LayoutMode::SinglePage && scrollY_ == 0 && current_ > 0) goToPage(current_ - 1);
        else onScroll(SB_VERT, SB_PAGEUP);
        return true;
    case VK_DOWN: onScroll(SB_VERT, SB_LINEDOWN); return true;
    case VK_UP: onScroll(SB_VERT, SB_LINEUP); return true;
    case VK_RIGHT: onScroll(SB_HORZ, SB_LINEDOWN); return true;
    case VK_LEFT: onScroll(SB_HORZ, SB_LINEUP); return true;
    case VK_HOME: if (ctrl) goToPage(0); else onScroll(SB_VERT, SB_TOP); return true;
    case VK_END: if (ctrl) goToPage(int(sizes_.size()) - 1); else onScroll(SB_VERT, SB_BOTTOM); return true;
    default: return false;
    }
}

void ViewWindow::paintToolbar(HDC dc, const RECT& bar) {
    GdiObject<HBRUSH> back(CreateSolidBrush(kToolbarColor));
    FillRect(dc, &bar, back.get());
    wchar_t text[128];
    if (doc_) {
        swprintf(text, 128, L"Page %d of %d    %d%%", current_ + 1, doc_->pageCount(), int(std::lround(zoomPercent())));
    } else {
        swprintf(text, 128, L"No document");
    }
    RECT t = bar;
    t.left += kBarPadding;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kToolbarText);
    Selected f(dc, GetStockObject(DEFAULT_GUI_FONT));
    DrawTextW(dc, text, -1, &t, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    GdiObject<HPEN> line(CreatePen(PS_SOLID, 1, kToolbarRule));
    // Declared after the pen and therefore destroyed before it: a pen must not be deleted while it
    // is selected into a DC.
    Selected sp(dc, line.get());
    MoveToEx(dc, bar.left, bar.bottom - 1, nullptr);
    LineTo(dc, bar.right, bar.bottom - 1);
}

// Paints from back to front: background, then for each visible page its white sheet, content,
// selection, highlight and found text, and last the toolbar. Device positions are layout positions
// less the scroll offset plus the page area's origin, the reverse of what caretAt does.
void ViewWindow::paint(HDC dc, const RECT& client) {
    GdiObject<HBRUSH> back(CreateSolidBrush(kBackground));
    FillRect(dc, &client, back.get());
    const RECT area = pageArea();
    if (doc_) {
        const float s = scale();
        for (int i = 0; i < int(layout_.pages.size()); ++i) {
            const PageRect& r = layout_.pages[i];
            if (!r.shown) continue;
            RECT dev = {r.left - scrollX_ + area.left, r.top - scrollY_ + area.top, r.right - scrollX_ + area.left,
                        r.bottom - scrollY_ + area.top};
            if (dev.bottom < area.top || dev.top > area.bottom || dev.right < area.left || dev.left > area.right) continue;
            FillRect(dc, &dev, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            SavedDc saved(dc);
            // Keeps the page's content and tints inside its sheet and off the toolbar and the
            // dock.
            IntersectClipRect(dc, std::max(dev.left, area.left), std::max(dev.top, area.top), dev.right, dev.bottom);
            PagePainter painter(dc, fonts_, images_, PagePlacement{s, float(dev.left), float(dev.top)});
            try {
                const PageDrawing& drawing = doc_->drawing(i);
                painter.paint(drawing);
                if (selectAll_) painter.tintGlyphs(drawing, kSelectionTint);
                paintSelection(painter, i, kSelectionTint);
            } catch (...) {
                // A page the engine cannot draw (too large, broken) stays blank; the rest of
                // the view is still useful, and the paint must end with EndPaint.
            }
            // Outside the try block, so the marks are drawn even on a page that stayed blank.
            if (highlight_ && highlight_->first == i) painter.tintRect(highlight_->second, kHighlightTint);
            paintFound(painter, i);
        }
    }
    // After the pages, because their white sheets are filled before the clipping is set and may
    // reach up into the bar.
    if (toolbar_) paintToolbar(dc, RECT{client.left, client.top, client.right, area.top});
    if (dock_) dock_->pageShown(current_);
}

LRESULT CALLBACK ViewWindow::windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return routeToOwner(hwnd, msg, wp, lp, &ViewWindow::hwnd_, &ViewWindow::handle);
}

LRESULT ViewWindow::handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    // Claims the background is erased: paint fills the whole client area itself, and a separate
    // erase would flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: paintOffScreen(hwnd_, [this](HDC dc, const RECT& c) { paint(dc, c); }); return 0;
    case WM_SIZE: relayout(); return 0;
    case WM_VSCROLL: onScroll(SB_VERT, LOWORD(wp)); return 0;
    case WM_HSCROLL: onScroll(SB_HORZ, LOWORD(wp)); return 0;
    case WM_MOUSEWHEEL: {
        // A positive delta means the wheel was turned away from the user, which scrolls up. One
        // notch moves 3 * 40 = 120 pixels.
        const int notches = GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA;
        scrollTo(scrollX_, scrollY_ - notches * kWheelLines * kLineStep);
        followCurrentPage();
        return 0;
    }
    case WM_LBUTTONDOWN:
        // A click does not give a child window the keyboard by itself; without this the scrolling
        // and find keys would not arrive.
        SetFocus(hwnd_);
        mouseDown(GET_X_LPARAM(lp), GET_Y_LPARAM(lp), wp);
        links_.press(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        return 0;
    case WM_LBUTTONDBLCLK:  // a second press soon after the first, at the same place
        mouseDoubleClick(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        links_.press(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        return 0;
    case WM_MOUSEMOVE:
        mouseMove(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        links_.move(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        return 0;
    case WM_LBUTTONUP:
        // The selection lets the mouse go first: following a link may change the page.
        mouseUp();
        links_.release(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        return 0;
    // The capture may be taken away without a button release, so the drag is ended here too.
    case WM_CAPTURECHANGED: mouseUp(); return 0;
    case WM_TIMER:
        if (wp == dragScroll_.id()) {
            dragScrollTick();
            return 0;
        }
        break;
    case WM_SETCURSOR:
        if (LOWORD(lp) == HTCLIENT) {
            POINT p;
            GetCursorPos(&p);
            ScreenToClient(hwnd_, &p);
            // TRUE stops further handling, which would otherwise set the class's arrow cursor
            // again.
            if (links_.setCursor(p)) return TRUE;
        }
        break;
    case WM_SETFOCUS: host_.viewFocused(); return 0;
    // Asks a dialog that hosts the view to leave it the arrows, Tab, Enter and Escape instead of
    // using them to move between controls.
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
        if (onKey(wp)) return 0;
        break;
    case WM_CHAR: return 0;  // keys are handled on WM_KEYDOWN; no beeps for the chords' characters
    case WM_COPY: host_.copyRequested(); return 0;
    default: break;
    }
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

}  // namespace reader
