// Selecting text with the real mouse (SendInput at screen points): drag, double- and
// triple-click, Shift+click, across pages; what the copy routes then put on the clipboard and
// what the view tints. Points are worked out from the engine's own text map of the fixture and
// the view's layout arithmetic.
#include <gtest/gtest.h>
#include <windows.h>

#include <oleauto.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "api/document.h"
#include "api/unicode.h"
#include "document/loaded_document.h"
#include "host/hosted_control.h"
#include "view/layout.h"
#include "view/selection.h"

using namespace readertest;

namespace {

// Geometry of the view (view_window.cpp): the toolbar strip above the pages.
constexpr int kToolbar = 22;
// Long enough for the clipboard to change under a loaded machine; not a timing assertion.
constexpr DWORD kWaitMs = 20000;
// Time given to the control to handle one batch of input.
constexpr DWORD kSettleMs = 80;

// hello.pdf: page 1 "Hello reader control" (characters 0-19, line end 20-21) and "Second line of
// page one" (22-44); page 2 "Page two says goodbye".
constexpr int kReaderR = 6, kReaderA = 8, kControlC = 13, kControlL = 19, kSecondS = 22, kSecondD = 27;

class Screen {
public:
    // Loads hello.pdf into the control and shows it at `zoom` percent in `layout` ("OneColumn",
    // "TwoColumnLeft"), focused, its form in front for the pointer's clicks.
    Screen(HostedControl& host, float zoom, const wchar_t* layout) : host_(host) {
        const std::string path = std::string(READER_FIXTURES) + "/hello.pdf";
        auto opened = pdf::Document::openFile(path);
        EXPECT_TRUE(opened) << opened.detail;
        if (!opened || !host.load(fixture("hello.pdf"))) return;
        doc_ = std::move(opened.value);
        BSTR mode = SysAllocString(layout);
        host.shim()->setLayoutMode(mode);
        SysFreeString(mode);
        host.shim()->setZoom(zoom);
        SetForegroundWindow(host.form());
        SetFocus(host.window());
        pumpFor(kSettleMs, &host.site());
        reader::LayoutMode m = reader::LayoutMode::OneColumn;
        reader::parseLayoutMode(layout, m);
        std::vector<reader::PageSize> sizes;
        for (int i = 0; i < doc_->pageCount(); ++i) sizes.push_back({doc_->pageInfo(i).width, doc_->pageInfo(i).height});
        RECT c;
        GetClientRect(host.window(), &c);
        scale_ = zoom / 100.0f * reader::kPixelsPerPoint;
        layout_ = reader::layOut(sizes, scale_, m, 0, c.right - c.left);
    }
    bool ready() const { return doc_ != nullptr; }

    // The client point `along` (0 left, 1 right) across character `index` of `page`, halfway down.
    POINT at(int page, int index, float along) {
        const pdf::TextMap::Box& b = map(page).boxes.at(size_t(index));
        const reader::PageRect& r = layout_.pages.at(size_t(page));
        const float x = b.left + along * (b.right - b.left), y = (b.top + b.bottom) / 2;
        return POINT{r.left + int(x * scale_ + 0.5f), kToolbar + r.top + int(y * scale_ + 0.5f)};
    }
    // The client rectangle over characters [first, last) of one line of `page`.
    RECT over(int page, int first, int last) {
        const POINT a = at(page, first, 0), b = at(page, last - 1, 1);
        const pdf::TextMap::Box& box = map(page).boxes.at(size_t(first));
        const int half = int((box.bottom - box.top) * scale_ / 2) - 1;  // stay inside the line
        return RECT{a.x + 1, a.y - half, b.x - 1, a.y + half};
    }
    // The client y of page `page`'s top edge while the view is not scrolled.
    int pageTop(int page) const { return kToolbar + layout_.pages.at(size_t(page)).top; }
    // The mouse selection's text as the copy gives it, from the engine's text maps of the pages.
    std::wstring engineText(const reader::TextRange& range) {
        return reader::toCrLf(pdf::api::toUtf16(reader::rangeText(range, [this](int p) { return map(p).text; })));
    }
    // The caret after the last character of `page` that is not a line end.
    reader::TextPoint endOfText(int page) {
        const std::u32string& t = map(page).text;
        std::size_t n = t.size();
        while (n > 0 && (t[n - 1] == U'\n' || t[n - 1] == U'\r')) --n;
        return reader::TextPoint{page, int(n)};
    }
    const pdf::TextMap& map(int page) {
        while (int(maps_.size()) <= page) maps_.push_back(doc_->pageTextMap(int(maps_.size())));
        return maps_[size_t(page)];
    }

