// Where each page lies in the scrolled view: pure arithmetic over page sizes, zoom and the
// layout mode, so that it can be reasoned about without a window.
#pragma once
#include <string>
#include <vector>

namespace reader {

enum class LayoutMode { OneColumn, SinglePage, TwoColumnLeft, TwoColumnRight };
enum class FitMode { None, Page, Width, Height };

// Parses the names hosts pass ("SinglePage", "OneColumn", "TwoColumnLeft", "TwoColumnRight",
// "DontCare"); false for an unknown name.
bool parseLayoutMode(const std::wstring& name, LayoutMode& mode);
// "Fit", "FitH", "FitV", "FitB", "FitBH", "FitBV" (the bounding-box forms are treated as the page).
bool parseFitMode(const std::wstring& name, FitMode& mode);

struct PageSize { float width, height; };  // points

struct PageRect { int left = 0, top = 0, right = 0, bottom = 0; bool shown = false; };

struct Layout {
    std::vector<PageRect> pages;  // in view pixels, before scrolling
    int width = 0, height = 0;    // extent of everything laid out
};

// Gap between pages and around them, in pixels.
constexpr int kPageGap = 8;
// Screen pixels per point at 100 %.
constexpr float kPixelsPerPoint = 96.0f / 72.0f;
// Page coordinates a host or a destination may give, in points either way: beyond any real page
// (about 35 m), and small enough that the pixel arithmetic stays in int range whatever the zoom.
constexpr float kMaxPagePoint = 1e5f;

// `scale` is pixels per point. In SinglePage mode only `current` (and in two-column modes its
// partner) is shown; the others keep empty rectangles.
Layout layOut(const std::vector<PageSize>& sizes, float scale, LayoutMode mode, int current, int viewWidth);

// The scale that makes page `reference` fit the view in the given mode.
float fitScale(const PageSize& reference, FitMode mode, int viewWidth, int viewHeight, LayoutMode layout);

// The page whose area covers the given vertical position (the first one at or below it).
int pageAt(const Layout& layout, int y);

// Pixels a selecting drag scrolls the view by on each tick of its timer while the pointer is
// `outside` pixels past the view's edge along one axis: a little when the pointer is just past
// it, more the farther away it goes, up to a bound; 0 when it is not past the edge (outside <= 0).
int dragScrollStep(int outside);

}  // namespace reader
