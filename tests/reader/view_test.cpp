// What the view draws, read back from the window's pixels: page, text, fills, the selection
// tint. Set READER_SHOW_MS to keep each window open for a screenshot.
#include <gtest/gtest.h>

#include <cstdlib>

#include "colour_check.h"
#include "host/hosted_control.h"

using namespace readertest;

namespace {

// Geometry of the view (see view/layout.h, view_window.cpp): toolbar strip and page gap.
constexpr int kToolbar = 22;
constexpr int kGap = 8;

struct Probe {
    HWND w;
    float scale;
    int left;
    // Device point of a point on page 1 given in PDF user space (y up, page height 792).
    POINT at(float x, float yUp) const {
        return POINT{left + int(x * scale), kToolbar + kGap + int((792 - yUp) * scale)};
    }
};

Probe probe(HWND w) {
    RECT c;
    GetClientRect(w, &c);
    // Fit to width: the page spans the client width less a gap at each side.
    return Probe{w, float(c.right - 2 * kGap) / 612.0f, kGap};
}

COLORREF pixel(HWND w, POINT p) {
    HDC dc = GetDC(w);
    COLORREF c = GetPixel(dc, p.x, p.y);
    ReleaseDC(w, dc);
    return c;
}

// Pixels clearly darker than the white paper. Text at the fitted zoom is about 6 px high and
// antialiased: an unhinted face (the metric-compatible stand-ins for Arial under Wine) draws it in
// greys that never reach half black, so ink is counted well above that.
int darkPixels(HWND w, RECT r) {
    HDC dc = GetDC(w);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            COLORREF c = GetPixel(dc, x, y);
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 200) ++n;
        }
    ReleaseDC(w, dc);
    return n;
}

int bluishPixels(HWND w, RECT r) {
    HDC dc = GetDC(w);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            COLORREF c = GetPixel(dc, x, y);
            if (GetBValue(c) > GetRValue(c) + 40) ++n;
        }
    ReleaseDC(w, dc);
    return n;
}

void expectColour(HWND w, POINT at, COLORREF want, int margin = 2) { expectColourNear(pixel(w, at), want, margin); }

void showForScreenshot(HostedControl& host) {
    if (const char* ms = std::getenv("READER_SHOW_MS")) pumpFor(DWORD(std::atoi(ms)), &host.site());
}

void settle(HostedControl& host) {
    InvalidateRect(host.window(), nullptr, FALSE);
    UpdateWindow(host.window());
    pumpFor(100, &host.site());
}

}  // namespace

TEST(View, DrawsFillsStrokesAndText) {
    HostedControl host;
    ASSERT_TRUE(host.load(fixture("drawing.pdf")));
    settle(host);
    const Probe p = probe(host.window());
    // Inside the blue rectangle (72,500)-(272,580).
    const COLORREF blue = pixel(host.window(), p.at(172, 540));
    EXPECT_NEAR(GetRValue(blue), 51, 12);
    EXPECT_NEAR(GetGValue(blue), 102, 12);
    EXPECT_NEAR(GetBValue(blue), 204, 12);
    // Paper away from any drawing is white.
    EXPECT_EQ(pixel(host.window(), p.at(560, 200)), RGB(255, 255, 255));
    // The text line at the top of the page leaves ink.
    const POINT a = p.at(72, 735), b = p.at(260, 715);
    EXPECT_GT(darkPixels(host.window(), RECT{a.x, a.y, b.x, b.y}), 10);
    // The image (96 x 96 at 72,360): four columns, red, green, blue, yellow, in that order and
    // the same again when the page is painted from the kept bitmap.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(pixel(host.window(), p.at(84, 444)), RGB(255, 0, 0));
        EXPECT_EQ(pixel(host.window(), p.at(108, 380)), RGB(0, 255, 0));
        EXPECT_EQ(pixel(host.window(), p.at(132, 444)), RGB(0, 0, 255));
        EXPECT_EQ(pixel(host.window(), p.at(156, 380)), RGB(255, 255, 0));
        settle(host);
    }
    showForScreenshot(host);
}

