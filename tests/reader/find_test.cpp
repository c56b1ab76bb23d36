// The view's keys driven with real input: the find bar (Ctrl+F, typing, Enter, F3, Shift+F3,
// Escape) read back from the bar's windows and the pixels of the match's tint, the zoom keys from
// the scrolled extent, and the page keys from the scroll position.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "host/hosted_control.h"
#include "view/layout.h"
#include "view/zoom_ladder.h"

using namespace readertest;

namespace {

// The view's toolbar strip above the pages (view_window.cpp).
constexpr int kToolbar = 22;
// Page size of the fixtures, in points.
constexpr float kPageW = 612, kPageH = 792;

void key(WORD vk, bool up) {
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &in, sizeof(in));
}

// One key with modifiers held around it.
void press(WORD vk, std::initializer_list<WORD> mods = {}) {
    for (WORD m : mods) key(m, false);
    key(vk, false);
    key(vk, true);
    for (auto it = std::rbegin(mods); it != std::rend(mods); ++it) key(*it, true);
}

// Small letters, digits and blanks, typed as keys.
void type(const char* text) {
    for (const char* p = text; *p; ++p) {
        const char c = *p;
        press(c == ' ' ? VK_SPACE : WORD(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
    }
}

SCROLLINFO scroll(HWND w, int bar) {
    SCROLLINFO si = {sizeof(si), SIF_ALL};
    GetScrollInfo(w, bar, &si);
    return si;
}

std::wstring windowText(HWND w) {
    wchar_t buf[256] = L"";
    if (w) GetWindowTextW(w, buf, 256);
    return buf;
}

// The match tint over white paper (orange) and over antialiased ink (darker, still red-led).
bool isFoundTint(COLORREF c) {
    return GetRValue(c) > GetGValue(c) + 60 && GetGValue(c) > GetBValue(c) + 40;
}

class KeyDriven : public testing::Test {
protected:
    void open(const char* name, int pages) {
        ASSERT_EQ(host.created(), S_OK);
        ASSERT_TRUE(host.load(fixture(name)));
        w = host.window();
        pages_ = pages;
        SetFocus(w);
        pump();
        ASSERT_EQ(GetFocus(), w);
    }
    void pump() { pumpFor(150, &host.site()); }

    HWND bar() const { return FindWindowExW(w, nullptr, L"PdfReaderFindBar", nullptr); }
    HWND edit() const { return FindWindowExW(bar(), nullptr, L"EDIT", nullptr); }
    std::wstring status() const { return windowText(FindWindowExW(bar(), nullptr, L"STATIC", nullptr)); }
    bool barShown() const { return bar() && IsWindowVisible(bar()); }

    // The view's pages as laid out at the scale the scrolled extent shows (one column).
    float scale() const {
        const int height = scroll(w, SB_VERT).nMax + 1;
        return (float(height - reader::kPageGap) / pages_ - reader::kPageGap) / kPageH;
    }
    float zoomPercent() const { return scale() / reader::kPixelsPerPoint * 100; }
    reader::Layout layout() const {
        RECT c;
        GetClientRect(w, &c);
        return reader::layOut(std::vector<reader::PageSize>(pages_, {kPageW, kPageH}), scale(),
                              reader::LayoutMode::OneColumn, 0, c.right);
    }
    // Where points (x, y from the top-left of page `page`) are in the window now.
    POINT device(int page, float x, float y) const {
        const reader::PageRect r = layout().pages[page];
        const float s = scale();
        return POINT{r.left - scroll(w, SB_HORZ).nPos + int(x * s), kToolbar + r.top - scroll(w, SB_VERT).nPos + int(y * s)};
    }
    // The page whose top part fills the view's top: the one the view calls current.
    int pageAtTop() const { return reader::pageAt(layout(), scroll(w, SB_VERT).nPos + 2 * reader::kPageGap); }
    // Pixels of the match tint in the band of text line `line` (0 = first) of `page` in the
    // fixtures (12 pt type, a line every 18 pt from 72 pt down), clipped to the pages' area.
    int tintOnLine(int page, int line) const {
        const POINT a = device(page, 0, 60 + 18.0f * line), b = device(page, kPageW, 77 + 18.0f * line);
        RECT c;
        GetClientRect(w, &c);
        RECT barRect = {0, c.bottom, 0, c.bottom};
        if (barShown()) {
            GetWindowRect(bar(), &barRect);
            MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&barRect), 2);
        }
        const int bottom = std::min<int>(b.y, barRect.top);
        HDC dc = GetDC(w);
        int n = 0;
        for (int y = std::max<int>(a.y, kToolbar); y < bottom; ++y)
            for (int x = std::max<int>(a.x, 0); x < std::min<int>(b.x, c.right); ++x)
                if (isFoundTint(GetPixel(dc, x, y))) ++n;
        ReleaseDC(w, dc);
        return n;
    }
    int tintAnywhere() const {
        RECT c;
        GetClientRect(w, &c);
        HDC dc = GetDC(w);
        int n = 0;
        for (int y = kToolbar; y < c.bottom; y += 2)
            for (int x = 0; x < c.right; x += 2)
                if (isFoundTint(GetPixel(dc, x, y))) ++n;
        ReleaseDC(w, dc);
        return n;
    }
    void settle() {
        InvalidateRect(w, nullptr, FALSE);
        UpdateWindow(w);
        pump();
    }
    // Ctrl+F, the text typed, Enter.
    void findFirst(const char* text) {
        press('F', {VK_CONTROL});
        pump();
        ASSERT_TRUE(barShown());
        ASSERT_EQ(GetFocus(), edit());
        type(text);
        press(VK_RETURN);
        pump();
        settle();
    }

    HostedControl host;
    HWND w = nullptr;
    int pages_ = 1;
};