    // Real input: the pointer moved to a client point, then the given button events there.
    void mouse(POINT client, std::initializer_list<DWORD> buttons) {
        POINT p = client;
        ClientToScreen(host_.window(), &p);
        const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
        INPUT move = {};
        move.type = INPUT_MOUSE;
        move.mi.dx = (p.x * 65535 + (sw - 1) / 2) / (sw - 1);
        move.mi.dy = (p.y * 65535 + (sh - 1) / 2) / (sh - 1);
        move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        SendInput(1, &move, sizeof(INPUT));
        pumpFor(10, &host_.site());
        POINT now;
        GetCursorPos(&now);
        if (now.x != p.x || now.y != p.y) SetCursorPos(p.x, p.y);  // absolute units round off a pixel
        std::vector<INPUT> in;
        for (DWORD flags : buttons) {
            INPUT i = {};
            i.type = INPUT_MOUSE;
            i.mi.dwFlags = flags;
            in.push_back(i);
        }
        if (!in.empty()) SendInput(UINT(in.size()), in.data(), sizeof(INPUT));
        pumpFor(kSettleMs, &host_.site());
    }
    void drag(POINT from, POINT to) {
        mouse(from, {MOUSEEVENTF_LEFTDOWN});
        const POINT mid = {(from.x + to.x) / 2, (from.y + to.y) / 2};
        mouse(mid, {});
        mouse(to, {});
        mouse(to, {MOUSEEVENTF_LEFTUP});
    }
    void clicks(POINT p, int n) {
        std::initializer_list<DWORD> one = {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP};
        std::initializer_list<DWORD> two = {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN,
                                            MOUSEEVENTF_LEFTUP};
        std::initializer_list<DWORD> three = {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN,
                                              MOUSEEVENTF_LEFTUP,   MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP};
        mouse(p, n == 1 ? one : n == 2 ? two : three);
    }
    // Shift held down around the click in the same batch of input: the pointer is moved first,
    // on its own, because the display server's motion event carries the modifiers it knows of.
    void shiftClick(POINT p) {
        mouse(p, {});
        INPUT in[4] = {};
        in[0].type = in[3].type = INPUT_KEYBOARD;
        in[0].ki.wVk = in[3].ki.wVk = VK_SHIFT;
        in[3].ki.dwFlags = KEYEVENTF_KEYUP;
        in[1].type = in[2].type = INPUT_MOUSE;
        in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(4, in, sizeof(INPUT));
        pumpFor(kSettleMs, &host_.site());
    }

    // Ctrl+C through the host's accelerator route, and what the clipboard then holds.
    std::wstring copied() {
        setClipboardSentinel(L"sentinel");
        const DWORD before = GetClipboardSequenceNumber();
        pressCtrl('C');
        pumpUntil(kWaitMs, [&] { return GetClipboardSequenceNumber() != before; }, &host_.site());
        return clipboardUnicode();
    }

    int bluish(const RECT& r) {
        InvalidateRect(host_.window(), nullptr, FALSE);
        UpdateWindow(host_.window());
        HDC dc = GetDC(host_.window());
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const COLORREF c = GetPixel(dc, x, y);
                if (GetBValue(c) > GetRValue(c) + 40) ++n;
            }
        ReleaseDC(host_.window(), dc);
        return n;
    }

private:
    HostedControl& host_;
    std::unique_ptr<pdf::Document> doc_;
    std::vector<pdf::TextMap> maps_;
    float scale_ = 1;
    reader::Layout layout_;
};