// jpeg.pdf: one JPEG object (left half red, right half green over blue) drawn upright at
// (72,500) and turned a quarter at (300,500), each 160 pt square.
TEST(View, DrawsJpegImagesUprightAndTurned) {
    HostedControl host;
    ASSERT_TRUE(host.load(fixture("jpeg.pdf")));
    settle(host);
    const Probe p = probe(host.window());
    struct Spot { float x, y; COLORREF colour; const char* what; };
    const Spot spots[] = {
        {112, 580, RGB(255, 0, 0), "upright, left half"},
        {192, 620, RGB(0, 255, 0), "upright, top right"},
        {192, 540, RGB(0, 0, 255), "upright, bottom right"},
        {380, 620, RGB(255, 0, 0), "turned, left half now on top"},
        {340, 540, RGB(0, 0, 255), "turned, bottom right now bottom left"},
        {420, 540, RGB(0, 255, 0), "turned, top right now bottom right"},
    };
    // JPEG is lossy: each channel within a margin of the colour drawn.
    constexpr int kMargin = 48;
    for (int pass = 0; pass < 2; ++pass) {
        for (const Spot& s : spots) {
            SCOPED_TRACE(testing::Message() << s.what << ", pass " << pass);
            expectColour(host.window(), p.at(s.x, s.y), s.colour, kMargin);
        }
        settle(host);
    }
    showForScreenshot(host);
}

TEST(View, DrawsChineseGlyphs) {
    HostedControl host;
    ASSERT_TRUE(host.load(fixture("chinese.pdf")));
    settle(host);
    const Probe p = probe(host.window());
    const POINT a = p.at(72, 716), b = p.at(72 + 6 * 16, 696);
    EXPECT_GT(darkPixels(host.window(), RECT{a.x, a.y, b.x, b.y}), 10);
    showForScreenshot(host);
}

TEST(View, SelectAllTintsTheText) {
    HostedControl host;
    ASSERT_TRUE(host.load(fixture("hello.pdf")));
    settle(host);
    const Probe p = probe(host.window());
    // The first line's area: no bluish pixel before Ctrl+A, many after.
    const POINT a = p.at(70, 735), b = p.at(200, 715);
    const RECT line = {a.x, a.y, b.x, b.y};
    EXPECT_EQ(bluishPixels(host.window(), line), 0);
    SetFocus(host.window());
    pressCtrl('A');
    pumpFor(300, &host.site());
    settle(host);
    EXPECT_GT(bluishPixels(host.window(), line), 20);
    showForScreenshot(host);
}

// mask.pdf: a 2x2 stencil mask painting top-left and bottom-right, drawn red over a blue
// square at (72,500) and green over white paper at (300,500), each 160 pt square.
TEST(View, StencilMasksPaintOnlyTheirPixels) {
    HostedControl host;
    ASSERT_TRUE(host.load(fixture("mask.pdf")));
    settle(host);
    const Probe p = probe(host.window());
    struct Spot { float x, y; COLORREF colour; };
    const Spot spots[] = {
        {112, 620, RGB(255, 0, 0)}, {192, 620, RGB(0, 0, 255)}, {112, 540, RGB(0, 0, 255)}, {192, 540, RGB(255, 0, 0)},
        {340, 620, RGB(0, 255, 0)}, {420, 620, RGB(255, 255, 255)}, {420, 540, RGB(0, 255, 0)},
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (const Spot& s : spots) {
            SCOPED_TRACE(testing::Message() << "at " << s.x << "," << s.y << ", pass " << pass);
            EXPECT_EQ(pixel(host.window(), p.at(s.x, s.y)), s.colour);
        }
        settle(host);
    }
    showForScreenshot(host);
}

