// Selecting text with the mouse: the window's side (where a point falls, capture, repaint, the
// double- and triple-click timing); what is selected is worked out in view/selection.cpp.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>

#include "api/unicode.h"
#include "document/loaded_document.h"
#include "view/view_window.h"

namespace reader {

// Turns a client pixel into a text position. The nearest shown page is picked first, then the
// point is converted to that page's units and looked up in its text map. Returns false without a
// document, a shown page or a caret index on the page; caret and character are written only on
// success.
bool ViewWindow::caretAt(int x, int y, TextPoint& caret, int* character) {
    if (!doc_ || layout_.pages.empty()) return false;
    const RECT area = pageArea();
    // From client to layout coordinates: with the page area starting at y 22 and scrollY_ 500, a
    // click at y 100 lands at 578.
    const int vx = x - area.left + scrollX_, vy = y - area.top + scrollY_;
    // The shown page that holds the point, else the nearest one: a drag past a page's edge or
    // into the gap between pages still finds text.
    int page = -1;
    // Distances are squared in long long because the square of a large pixel distance would
    // overflow int. A point inside a page has distance 0; on a tie the earlier page wins.
    long long best = LLONG_MAX;
    for (int i = 0; i < int(layout_.pages.size()); ++i) {
        const PageRect& r = layout_.pages[i];
        if (!r.shown) continue;
        const long long dx = vx < r.left ? r.left - vx : (vx > r.right ? vx - r.right : 0);
        const long long dy = vy < r.top ? r.top - vy : (vy > r.bottom ? vy - r.bottom : 0);
        const long long d = dx * dx + dy * dy;
        if (d < best) {
            best = d;
            page = i;
        }
    }
    if (page < 0) return false;
    const PageRect& r = layout_.pages[page];
    const float s = scale();
    const float px = float(vx - r.left) / s, py = float(vy - r.top) / s;
    const pdf::TextMap& map = maps_.map(page);
    const int index = hitCaret(map, px, py);
    if (index < 0) return false;
    caret = TextPoint{page, index};
    if (character) *character = hitCharacter(map, px, py);
    return true;
}

// Called on each mouse move of a drag, so an unchanged range causes no repaint. A set selectAll_
// must still get through: selectAll() leaves selection_ empty, and a click that sets an empty
// range has to remove that tint.
void ViewWindow::setSelection(const TextRange& range) {
    const bool changed = !(range.from == selection_.from && range.to == selection_.to);
    if (!changed && !selectAll_) return;
    selectAll_ = false;
    selection_ = range;
    if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

// Sets the fixed end of a selection, anchor_, and starts a drag. Shift with an existing anchor
// extends from it; a plain press drops the old selection and anchors anew, or leaves no anchor
// when no text was found.
void ViewWindow::mouseDown(int x, int y, WPARAM keys) {
    TextPoint caret;
    int character = -1;
    const bool hit = caretAt(x, y, caret, &character);
    // A third press soon after a double-click, near it: the line.
    const bool triple = GetMessageTime() - LONG(doubleClickTime_) <= LONG(GetDoubleClickTime()) &&
                        std::abs(x - doubleClickAt_.x) <= GetSystemMetrics(SM_CXDOUBLECLK) &&
                        std::abs(y - doubleClickAt_.y) <= GetSystemMetrics(SM_CYDOUBLECLK);
    // Used up by this press, so a fourth quick press is not taken for another triple click.
    doubleClickTime_ = 0;
    if (triple && hit && character >= 0) {
        const auto line = lineAt(maps_.map(caret.page).text, character);
        anchor_ = TextPoint{caret.page, line.first};
        setSelection(TextRange{*anchor_, TextPoint{caret.page, line.second}});
        return;
    }
    if ((keys & MK_SHIFT) && anchor_ && hit) {
        setSelection(rangeBetween(*anchor_, caret));
    } else {
        setSelection({});
        if (hit) anchor_ = caret;
        else anchor_.reset();
    }
    if (anchor_) {
        dragging_ = true;
        // With the capture, moves and the release still arrive when the mouse leaves the window.
        SetCapture(hwnd_);
    }
}

// The time and place are stored before the text lookup, because mouseDown compares the next press
// with them. The anchor goes to the word's start, so a later Shift press extends from there.
void ViewWindow::mouseDoubleClick(int x, int y) {
    doubleClickTime_ = DWORD(GetMessageTime());
    doubleClickAt_ = POINT{x, y};
    TextPoint caret;
    int character = -1;
    if (!caretAt(x, y, caret, &character) || character < 0) return;
    const auto word = wordAt(maps_.map(caret.page).text, character);
    anchor_ = TextPoint{caret.page, word.first};
    setSelection(TextRange{*anchor_, TextPoint{caret.page, word.second}});
}

// RECT's right and bottom lie outside it, hence the - 1. An empty area is returned early because
// std::clamp needs low <= high.
POINT ViewWindow::insideView(POINT p) const {
    const RECT a = pageArea();
    if (a.right <= a.left || a.bottom <= a.top) return p;
    return POINT{std::clamp(p.x, a.left, a.right - 1), std::clamp(p.y, a.top, a.bottom - 1)};
}

// Signed pixels beyond the page area, 0 inside it. For an area from 22 to 622, y 10 gives -12 and
// y 630 gives 9. A direction in which the layout fits the view reports 0, so it starts no
// scrolling.
POINT ViewWindow::pastEdge(POINT p) const {
    const RECT a = pageArea();
    const auto past = [](int v, int low, int high) { return v < low ? v - low : v >= high ? v - (high - 1) : 0; };
    const bool acrossScrolls = layout_.width > a.right - a.left, downScrolls = layout_.height > a.bottom - a.top;
    return POINT{acrossScrolls ? past(p.x, a.left, a.right) : 0, downScrolls ? past(p.y, a.top, a.bottom) : 0};
}

void ViewWindow::mouseMove(int x, int y) {
    if (!dragging_ || !anchor_) return;
    // Kept for dragScrollTick, since a mouse held still outside the view sends no more moves.
    dragAt_ = POINT{x, y};
    const POINT past = pastEdge(dragAt_);
    if (past.x || past.y) dragScroll_.start(hwnd_);
    else dragScroll_.stop();
    const POINT at = insideView(dragAt_);
    TextPoint caret;
    if (caretAt(at.x, at.y, caret, nullptr)) setSelection(rangeBetween(*anchor_, caret));
}

// Scrolls by a step taken from the distance past the edge, then works out the selection again: the
// text has moved under a mouse that has not.
void ViewWindow::dragScrollTick() {
    const POINT past = pastEdge(dragAt_);
    if (!dragging_ || !anchor_ || (!past.x && !past.y)) {
        dragScroll_.stop();
        return;
    }
    const int dx = past.x < 0 ? -dragScrollStep(-past.x) : dragScrollStep(past.x);
    const int dy = past.y < 0 ? -dragScrollStep(-past.y) : dragScrollStep(past.y);
    const int oldX = scrollX_, oldY = scrollY_;
    scrollTo(scrollX_ + dx, scrollY_ + dy);
    if (scrollX_ == oldX && scrollY_ == oldY) return;  // at the end: the selection is where it was
    followCurrentPage();
    const POINT at = insideView(dragAt_);
    TextPoint caret;
    if (caretAt(at.x, at.y, caret, nullptr)) setSelection(rangeBetween(*anchor_, caret));
}

void ViewWindow::mouseUp() {
    dragScroll_.stop();
    if (!dragging_) return;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once and so calls mouseUp
    // again; that second call returns at the check above.
    dragging_ = false;
    if (GetCapture() == hwnd_) ReleaseCapture();
}

// The range's end index is exclusive. For a range from page 2 index 10 to page 4 index 5, page 2
// is tinted from 10 to its end, page 3 whole, and page 4 from 0 to 4.
void ViewWindow::paintSelection(PagePainter& painter, int page, COLORREF tint) {
    if (selection_.empty() || page < selection_.from.page || page > selection_.to.page) return;
    const pdf::TextMap& map = maps_.map(page);
    const int first = page == selection_.from.page ? selection_.from.index : 0;
    const int last = std::min(page == selection_.to.page ? selection_.to.index : INT_MAX, int(map.boxes.size()));
    // Boxes that follow on along one line are tinted as one rectangle.
    std::optional<HighlightRect> run;
    for (int i = std::max(first, 0); i < last; ++i) {
        const pdf::TextMap::Box& b = map.boxes[i];
        // Boxes without area are skipped and do not end the run.
        if (!(b.right > b.left && b.bottom > b.top)) continue;
        if (run && b.top == run->top && b.bottom == run->bottom && b.left == run->right) {
            run->right = b.right;
            continue;
        }
        if (run) painter.tintRect(*run, tint);
        run = HighlightRect{b.left, b.top, b.right, b.bottom};
    }
    if (run) painter.tintRect(*run, tint);
}

// Gives the text of the selected range only: after selectAll() selection_ is empty, and so is the
// result.
std::wstring ViewWindow::selectedText() {
    if (selection_.empty()) return {};
    const std::u32string text = rangeText(selection_, [this](int page) { return maps_.map(page).text; });
    const std::u16string utf16 = pdf::api::toUtf16(text);
    return toCrLf(utf16);
}

}  // namespace reader