// One hosted control showing hello.pdf at 100 %.
struct Hosted {
    HostedControl host;
    Screen screen{host, 100, L"OneColumn"};
};

std::wstring wide(const char* s) { return std::wstring(s, s + strlen(s)); }

}  // namespace

TEST(MouseSelection, DragOverPartOfALineCopiesThatPartByEveryRoute) {
    Hosted h;
    ASSERT_TRUE(h.screen.ready());
    h.screen.drag(h.screen.at(0, kReaderR, 0.3f), h.screen.at(0, kControlL, 0.7f));
    EXPECT_EQ(h.screen.copied(), L"reader control");
    struct Route {
        const char* name;
        void (*copy)(HWND);
    } const routes[] = {
        {"Ctrl+Insert", [](HWND) { pressCtrl(VK_INSERT); }},
        {"WM_COPY", [](HWND w) { SendMessageW(w, WM_COPY, 0, 0); }},
    };
    for (const Route& r : routes) {
        setClipboardSentinel(L"sentinel");
        const DWORD before = GetClipboardSequenceNumber();
        r.copy(h.host.window());
        pumpUntil(kWaitMs, [&] { return GetClipboardSequenceNumber() != before; }, &h.host.site());
        EXPECT_EQ(clipboardUnicode(), L"reader control") << r.name;
    }
    // Dragged backwards, from the end of the range to its start: the same characters.
    h.screen.drag(h.screen.at(0, kControlL, 0.7f), h.screen.at(0, kReaderR, 0.3f));
    EXPECT_EQ(h.screen.copied(), L"reader control");
    // Down to the next line: the line end comes along.
    h.screen.drag(h.screen.at(0, kControlC, 0.3f), h.screen.at(0, kSecondD, 0.7f));
    EXPECT_EQ(h.screen.copied(), L"control\r\nSecond");
}

TEST(MouseSelection, DoubleClickSelectsAWordAndTripleClickALine) {
    Hosted h;
    ASSERT_TRUE(h.screen.ready());
    h.screen.clicks(h.screen.at(0, kReaderA, 0.5f), 2);
    EXPECT_EQ(h.screen.copied(), L"reader");
    pumpFor(GetDoubleClickTime() + 100, &h.host.site());  // the next press starts afresh
    h.screen.clicks(h.screen.at(0, kSecondS + 3, 0.5f), 3);
    EXPECT_EQ(h.screen.copied(), L"Second line of page one");
}

TEST(MouseSelection, ShiftClickExtendsFromTheAnchor) {
    Hosted h;
    ASSERT_TRUE(h.screen.ready());
    h.screen.clicks(h.screen.at(0, kReaderR, 0.3f), 1);
    h.screen.shiftClick(h.screen.at(0, kSecondD, 0.7f));
    EXPECT_EQ(h.screen.copied(), L"reader control\r\nSecond");
    pumpFor(GetDoubleClickTime() + 100, &h.host.site());
    h.screen.shiftClick(h.screen.at(0, kReaderA, 0.7f));  // back toward the anchor: it shrinks
    EXPECT_EQ(h.screen.copied(), L"rea");
}

TEST(MouseSelection, DragAcrossTwoPages) {
    // Two pages side by side, small enough for both lines to show.
    HostedControl host;
    Screen screen(host, 25, L"TwoColumnLeft");
    ASSERT_TRUE(screen.ready());
    screen.drag(screen.at(0, kControlC, 0.3f), screen.at(1, 3, 0.7f));
    EXPECT_EQ(screen.copied(), L"control\r\nSecond line of page one\r\n\r\nPage");
}

