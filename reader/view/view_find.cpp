// Finding text from the view: Ctrl+F opens the find bar, Enter and F3 find the next match and
// Shift with them the previous one; a match is tinted, scrolled into view and its page made
// current. Escape closes the bar and gives the keyboard back to the pages.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwctype>

#include "view/view_window.h"

namespace reader {
namespace {

// The tint over a match's characters: orange, apart from the selection's blue and the
// highlight's yellow, dark enough that the text under it stays readable.
constexpr COLORREF kFoundTint = RGB(0xFF, 0x99, 0x33);
// A match scrolled into view is put this far down the view (a fraction of its height), so the
// lines before it give it context.
constexpr float kFoundViewFraction = 1.0f / 3;

}  // namespace

void ViewWindow::openFind() {
    const bool wasShown = findBar_.shown();
    findBar_.open();
    if (!wasShown) relayout();
}

bool ViewWindow::findKey(WPARAM key) {
    if (key == 'F' && GetKeyState(VK_CONTROL) < 0) {
        openFind();
        return true;
    }
    if (key == VK_F3) {
        findRequested(GetKeyState(VK_SHIFT) >= 0);
        return true;
    }
    if (key == VK_ESCAPE && findBar_.shown()) {
        findBar_.close();
        return true;
    }
    return false;
}

void ViewWindow::findRequested(bool forward) {
    const std::wstring needle = findBar_.text();
    // Nothing but blanks is nothing to find: no search and no verdict.
    if (std::all_of(needle.begin(), needle.end(), [](wchar_t c) { return std::iswspace(c) != 0; })) {
        findBar_.setStatus(L"");
        return;
    }
    if (!doc_) return;
    const bool hadMatch = finder_.current().has_value();
    const pdf::PageMatch before = hadMatch ? finder_.current()->match : pdf::PageMatch{};
    const std::optional<FoundText>& found = finder_.find(needle, findBar_.matchCase(), current_, forward);
    if (!found) {
        findBar_.setStatus(L"Not found");
        if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
        return;
    }
    // Past the end (or the start) of the document and round again: said, as readers expect.
    const pdf::PageMatch& m = found->match;
    const bool wrapped = hadMatch && (forward ? (m.page < before.page ||
                                                 (m.page == before.page && m.range.begin <= before.range.begin))
                                              : (m.page > before.page ||
                                                 (m.page == before.page && m.range.begin >= before.range.begin)));
    wchar_t status[96];
    swprintf(status, 96, wrapped ? L"Page %d, from the %ls again" : L"Page %d", m.page + 1,
             forward ? L"top" : L"end");
    findBar_.setStatus(status);
    showFound(*found);
}

void ViewWindow::findChanged() {
    // A new needle starts from the current page, not from where the old one was found.
    finder_.reset();
    findBar_.setStatus(L"");
    if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

void ViewWindow::findClosed() {
    finder_.reset();
    relayout();
    if (hwnd_) SetFocus(hwnd_);
}

void ViewWindow::showFound(const FoundText& found) {
    const int page = found.match.page;
    if (page != current_ || layoutMode_ == LayoutMode::SinglePage) goToPage(page);
    if (found.boxes.empty() || page >= int(layout_.pages.size())) {
        if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
        return;
    }
    HighlightRect all = found.boxes.front();
    for (const HighlightRect& b : found.boxes) {
        all.left = std::min(all.left, b.left);
        all.top = std::min(all.top, b.top);
        all.right = std::max(all.right, b.right);
        all.bottom = std::max(all.bottom, b.bottom);
    }
    const PageRect& r = layout_.pages[page];
    const float s = scale();
    const auto px = [&](float v) { return int(std::lround(std::clamp(v, -kMaxPagePoint, kMaxPagePoint) * s)); };
    const RECT a = pageArea();
    const int viewW = a.right - a.left, viewH = a.bottom - a.top;
    const int top = r.top + px(all.top), bottom = r.top + px(all.bottom);
    const int left = r.left + px(all.left), right = r.left + px(all.right);
    int x = scrollX_, y = scrollY_;
    if (top < y || bottom > y + viewH) y = top - int(viewH * kFoundViewFraction);
    if (left < x || right > x + viewW) x = left - kPageGap;
    scrollTo(x, y);
    if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

void ViewWindow::paintFound(PagePainter& painter, int page) {
    const std::optional<FoundText>& found = finder_.current();
    if (!found || found->match.page != page) return;
    for (const HighlightRect& b : found->boxes) painter.tintRect(b, kFoundTint);
}

}  // namespace reader