// clip.pdf: a page-size red fill clipped to (72,500)-(272,660); the four-column image at
// (300,500) 200x160 clipped to its left half (red, green); a green even-odd ring at (72,300)
// 160 pt square with an 80 pt hole.
TEST(View, ClipsFillsAndImages) {
    HostedControl host;
    ASSERT_TRUE(host.load(fixture("clip.pdf")));
    settle(host);
    const Probe p = probe(host.window());
    struct Spot { float x, y; COLORREF colour; const char* what; };
    const Spot spots[] = {
        {172, 580, RGB(255, 0, 0), "inside the clip"},
        {172, 480, RGB(255, 255, 255), "below the clip"},
        {560, 200, RGB(255, 255, 255), "far from the clip"},
        {325, 580, RGB(255, 0, 0), "image, first column"},
        {375, 580, RGB(0, 255, 0), "image, second column"},
        {425, 580, RGB(255, 255, 255), "image, third column, clipped away"},
        {475, 580, RGB(255, 255, 255), "image, fourth column, clipped away"},
        {82, 380, RGB(0, 153, 0), "ring"},
        {152, 380, RGB(255, 255, 255), "hole of the ring"},
        {300, 380, RGB(255, 255, 255), "beside the ring"},
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (const Spot& s : spots) {
            SCOPED_TRACE(testing::Message() << s.what << ", pass " << pass);
            expectColour(host.window(), p.at(s.x, s.y), s.colour);
        }
        settle(host);
    }
    // The page's text is not covered by the page-size fill.
    const POINT a = p.at(72, 735), b = p.at(260, 715);
    EXPECT_GT(darkPixels(host.window(), RECT{a.x, a.y, b.x, b.y}), 10);
    showForScreenshot(host);
}

// dash.pdf: a black line 4 pt wide at y=400 from x=72 to 540, dashed [20 20]; a solid one at y=300.
TEST(View, DashedStrokesHaveGaps) {
    HostedControl host;
    ASSERT_TRUE(host.load(fixture("dash.pdf")));
    settle(host);
    const Probe p = probe(host.window());
    // Dark runs along each line's middle, inside its ends.
    const auto runs = [&](float yUp, int& dark, int& light) {
        const POINT from = p.at(80, yUp), to = p.at(532, yUp);
        HDC dc = GetDC(host.window());
        int count = 0;
        bool wasDark = false;
        dark = light = 0;
        for (int x = from.x; x < to.x; ++x) {
            const COLORREF c = GetPixel(dc, x, from.y);
            const bool isDark = GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128;
            (isDark ? dark : light)++;
            if (isDark && !wasDark) ++count;
            wasDark = isDark;
        }
        ReleaseDC(host.window(), dc);
        return count;
    };
    int dark = 0, light = 0;
    // 452 pt of line at a 40 pt period: eleven or twelve dashes, about half of it ink.
    const int dashes = runs(400, dark, light);
    EXPECT_GE(dashes, 10);
    EXPECT_LE(dashes, 13);
    EXPECT_GT(dark, (dark + light) / 3);
    EXPECT_GT(light, (dark + light) / 3);
    EXPECT_EQ(runs(300, dark, light), 1);
    EXPECT_EQ(light, 0);
    showForScreenshot(host);
}

// layers.pdf: layer Off holds a blue fill at (300,500)-(500,660) and the second text line;
// layer On a green fill at (72,500)-(272,660); an image whose /OC is Off at (72,300) 160 pt.
TEST(View, LayersThatAreOffAreNotDrawnButTheirTextIsCopied) {
    HostedControl host;
    ASSERT_TRUE(host.load(fixture("layers.pdf")));
    settle(host);
    const Probe p = probe(host.window());
    expectColour(host.window(), p.at(172, 580), RGB(0, 153, 0));
    EXPECT_EQ(pixel(host.window(), p.at(400, 580)), RGB(255, 255, 255));
    EXPECT_EQ(pixel(host.window(), p.at(152, 380)), RGB(255, 255, 255));
    // The first line is drawn, the hidden one below it is not.
    const POINT a = p.at(72, 735), b = p.at(260, 715);
    EXPECT_GT(darkPixels(host.window(), RECT{a.x, a.y, b.x, b.y}), 10);
    const POINT c = p.at(72, 714), d = p.at(300, 697);
    EXPECT_EQ(darkPixels(host.window(), RECT{c.x, c.y, d.x, d.y}), 0);
    setClipboardSentinel(L"sentinel");
    SendMessageW(host.window(), WM_COPY, 0, 0);
    EXPECT_EQ(contentLines(clipboardUnicode()), expectedLines("layers.txt"));
    showForScreenshot(host);
}