TEST(MouseSelection, TintCoversTheSelectedTextOnlyAndAClickElsewhereClearsIt) {
    Hosted h;
    ASSERT_TRUE(h.screen.ready());
    const RECT selected = h.screen.over(0, kReaderR, kControlL + 1), hello = h.screen.over(0, 0, 5),
               second = h.screen.over(0, kSecondS, kSecondS + 6);
    EXPECT_EQ(h.screen.bluish(selected), 0);
    h.screen.drag(h.screen.at(0, kReaderR, 0.3f), h.screen.at(0, kControlL, 0.7f));
    EXPECT_GT(h.screen.bluish(selected), (selected.right - selected.left) * (selected.bottom - selected.top) / 4);
    EXPECT_EQ(h.screen.bluish(hello), 0);
    EXPECT_EQ(h.screen.bluish(second), 0);
    // A click on the paper well below the text: nothing selected, nothing tinted, and a copy
    // takes the whole document again.
    POINT paper = h.screen.at(0, kSecondS, 0.5f);
    paper.y += 120;
    h.screen.clicks(paper, 1);
    EXPECT_EQ(h.screen.bluish(selected), 0);
    EXPECT_EQ(contentLines(h.screen.copied()), expectedLines("hello.txt"));
}

TEST(MouseSelection, SelectAllStillCopiesTheWholeDocument) {
    Hosted h;
    ASSERT_TRUE(h.screen.ready());
    h.screen.drag(h.screen.at(0, kReaderR, 0.3f), h.screen.at(0, kControlL, 0.7f));
    pressCtrl('A');
    pumpFor(kSettleMs, &h.host.site());
    const std::wstring all = h.screen.copied();
    EXPECT_EQ(contentLines(all), expectedLines("hello.txt"));
    EXPECT_EQ(all.substr(0, 22), wide("Hello reader control\r\n"));
    EXPECT_GT(h.screen.bluish(h.screen.over(0, 0, 5)), 0) << "select-all tints every glyph";
}

namespace {

// The view's scroll position and its largest value along one axis.
int scrollPos(HWND w, int bar) {
    SCROLLINFO si = {sizeof(si), SIF_ALL};
    GetScrollInfo(w, bar, &si);
    return si.nPos;
}
int scrollEnd(HWND w, int bar) {
    SCROLLINFO si = {sizeof(si), SIF_ALL};
    GetScrollInfo(w, bar, &si);
    return std::max(0, si.nMax - int(si.nPage) + 1);
}

}  // namespace

TEST(MouseSelection, DragScrollStepGrowsWithDistanceUpToABound) {
    EXPECT_EQ(reader::dragScrollStep(0), 0);
    EXPECT_EQ(reader::dragScrollStep(-5), 0);
    int last = 0;
    for (int d : {1, 2, 10, 40, 100, 200}) {
        const int step = reader::dragScrollStep(d);
        EXPECT_GT(step, 0) << d;
        EXPECT_GE(step, last) << d;
        last = step;
    }
    EXPECT_GT(reader::dragScrollStep(100), reader::dragScrollStep(2));
    const int bound = reader::dragScrollStep(1 << 20);
    EXPECT_EQ(reader::dragScrollStep(1 << 30), bound);
    EXPECT_LT(bound, 1000);  // a pointer far away must not jump the view by pages per tick
}

