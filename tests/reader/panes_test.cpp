// The panes of the page modes: "bookmarks" shows the outline in a tree beside the pages and a
// click (or Enter) on an entry goes to it; "thumbs" shows the pages drawn small, the current one
// framed, and a click goes to the page; "none" gives the pages the whole width again. Clicks are
// real input at screen coordinates.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "host/hosted_control.h"

using namespace readertest;

namespace {

// Geometry of the view and its panes (view/layout.h, view_window.cpp, view/side_panes.h,
// view/thumbnail_pane.cpp): toolbar strip, page gap, pane width, one thumbnail's cell.
constexpr int kToolbar = 22;
constexpr int kGap = 8;
constexpr int kPaneWidth = 180;
constexpr int kThumbCell = 145 + 16 + 2 * 8;
constexpr COLORREF kCurrentColour = RGB(0x33, 0x77, 0xDD);

wchar_t* text(const wchar_t* s) { return const_cast<wchar_t*>(s); }

int scrollPos(HWND w) {
    SCROLLINFO si = {sizeof(si), SIF_ALL};
    GetScrollInfo(w, SB_VERT, &si);
    return si.nPos;
}

void clickAt(HWND w, POINT client) {
    ClientToScreen(w, &client);
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    INPUT in[3] = {};
    for (INPUT& i : in) {
        i.type = INPUT_MOUSE;
        i.mi.dx = client.x * 65535 / (sw - 1);
        i.mi.dy = client.y * 65535 / (sh - 1);
    }
    in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
    in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
    SendInput(3, in, sizeof(INPUT));
}

COLORREF pixel(HWND w, int x, int y) {
    HDC dc = GetDC(w);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(w, dc);
    return c;
}

// outline.pdf: four letter pages, a large black square on page 3, and the outline
// Introduction (page 1), Part Two (page 2, open) > Black square (page 3), The end (page 4).
class Panes : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(host.created(), S_OK);
        ASSERT_TRUE(host.load(fixture("outline.pdf")));
        w = host.window();
        SetForegroundWindow(host.form());
        settle();
    }
    void settle() {
        RedrawWindow(host.form(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        pumpFor(150, &host.site());
    }
    HRESULT mode(const wchar_t* name) {
        const HRESULT hr = host.shim()->setPageMode(text(name));
        settle();
        return hr;
    }
    // Where the view's top is with page n (from 1) current, in the present layout.
    int pageTop(long n) {
        host.shim()->setCurrentPage(n);
        const int y = scrollPos(w);
        host.shim()->gotoFirstPage();
        settle();
        return y;
    }
    bool waitForTop(int y) {
        return pumpUntil(3000, [&] { return scrollPos(w) == y; }, &host.site());
    }
    // READER_SHOW_MS keeps the window open that long, for a screenshot.
    void showForScreenshot() {
        if (const char* ms = std::getenv("READER_SHOW_MS")) pumpFor(DWORD(std::atoi(ms)), &host.site());
    }
    HWND pane(const wchar_t* cls) { return FindWindowExW(w, nullptr, cls, nullptr); }
    // The left edge of the pages: grey background just before it, white paper just after.
    void expectPagesStartAt(int x) {
        const int y = kToolbar + kGap + 4;
        EXPECT_EQ(pixel(w, x - 3, y), RGB(0x80, 0x80, 0x80)) << "left of " << x;
        EXPECT_EQ(pixel(w, x + 3, y), RGB(255, 255, 255)) << "right of " << x;
    }
    HostedControl host;
    HWND w = nullptr;
};

// The tree's entries as "title(children),title", marking expanded entries with "+".
std::wstring treeText(HWND tree, HTREEITEM item) {
    std::wstring out;
    for (; item; item = TreeView_GetNextSibling(tree, item)) {
        wchar_t buf[128] = {};
        TVITEMW tv = {};
        tv.mask = TVIF_TEXT | TVIF_STATE;
        tv.hItem = item;
        tv.pszText = buf;
        tv.cchTextMax = 128;
        tv.stateMask = TVIS_EXPANDED;
        TreeView_GetItem(tree, &tv);
        if (!out.empty()) out += L",";
        out += buf;
        if (tv.state & TVIS_EXPANDED) out += L"+";
        if (HTREEITEM child = TreeView_GetChild(tree, item)) out += L"(" + treeText(tree, child) + L")";
    }
    return out;
}

HTREEITEM findItem(HWND tree, HTREEITEM item, const std::wstring& title) {
    for (; item; item = TreeView_GetNextSibling(tree, item)) {
        wchar_t buf[128] = {};
        TVITEMW tv = {};
        tv.mask = TVIF_TEXT;
        tv.hItem = item;
        tv.pszText = buf;
        tv.cchTextMax = 128;
        TreeView_GetItem(tree, &tv);
        if (title == buf) return item;
        if (HTREEITEM found = findItem(tree, TreeView_GetChild(tree, item), title)) return found;
    }
    return nullptr;
}

// The bounding box of the pixels of one colour in the window's client area; empty when none.
RECT boxOf(HWND w, COLORREF colour) {
    RECT c, box = {LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    GetClientRect(w, &c);
    HDC dc = GetDC(w);
    for (int y = 0; y < c.bottom; ++y)
        for (int x = 0; x < c.right; ++x)
            if (GetPixel(dc, x, y) == colour) {
                box.left = std::min<LONG>(box.left, x), box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1), box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    ReleaseDC(w, dc);
    return box.left == LONG_MAX ? RECT{0, 0, 0, 0} : box;
}

int darkPixels(HWND w, const RECT& r) {
    HDC dc = GetDC(w);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const COLORREF c = GetPixel(dc, x, y);
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 64) ++n;
        }
    ReleaseDC(w, dc);
    return n;
}

}  // namespace

