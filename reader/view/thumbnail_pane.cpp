/*
 * Draws a scrolled column of page thumbnails in cells of one fixed height, so a page's place
 * follows from its index and the scroll offset alone. Painting works out which cells are in sight,
 * fits each page into its box and takes its picture from a cache, drawing it into an off-screen
 * bitmap when it is not there. Painting, clicks and scrolling share the one offset, which is
 * clamped in the same step that sets the scroll bar. Until a document is set only the background
 * is painted, and setting one empties the caches.
 */
#include "view/thumbnail_pane.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "document/loaded_document.h"
#include "view/gdi.h"
#include "view/page_painter.h"
#include "view/view_window.h"
#include "view/window_routing.h"

namespace reader {
namespace {

constexpr wchar_t kThumbnailPaneClass[] = L"PdfReaderThumbnailPane";
// The box each page is fitted into, in pixels: a letter page fills its height.
constexpr int kThumbBoxWidth = 112, kThumbBoxHeight = 145;
// Space around each thumbnail, and the height of the page number's row under it.
constexpr int kThumbMargin = 8;
constexpr int kLabelHeight = 16;
// The current page's frame: this many pixels wide, outside the thumbnail.
constexpr int kCurrentFrame = 3;
// Pixels one scroll-bar arrow moves, and arrows' worth one wheel notch moves (the system's default).
constexpr int kThumbLineStep = 40;
constexpr int kThumbWheelLines = 3;
constexpr COLORREF kPaneBackground = RGB(0xE8, 0xE8, 0xE8);
constexpr COLORREF kCurrentColour = RGB(0x33, 0x77, 0xDD);
constexpr COLORREF kLabelText = RGB(0, 0, 0);

}  // namespace

// A window already under this parent is kept as it stands; r counts only when one is created.
bool ThumbnailPane::ensure(HWND parent, const RECT& r) {
    if (hwnd() && GetParent(hwnd()) == parent) return true;
    destroy();
    return create(kThumbnailPaneClass, parent, r, WS_VSCROLL);
}

void ThumbnailPane::setDocument(LoadedDocument* doc) {
    doc_ = doc;
    // With no page current, marking page 0 of the new document counts as a change and repaints.
    current_ = -1;
    scrollY_ = 0;
    // The keys hold page and size but not the document, so kept pictures would show up for the new
    // document's pages.
    thumbs_.clear();
    images_.clear();
    fonts_.clear();
    updateScrollbar();
    if (hwnd()) InvalidateRect(hwnd(), nullptr, FALSE);
}

int ThumbnailPane::pageCount() const { return doc_ ? doc_->pageCount() : 0; }

int ThumbnailPane::cellHeight() const { return kThumbBoxHeight + kLabelHeight + 2 * kThumbMargin; }

RECT ThumbnailPane::thumbnailRect(int index) const {
    RECT c = {0, 0, 0, 0};
    if (hwnd()) GetClientRect(hwnd(), &c);
    const int top = index * cellHeight() + kThumbMargin - scrollY_;
    const int left = std::max(0, (int(c.right) - kThumbBoxWidth) / 2);
    int w = kThumbBoxWidth, h = kThumbBoxHeight;
    if (doc_ && index >= 0 && index < pageCount()) {
        const pdf::PageInfo& info = doc_->pageInfo(index);
        // The smaller scale makes both sides fit, and the floor of 1 keeps a zero size from
        // dividing. A 300 by 800 page gets min(112/300, 145/800) = 0.181, so 54 by 145 pixels, set
        // 29 in from the box's left.
        const float s = std::min(kThumbBoxWidth / std::max(1.0f, info.width), kThumbBoxHeight / std::max(1.0f, info.height));
        w = std::clamp(int(std::lround(info.width * s)), 1, kThumbBoxWidth);
        h = std::clamp(int(std::lround(info.height * s)), 1, kThumbBoxHeight);
    }
    const int x = left + (kThumbBoxWidth - w) / 2;
    return RECT{x, top, x + w, top + h};
}

void ThumbnailPane::markCurrent(int page) {
    if (page == current_) return;
    current_ = page;
    if (!hwnd()) return;
    RECT c;
    GetClientRect(hwnd(), &c);
    // Scrolls only as far as brings the whole cell into sight. Cells are 177 high, so page index 5
    // spans 885 to 1062, and a pane 600 high at offset 0 moves to 462.
    const int top = page * cellHeight(), bottom = top + cellHeight();
    if (top < scrollY_) scrollTo(top);
    else if (bottom > scrollY_ + c.bottom) scrollTo(bottom - c.bottom);
    InvalidateRect(hwnd(), nullptr, FALSE);
}

void ThumbnailPane::updateScrollbar() {
    if (!hwnd()) return;
    RECT c;
    GetClientRect(hwnd(), &c);
    const int total = pageCount() * cellHeight();
    // A taller pane can leave the offset past the end, so it is clamped before the bar is given
    // it.
    scrollY_ = std::clamp(scrollY_, 0, std::max(0, total - int(c.bottom)));
    SCROLLINFO si = {sizeof(si), SIF_ALL};
    // The bar's range includes its last value; with nPage set, the thumb stops at total less the
    // client height, the same limit as the clamp above.
    si.nMax = std::max(0, total - 1);
    si.nPage = UINT(std::max(0L, c.bottom));
    si.nPos = scrollY_;
    SetScrollInfo(hwnd(), SB_VERT, &si, TRUE);
}

void ThumbnailPane::scrollTo(int y) {
    const int old = scrollY_;
    scrollY_ = y;
    updateScrollbar();
    // Compared after the clamp, so scrolling on at either end repaints nothing.
    if (hwnd() && old != scrollY_) InvalidateRect(hwnd(), nullptr, FALSE);
}

void ThumbnailPane::onScroll(int code) {
    SCROLLINFO si = {sizeof(si), SIF_ALL};
    GetScrollInfo(hwnd(), SB_VERT, &si);
    int pos = scrollY_;
    switch (code) {
    case SB_LINEUP: pos -= kThumbLineStep; break;
    case SB_LINEDOWN: pos += kThumbLineStep; break;
    case SB_PAGEUP: pos -= int(si.nPage); break;
    case SB_PAGEDOWN: pos += int(si.nPage); break;
    case SB_THUMBTRACK:
    // nTrackPos has the full 32-bit position, while the message carries only 16 bits of it, too
    // few for a long column.
    case SB_THUMBPOSITION: pos = si.nTrackPos; break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = si.nMax; break;
    default: return;
    }
    scrollTo(pos);
}

std::shared_ptr<const ScreenImage> ThumbnailPane::thumbnail(int index, int width, int height, float scale) {
    const ImageKey key{uint64_t(index) + 1, width, height, 0, false};
    if (auto kept = thumbs_.find(key)) return kept;
    // Drawn into a DIB of the thumbnail's size on white paper, then kept as its pixels.
    BITMAPINFO bi = topDownDib(width, height, 24);
    void* bits = nullptr;
    OwnedDc dc(CreateCompatibleDC(nullptr));
    GdiObject<HBITMAP> bitmap(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    // Null makes the caller paint a white page instead, and nothing is cached, so the next paint
    // tries again.
    if (!dc.get() || !bitmap || !bits) return nullptr;
    {
        Selected sel(dc.get(), bitmap.get());
        RECT all = {0, 0, width, height};
        FillRect(dc.get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        try {
            PagePainter painter(dc.get(), fonts_, images_, PagePlacement{scale, 0, 0});
            // Images decoded no finer than the thumbnail shows them (JPEG 2000 and JPEG at a
            // reduced resolution): a scanned book's pane does not decode every page whole.
            painter.paint(*doc_->reducedDrawing(index, scale));
        } catch (...) {
            // A page the engine cannot draw stays blank, as in the view.
        }
        // GDI may batch its drawing; it must be finished before the bitmap's memory is read
        // directly below.
        GdiFlush();
    }
    ScreenImage image;
    image.width = width;
    image.height = height;
    // DIB rows are padded to four bytes: 54 pixels take 162 bytes, rounded up to 164.
    const std::size_t stride = (std::size_t(width) * 3 + 3) & ~std::size_t(3);
    image.bgr.resize(stride * std::size_t(height));
    std::memcpy(image.bgr.data(), bits, image.bgr.size());
    return thumbs_.insert(key, std::move(image));
}

void ThumbnailPane::paint(HDC dc, const RECT& client) {
    GdiObject<HBRUSH> back(CreateSolidBrush(kPaneBackground));
    FillRect(dc, &client, back.get());
    if (!doc_) return;
    // At offset 400 in a pane 600 high, cells 400/177 = 2 to 1000/177 = 5 are drawn, those partly
    // in sight included.
    const int first = std::max(0, scrollY_ / cellHeight());
    const int last = std::min(pageCount() - 1, (scrollY_ + int(client.bottom)) / cellHeight());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kLabelText);
    Selected font(dc, GetStockObject(DEFAULT_GUI_FONT));
    for (int i = first; i <= last; ++i) {
        const RECT r = thumbnailRect(i);
        if (i == current_) {
            // The frame is a filled rectangle larger on each side; the thumbnail drawn over it
            // leaves just the border showing.
            RECT frame = r;
            InflateRect(&frame, kCurrentFrame, kCurrentFrame);
            GdiObject<HBRUSH> mark(CreateSolidBrush(kCurrentColour));
            FillRect(dc, &frame, mark.get());
        }
        const pdf::PageInfo& info = doc_->pageInfo(i);
        const float scale = float(r.right - r.left) / std::max(1.0f, info.width);
        const int w = r.right - r.left, h = r.bottom - r.top;
        if (auto image = thumbnail(i, w, h, scale)) {
            BITMAPINFO bi = topDownDib(w, h, 24);
            SetDIBitsToDevice(dc, r.left, r.top, DWORD(w), DWORD(h), 0, 0, 0, UINT(h), image->bgr.data(), &bi,
                              DIB_RGB_COLORS);
        } else {
            FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        }
        FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
        wchar_t number[16];
        swprintf(number, 16, L"%d", i + 1);
        RECT label = {client.left, r.bottom + kCurrentFrame, client.right, r.bottom + kCurrentFrame + kLabelHeight};
        DrawTextW(dc, number, -1, &label, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    }
    // Fonts are made per glyph size; none is needed until the next thumbnail is drawn.
    fonts_.clear();
}

LRESULT ThumbnailPane::handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    // Painting fills the whole background itself, so erasing first would only add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: paintOffScreen(hwnd(), [this](HDC dc, const RECT& c) { paint(dc, c); }); return 0;
    case WM_SIZE: updateScrollbar(); InvalidateRect(hwnd(), nullptr, FALSE); return 0;
    case WM_VSCROLL: onScroll(LOWORD(wp)); return 0;
    case WM_MOUSEWHEEL:
        // A notch of 120 moves 3 * 40 = 120 pixels, and multiplying before dividing lets finer
        // wheels' smaller deltas count.
        scrollTo(scrollY_ - GET_WHEEL_DELTA_WPARAM(wp) * kThumbWheelLines * kThumbLineStep / WHEEL_DELTA);
        return 0;
    case WM_LBUTTONDOWN: {
        // The whole cell takes the click, label and margins included: y 100 at offset 400 gives
        // 500/177, index 2.
        const int y = GET_Y_LPARAM(lp) + scrollY_;
        const int index = y / cellHeight();
        if (y >= 0 && index < pageCount()) view_.goToPage(index);
        return 0;
    }
    default: break;
    }
    return DefWindowProcW(hwnd(), msg, wp, lp);
}

}  // namespace reader