TEST(MouseSelection, DraggingBelowTheViewScrollsAndSelectsTextNotShownAtThePress) {
    Hosted h;  // hello.pdf at 100 %: the second page begins below the view
    ASSERT_TRUE(h.screen.ready());
    const HWND w = h.host.window();
    RECT c;
    GetClientRect(w, &c);
    ASSERT_GT(h.screen.pageTop(1), c.bottom);
    const int end = scrollEnd(w, SB_VERT);
    ASSERT_GT(end, 0);
    const POINT press = h.screen.at(0, kReaderR, 0.3f);
    // Below the view, to the right of the text (which ends well inside it): the text at the
    // view's bottom edge nearest to the pointer is the end of a line.
    const POINT below = {c.right - 40, c.bottom + 40};

    // The view scrolls while the pointer stays below it, and stops when the button goes up.
    h.screen.mouse(press, {MOUSEEVENTF_LEFTDOWN});
    h.screen.mouse(below, {});
    EXPECT_TRUE(pumpUntil(kWaitMs, [&] { return scrollPos(w, SB_VERT) > 0; }, &h.host.site()));
    h.screen.mouse(below, {MOUSEEVENTF_LEFTUP});
    const int stopped = scrollPos(w, SB_VERT);
    pumpFor(300, &h.host.site());
    EXPECT_EQ(scrollPos(w, SB_VERT), stopped);

    // Held there until the end of the document: the selection reaches the last page's text.
    h.host.shim()->gotoFirstPage();
    pumpFor(GetDoubleClickTime() + 100, &h.host.site());  // the next press is not a double-click
    ASSERT_EQ(scrollPos(w, SB_VERT), 0);
    h.screen.mouse(press, {MOUSEEVENTF_LEFTDOWN});
    h.screen.mouse(below, {});
    EXPECT_TRUE(pumpUntil(kWaitMs, [&] { return scrollPos(w, SB_VERT) == end; }, &h.host.site()))
        << scrollPos(w, SB_VERT) << " of " << end;
    pumpFor(kSettleMs, &h.host.site());
    h.screen.mouse(below, {MOUSEEVENTF_LEFTUP});
    const std::wstring want = h.screen.engineText({{0, kReaderR}, h.screen.endOfText(1)});
    ASSERT_EQ(want.substr(want.size() - 7), L"goodbye");
    EXPECT_EQ(h.screen.copied(), want);
}

TEST(MouseSelection, DraggingAboveOrBesideTheViewScrollsBackAndAcross) {
    Hosted h;
    ASSERT_TRUE(h.screen.ready());
    const HWND w = h.host.window();
    RECT c;
    GetClientRect(w, &c);
    const int down = scrollEnd(w, SB_VERT), across = scrollEnd(w, SB_HORZ);
    ASSERT_GT(down, 0);
    ASSERT_GT(across, 0) << "the page at 100 % is wider than the view";

    // From the end of the last page up past the view's top (over the bar above the pages), with
    // the pointer left of the text: back to the start of the document.
    h.host.shim()->gotoLastPage();
    pumpFor(kSettleMs, &h.host.site());
    const int lastTop = scrollPos(w, SB_VERT);
    ASSERT_GT(lastTop, 0);
    const reader::TextPoint from = h.screen.endOfText(1);
    POINT press = h.screen.at(1, from.index - 1, 0.9f);
    press.y -= lastTop;
    const POINT above = {4, kToolbar / 2};
    h.screen.mouse(press, {MOUSEEVENTF_LEFTDOWN});
    h.screen.mouse(above, {});
    EXPECT_TRUE(pumpUntil(kWaitMs, [&] { return scrollPos(w, SB_VERT) == 0; }, &h.host.site())) << scrollPos(w, SB_VERT);
    pumpFor(kSettleMs, &h.host.site());
    h.screen.mouse(above, {MOUSEEVENTF_LEFTUP});
    EXPECT_EQ(h.screen.copied(), h.screen.engineText({{0, 0}, from}));

    // Along the first line past the right edge: the view scrolls across to its end, and the
    // selection runs to the end of the line.
    pumpFor(GetDoubleClickTime() + 100, &h.host.site());
    const POINT start = h.screen.at(0, kReaderR, 0.3f), right = {c.right + 30, start.y};
    h.screen.mouse(start, {MOUSEEVENTF_LEFTDOWN});
    h.screen.mouse(right, {});
    EXPECT_TRUE(pumpUntil(kWaitMs, [&] { return scrollPos(w, SB_HORZ) == across; }, &h.host.site()))
        << scrollPos(w, SB_HORZ) << " of " << across;
    pumpFor(kSettleMs, &h.host.site());
    h.screen.mouse(right, {MOUSEEVENTF_LEFTUP});
    EXPECT_EQ(scrollPos(w, SB_VERT), 0);
    EXPECT_EQ(h.screen.copied(), L"reader control");
}