// find.pdf: "needle" on page 2 line 0 and page 4 line 0 ("NEEDLE"), nothing on the others.
class Find : public KeyDriven {
protected:
    void SetUp() override { open("find.pdf", 5); }
};

TEST_F(Find, CtrlFOpensTheBarAndEnterShowsTheFirstMatchTinted) {
    EXPECT_FALSE(barShown());
    EXPECT_EQ(tintAnywhere(), 0);
    findFirst("needle");
    EXPECT_EQ(windowText(edit()), L"needle");
    EXPECT_EQ(status(), L"Page 2");
    EXPECT_EQ(pageAtTop(), 1);
    EXPECT_GT(tintOnLine(1, 0), 30);   // the word's boxes
    EXPECT_EQ(tintOnLine(1, 1), 0);    // the line below has no match
    EXPECT_EQ(GetFocus(), edit());     // typing can go on
    // READER_SHOW_MS keeps the window open for a screenshot.
    if (const char* ms = std::getenv("READER_SHOW_MS")) pumpFor(DWORD(std::atoi(ms)), &host.site());
}

TEST_F(Find, F3AndShiftF3StepThroughTheMatchesAndWrapAround) {
    findFirst("needle");
    ASSERT_EQ(status(), L"Page 2");
    struct Step { WORD key; bool shift; const wchar_t* status; int page; };
    const Step steps[] = {
        {VK_F3, false, L"Page 4", 3},                     // case folded: "NEEDLE"
        {VK_F3, false, L"Page 2, from the top again", 1},  // past the last page and round
        {VK_F3, true, L"Page 4, from the end again", 3},   // back past the first page
        {VK_F3, true, L"Page 2", 1},
        {VK_RETURN, false, L"Page 4", 3},
        {VK_RETURN, true, L"Page 2", 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "to " << s.page + 1 << (s.shift ? " with Shift" : ""));
        if (s.shift) press(s.key, {VK_SHIFT});
        else press(s.key);
        pump();
        settle();
        EXPECT_EQ(status(), s.status);
        EXPECT_EQ(pageAtTop(), s.page);
        EXPECT_GT(tintOnLine(s.page, 0), 30);
    }
}

TEST_F(Find, MatchCaseAndNotFound) {
    findFirst("zebra");
    EXPECT_EQ(status(), L"Not found");
    EXPECT_EQ(pageAtTop(), 0);  // stays where it was
    EXPECT_EQ(tintAnywhere(), 0);
    // The needle in capitals with Match case finds only page 4's.
    SetWindowTextW(edit(), L"NEEDLE");
    SendMessageW(FindWindowExW(bar(), nullptr, L"BUTTON", L"Match case"), BM_CLICK, 0, 0);
    pump();
    press(VK_RETURN);
    pump();
    EXPECT_EQ(status(), L"Page 4");
    press(VK_F3);
    pump();
    settle();
    EXPECT_EQ(status(), L"Page 4, from the top again");  // the only match, found again
    EXPECT_GT(tintOnLine(3, 0), 30);
}

TEST_F(Find, APhraseAcrossALineEndAndAccentsInAnyCase) {
    press('F', {VK_CONTROL});
    pump();
    // Page 4, lines 1-3: "Coffee at the CAFE-acute", "cafe-acute au", "lait in the morning".
    SetWindowTextW(edit(), L"caf\u00e9 au lait");
    press(VK_RETURN);
    pump();
    settle();
    EXPECT_EQ(status(), L"Page 4");
    EXPECT_EQ(tintOnLine(3, 1), 0);
    EXPECT_GT(tintOnLine(3, 2), 30);
    EXPECT_GT(tintOnLine(3, 3), 10);  // "lait" alone
    SetWindowTextW(edit(), L"caf\u00c9");
    press(VK_RETURN);
    pump();
    settle();
    EXPECT_GT(tintOnLine(3, 1), 20);  // the capitals on the line before come first
    EXPECT_EQ(tintOnLine(3, 2), 0);
}

