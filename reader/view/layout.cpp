#include "view/layout.h"

#include <algorithm>
#include <cmath>

#include "util/wide.h"

namespace reader {
namespace {

// The largest extent laid out, in pixels: far beyond any screen, and rounded safely to int.
constexpr float kMaxLayoutPixels = 1e7f;
// Fitting never works with less room than this, so a tiny window still gives a usable scale.
constexpr int kMinFitPixels = 16;

int px(float v) { return int(std::lround(std::min(v, kMaxLayoutPixels))); }

}  // namespace

bool parseLayoutMode(const std::wstring& name, LayoutMode& mode) {
    if (equalsNoCase(name, L"SinglePage")) mode = LayoutMode::SinglePage;
    else if (equalsNoCase(name, L"OneColumn") || equalsNoCase(name, L"DontCare")) mode = LayoutMode::OneColumn;
    else if (equalsNoCase(name, L"TwoColumnLeft")) mode = LayoutMode::TwoColumnLeft;
    else if (equalsNoCase(name, L"TwoColumnRight")) mode = LayoutMode::TwoColumnRight;
    else return false;
    return true;
}

bool parseFitMode(const std::wstring& name, FitMode& mode) {
    if (equalsNoCase(name, L"Fit") || equalsNoCase(name, L"FitB")) mode = FitMode::Page;
    else if (equalsNoCase(name, L"FitH") || equalsNoCase(name, L"FitBH")) mode = FitMode::Width;
    else if (equalsNoCase(name, L"FitV") || equalsNoCase(name, L"FitBV")) mode = FitMode::Height;
    else return false;
    return true;
}

Layout layOut(const std::vector<PageSize>& sizes, float scale, LayoutMode mode, int current, int viewWidth) {
    Layout out;
    out.pages.resize(sizes.size());
    const int n = int(sizes.size());
    if (n == 0) return out;
    current = std::clamp(current, 0, n - 1);
    const bool two = mode == LayoutMode::TwoColumnLeft || mode == LayoutMode::TwoColumnRight;
    // In TwoColumnRight the first page stands alone in the right column.
    const int shift = mode == LayoutMode::TwoColumnRight ? 1 : 0;
    auto rowOf = [&](int i) { return two ? (i + shift) / 2 : i; };
    auto colOf = [&](int i) { return two ? (i + shift) % 2 : 0; };

    float colWidth[2] = {0, 0};
    for (int i = 0; i < n; ++i) colWidth[colOf(i)] = std::max(colWidth[colOf(i)], sizes[i].width * scale);
    const int contentWidth = px(colWidth[0] + (two ? kPageGap + colWidth[1] : 0));
    out.width = contentWidth + kPageGap + kPageGap;  // a gap on either side
    const int left = std::max(kPageGap, (viewWidth - contentWidth) / 2);

    const bool single = mode == LayoutMode::SinglePage;
    int y = kPageGap;
    int row = -1, rowHeight = 0;
    for (int i = 0; i < n; ++i) {
        if (single && i != current) continue;  // SinglePage shows one page at a time
        if (rowOf(i) != row) {
            y += rowHeight ? rowHeight + kPageGap : 0;
            row = rowOf(i);
            rowHeight = 0;
        }
        PageRect& r = out.pages[i];
        const int w = px(sizes[i].width * scale), h = px(sizes[i].height * scale);
        const int colLeft = left + (colOf(i) == 1 ? px(colWidth[0]) + kPageGap : 0);
        r.left = colLeft + (px(colWidth[colOf(i)]) - w) / 2;
        r.top = y;
        r.right = r.left + w;
        r.bottom = y + h;
        r.shown = true;
        rowHeight = std::max(rowHeight, h);
    }
    out.height = y + rowHeight + kPageGap;
    return out;
}

float fitScale(const PageSize& page, FitMode mode, int viewWidth, int viewHeight, LayoutMode layout) {
    const bool two = layout == LayoutMode::TwoColumnLeft || layout == LayoutMode::TwoColumnRight;
    const float w = std::max(1.0f, page.width * (two ? 2 : 1)) + 0.0f;
    const float h = std::max(1.0f, page.height);
    // Gaps left, right and, with two columns, between them; above and below.
    const int gapsAcross = (two ? 3 : 2) * kPageGap, gapsDown = 2 * kPageGap;
    const float availW = float(std::max(kMinFitPixels, viewWidth - gapsAcross));
    const float availH = float(std::max(kMinFitPixels, viewHeight - gapsDown));
    switch (mode) {
    case FitMode::Width: return availW / w;
    case FitMode::Height: return availH / h;
    case FitMode::Page: return std::min(availW / w, availH / h);
    case FitMode::None: break;
    }
    return kPixelsPerPoint;
}

namespace {
// Drag-scrolling: pixels per tick just past the edge, pixels of distance that add one pixel per
// tick, and the most per tick (about a third of a small view, so that text still passes by
// slowly enough to be read and let go at).
constexpr int kDragScrollBaseStep = 4;
constexpr int kDragScrollDistancePerPixel = 2;
constexpr int kDragScrollMaxStep = 150;
}  // namespace

int dragScrollStep(int outside) {
    if (outside <= 0) return 0;
    return std::min(kDragScrollMaxStep, kDragScrollBaseStep + outside / kDragScrollDistancePerPixel);
}

int pageAt(const Layout& layout, int y) {
    int best = -1;
    for (int i = 0; i < int(layout.pages.size()); ++i) {
        const PageRect& r = layout.pages[i];
        if (!r.shown) continue;
        if (best < 0) best = i;
        if (r.bottom + kPageGap / 2 > y) return i;  // the gap below a page counts half to it
        best = i;
    }
    return std::max(best, 0);
}

}  // namespace reader