TEST_F(Panes, BookmarksShowTheOutlineAndGoWhereAnEntryPoints) {
    EXPECT_EQ(pane(L"PdfReaderOutlinePane"), nullptr);  // made when first shown
    expectPagesStartAt(kGap);
    ASSERT_EQ(mode(L"bookmarks"), S_OK);
    HWND holder = pane(L"PdfReaderOutlinePane");
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(IsWindowVisible(holder));
    RECT r;
    GetClientRect(holder, &r);
    EXPECT_EQ(r.right, kPaneWidth);
    HWND tree = FindWindowExW(holder, nullptr, WC_TREEVIEWW, nullptr);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(treeText(tree, TreeView_GetRoot(tree)), L"Introduction,Part Two \u7D9A+(Black square),The end");
    expectPagesStartAt(kPaneWidth + kGap);

    // A click on an entry, with the mouse, at the entry's text.
    const int page3 = pageTop(3), page4 = pageTop(4);
    ASSERT_GT(page3, 0);
    HTREEITEM square = findItem(tree, TreeView_GetRoot(tree), L"Black square");
    ASSERT_NE(square, nullptr);
    RECT item;
    ASSERT_TRUE(TreeView_GetItemRect(tree, square, &item, TRUE));
    clickAt(tree, POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2});
    EXPECT_TRUE(waitForTop(page3)) << scrollPos(w) << " vs " << page3;
    // Enter on the selected entry.
    HTREEITEM end = findItem(tree, TreeView_GetRoot(tree), L"The end");
    ASSERT_NE(end, nullptr);
    TreeView_SelectItem(tree, end);
    SetFocus(tree);
    keybd_event(VK_RETURN, 0, 0, 0);
    keybd_event(VK_RETURN, 0, KEYEVENTF_KEYUP, 0);
    EXPECT_TRUE(waitForTop(page4)) << scrollPos(w) << " vs " << page4;
    showForScreenshot();
    // Both were remembered: back returns to page 3.
    EXPECT_EQ(host.shim()->goBackwardStack(), S_OK);
    EXPECT_EQ(scrollPos(w), page3);

    ASSERT_EQ(mode(L"none"), S_OK);
    EXPECT_FALSE(IsWindowVisible(holder));
    expectPagesStartAt(kGap);
}

TEST_F(Panes, ThumbnailsShowThePagesSmallAndGoToTheOneClicked) {
    ASSERT_EQ(mode(L"THUMBS"), S_OK);
    HWND thumbs = pane(L"PdfReaderThumbnailPane");
    ASSERT_NE(thumbs, nullptr);
    EXPECT_TRUE(IsWindowVisible(thumbs));
    expectPagesStartAt(kPaneWidth + kGap);
    const int page2 = pageTop(2), page3 = pageTop(3);

    // Page 1 is current: its thumbnail is framed, at the top, and holds no large dark area.
    const RECT first = boxOf(thumbs, kCurrentColour);
    ASSERT_GT(first.bottom - first.top, 100);
    EXPECT_LT(first.top, kGap);
    EXPECT_LT(darkPixels(thumbs, first), 200);

    // Going to page 3 in the view frames its thumbnail (scrolled into sight): the square is dark.
    host.shim()->setCurrentPage(3);
    settle();
    const RECT third = boxOf(thumbs, kCurrentColour);
    ASSERT_GT(third.bottom - third.top, 100);
    EXPECT_GT(darkPixels(thumbs, third), 2000);
    showForScreenshot();

    // A click on page 2's thumbnail (a cell above the current one) goes there.
    clickAt(thumbs, POINT{(third.left + third.right) / 2, (third.top + third.bottom) / 2 - kThumbCell});
    EXPECT_TRUE(waitForTop(page2)) << scrollPos(w) << " vs " << page2;
    settle();
    const RECT second = boxOf(thumbs, kCurrentColour);
    EXPECT_EQ(second.top, third.top - kThumbCell);
    EXPECT_LT(darkPixels(thumbs, second), 200);
    EXPECT_NE(page2, page3);

    ASSERT_EQ(mode(L"none"), S_OK);
    EXPECT_FALSE(IsWindowVisible(thumbs));
    expectPagesStartAt(kGap);
    EXPECT_EQ(mode(L"sideways"), E_INVALIDARG);
}

TEST_F(Panes, DocumentWithoutOutlineShowsAnEmptyTree) {
    ASSERT_TRUE(host.load(fixture("hello.pdf")));
    ASSERT_EQ(mode(L"bookmarks"), S_OK);
    HWND tree = FindWindowExW(pane(L"PdfReaderOutlinePane"), nullptr, WC_TREEVIEWW, nullptr);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(TreeView_GetCount(tree), 0u);
    // Loading a document with one fills the pane that is shown.
    ASSERT_TRUE(host.load(fixture("outline.pdf")));
    settle();
    EXPECT_EQ(TreeView_GetCount(tree), 4u);
}
