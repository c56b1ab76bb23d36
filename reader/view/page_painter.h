// Draws one page's recorded drawing onto a DC: text in its embedded fonts' outlines (else in
// stand-in system fonts), paths, images, and the selection and highlight marks over them.
#pragma once
#include <windows.h>

#include <memory>
#include <vector>

#include "document/page_drawing.h"
#include "view/gdi.h"
#include "view/font_cache.h"
#include "view/image_cache.h"
#include "view/image_transform.h"
#include "view/smooth_paths.h"

namespace reader {

struct PagePlacement {
    float scale;         // device pixels per point
    float originX, originY;  // device position of the page's top-left corner
};

struct HighlightRect { float left, top, right, bottom; };  // page points

class PagePainter {
public:
    PagePainter(HDC dc, FontCache& fonts, ImageCache& images, const PagePlacement& at)
        : dc_(dc), fonts_(fonts), images_(images), at_(at) {}
    void paint(const PageDrawing& drawing);
    // Marks every glyph as selected (a light tint over its box; text stays readable).
    void tintGlyphs(const PageDrawing& drawing, COLORREF tint);
    void tintRect(const HighlightRect& r, COLORREF tint);

private:
    // Paints items [from, to) of the drawing's order, which balance their saves, groups and masks.
    void paintItems(const PageDrawing& d, std::size_t from, std::size_t to);
    // True when any paint or group of the drawing has a blend mode other than Normal.
    static bool blends(const PageDrawing& d);
    // The index of the EndGroup matching the BeginGroup at `begin` (past the end when damaged).
    static std::size_t groupEnd(const PageDrawing& d, std::size_t begin);
    // Draws the isolated group whose items run from `begin` to `end` (its BeginGroup and
    // EndGroup) apart, on white and on black, and lays the opacity and colour they tell over
    // the page, with the group's opacity, blend mode and `mask` (over maskRect); false when it
    // cannot and the page is as it was.
    bool exactIsolatedGroup(const PageDrawing& d, std::size_t begin, std::size_t end,
                            const std::vector<uint8_t>* mask, const RECT& maskRect);
    void glyph(const DrawnGlyph& g);
    void path(const pdf::PathPaint& p);
    void paintPath(const pdf::PathPaint& p, bool fill, bool stroke);  // opaque
    // The same anti-aliased (view/smooth_paths.h); false where that cannot be done and nothing
    // was drawn: paint the GDI path then.
    bool smoothPath(const pdf::PathPaint& p, bool fill, bool stroke);
    // True for screens and bitmaps: a printer's or a metafile's DC takes plain GDI paths (its
    // own resolution makes the edges, and blending there is not to be relied on).
    bool smoothable() const;
    // Fills pp's path, when it is one rectangle along the axes thinner than kSnapBelowPx one
    // way, as whole pixels; false (nothing drawn) for any other path.
    bool snappedRectFill(const pdf::PathPaint& pp);
    void clip(const pdf::PathPaint& p);
    // Narrows the clip to the pixels a stroke's outline covers (view/smooth_paths.h); false when
    // it cannot be made and nothing changed.
    bool strokeClip(const pdf::PathPaint& p);
    // A glyph drawn from an outline (its embedded program's, or an installed face's standing in)
    // placed by the glyph matrix `m` (as GlyphShape::m), in its render mode.
    void outlineGlyph(const DrawnGlyph& g, const GlyphOutline& outline, const float* m);
    // Fills the outline anti-aliased (FreeType's rasteriser, laid on with AlphaBlend); false
    // where that cannot be done (a DC that cannot blend, a huge glyph): fill the path then.
    bool smoothFill(const DrawnGlyph& g, const GlyphOutline& outline, const float* m);
    // Adds the outline, placed by the glyph matrix `m` (GlyphShape::m), to the DC's open path,
    // in device pixels times `fine` (see FineCoordinates in the source).
    void traceOutline(const GlyphOutline& outline, const float* m, int fine);
    // Narrows the clip to the outlines of `glyphs` (shown in render modes 4-7): their programs'
    // or substitute faces' where they have one, else the stand-in fonts'.
    void textClip(const std::vector<const DrawnGlyph*>& glyphs);
    void clipToNothing();  // a clip path that encloses nothing
    // The stand-in font and device origin a glyph is drawn with; false when it is not drawn
    // (a blank, or a size too small to read or too large to be text).
    bool placeGlyph(const DrawnGlyph& g, HFONT& font, POINT& origin, int& height);
    // As the DC's current path, every point moved by `shift` device pixels on both axes.
    void tracePath(const pdf::PathPaint& p, float shift = 0);
    // Adds points to the DC's open path, each placed by at(x, y) -> POINT.
    template <class MapFn>
    void addPoints(const std::vector<pdf::PathPoint>& points, MapFn at);
    void image(const pdf::ImagePaint& i);
    // Draws `bitmap` through the image matrix `m` by hand, at `opacity` and blended, into a copy
    // of `box` (device pixels) and blits it back; false when no layer can be made (too large,
    // unreadable DC).
    bool composite(const ScreenImage& bitmap, const float* m, const RECT& box, float opacity, pdf::BlendMode blend);
    // The same through a device matrix, over the device pixels of `box`.
    bool compositeAt(const ScreenImage& bitmap, const DeviceMatrix& dm, const RECT& box, float opacity,
                     pdf::BlendMode blend);
    // StretchDIBits of the whole bitmap to (x, y) with signed extents w, h (negative mirrors).
    void blitBitmap(const ScreenImage& bitmap, int x, int y, int w, int h);
    // `fade`, when given, is a coverage over device pixels that scales the shading's opacity.
    void shading(const pdf::ShadingPaint& s, const GlyphCoverage* fade);
    // Clips to every pixel the path `cp` touches and draws `s` faded by the path's coverage
    // there; false when that cannot be done and nothing changed.
    bool smoothClippedShading(const pdf::PathPaint& cp, const pdf::ShadingPaint& s);
    // Narrows the clip to the union of `runs` (device pixels within `within`'s box); an empty
    // list clips to nothing. False when the region cannot be made.
    bool selectRuns(const std::vector<RECT>& runs, const GlyphCoverage& within);
    GdiObject<HPEN> strokePen(const pdf::PathPaint& p);  // also sets the DC's miter limit
    POINT map(float x, float y) const;

    // The pixels at the start of the innermost isolated group being drawn, or of the page when
    // it blends (null pixels: none).
    PixelArea isolated_ = {};
    // The pixels at the start of the knockout group whose own paints are being drawn (null: none).
    PixelArea knockout_ = {};
    std::unique_ptr<SmoothPaths> smooth_;  // made on the first path
    std::size_t layers_ = 0;  // group layers holding pixels now (at most kMaxGroupLayers)

    HDC dc_;
    FontCache& fonts_;
    ImageCache& images_;
    PagePlacement at_;
};

}  // namespace reader