TEST_F(Find, EscapeClosesTheBarAndGivesTheKeysBackToThePages) {
    findFirst("needle");
    ASSERT_GT(tintAnywhere(), 0);
    press(VK_ESCAPE);
    pump();
    settle();
    EXPECT_FALSE(barShown());
    EXPECT_EQ(GetFocus(), w);
    EXPECT_EQ(tintAnywhere(), 0);
    // The pages have the keys again: Ctrl+End goes to the last page; Ctrl+F opens the bar with
    // the last text ready to be typed over, and F3 from the pages finds again.
    press(VK_END, {VK_CONTROL});
    pump();
    EXPECT_EQ(pageAtTop(), 4);
    press('F', {VK_CONTROL});
    pump();
    EXPECT_TRUE(barShown());
    EXPECT_EQ(windowText(edit()), L"needle");
    DWORD from = 1, to = 0;
    SendMessageW(edit(), EM_GETSEL, WPARAM(&from), LPARAM(&to));
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, 6u);
    SetFocus(w);
    pump();
    press(VK_F3);
    pump();
    settle();
    EXPECT_EQ(status(), L"Page 2");  // from the last page on, round to the first match
    EXPECT_EQ(pageAtTop(), 1);
}

TEST_F(Find, AnEmptyNeedleDoesNothing) {
    findFirst("");
    EXPECT_EQ(status(), L"");
    EXPECT_EQ(pageAtTop(), 0);
    type("   ");
    press(VK_RETURN);
    pump();
    EXPECT_EQ(status(), L"");
    EXPECT_EQ(tintAnywhere(), 0);
}

TEST(ZoomKeys, LadderSteps) {
    struct Case { float from; bool up; float to; };
    const Case cases[] = {
        {100, true, 125}, {100, false, 75}, {99.9f, true, 125}, {100.4f, false, 75}, {38, true, 50},
        {38, false, 33.33f}, {6400, true, 6400}, {8.33f, false, 8.33f}, {5, true, 8.33f}, {7000, false, 6400},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(reader::zoomLadderStep(c.from, c.up), c.to) << c.from << (c.up ? " up" : " down");
}

class LongDocument : public KeyDriven {
protected:
    void SetUp() override { open("long.pdf", 40); }
};
using ZoomKeysInView = LongDocument;
using PageKeys = LongDocument;

TEST_F(ZoomKeysInView, PlusAndMinusStepTheZoomKeepingThePage) {
    ASSERT_EQ(host.shim()->setCurrentPage(7), S_OK);
    ASSERT_EQ(host.shim()->setZoom(100), S_OK);
    pump();
    ASSERT_NEAR(zoomPercent(), 100, 0.5);
    struct Step { WORD key; std::vector<WORD> mods; float percent; const char* what; };
    const Step steps[] = {
        {VK_OEM_PLUS, {VK_CONTROL}, 125, "Ctrl+="},
        {VK_OEM_PLUS, {VK_CONTROL, VK_SHIFT}, 150, "Ctrl+plus"},
        {VK_ADD, {VK_CONTROL}, 200, "Ctrl+keypad plus"},
        {VK_OEM_MINUS, {VK_CONTROL}, 150, "Ctrl+minus"},
        {VK_SUBTRACT, {VK_CONTROL}, 125, "Ctrl+keypad minus"},
        {VK_OEM_MINUS, {VK_CONTROL}, 100, "Ctrl+minus"},
        {VK_OEM_MINUS, {VK_CONTROL}, 75, "Ctrl+minus"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        for (WORD m : s.mods) key(m, false);
        press(s.key);
        for (auto it = s.mods.rbegin(); it != s.mods.rend(); ++it) key(*it, true);
        pump();
        EXPECT_NEAR(zoomPercent(), s.percent, 0.5);
        EXPECT_EQ(pageAtTop(), 6);  // page 7 stays at the top of the view
    }
    // Without Ctrl the same keys zoom nothing.
    press(VK_ADD);
    pump();
    EXPECT_NEAR(zoomPercent(), 75, 0.5);
    // Ctrl+0 fits the width again: the page spans the view less a gap either side.
    press('0', {VK_CONTROL});
    pump();
    RECT c;
    GetClientRect(w, &c);
    EXPECT_NEAR(scale(), (c.right - 2 * reader::kPageGap) / kPageW, 0.01);
    EXPECT_EQ(pageAtTop(), 6);
}

TEST_F(PageKeys, PageDownEndAndHomeMoveTheCurrentPage) {
    const int viewH = int(scroll(w, SB_VERT).nPage);
    press(VK_NEXT);
    pump();
    EXPECT_EQ(scroll(w, SB_VERT).nPos, viewH - 40);  // a view's height less one arrow step
    press(VK_NEXT);
    press(VK_NEXT);
    press(VK_NEXT);
    pump();
    EXPECT_EQ(scroll(w, SB_VERT).nPos, 4 * (viewH - 40));
    EXPECT_EQ(pageAtTop(), reader::pageAt(layout(), 4 * (viewH - 40) + 2 * reader::kPageGap));
    EXPECT_GT(pageAtTop(), 0);
    press(VK_END, {VK_CONTROL});
    pump();
    EXPECT_EQ(pageAtTop(), 39);
    press(VK_END);
    pump();
    const SCROLLINFO end = scroll(w, SB_VERT);
    EXPECT_EQ(end.nPos, end.nMax - int(end.nPage) + 1);
    press(VK_HOME, {VK_CONTROL});
    pump();
    EXPECT_EQ(scroll(w, SB_VERT).nPos, 0);
    EXPECT_EQ(pageAtTop(), 0);
}

}  // namespace
