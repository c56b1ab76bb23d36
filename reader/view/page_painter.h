// Draws one page's recorded drawing onto a DC: text in stand-in system fonts, paths, images,
// and the selection and highlight marks over them.
#pragma once
#include <windows.h>

#include "document/page_drawing.h"
#include "view/gdi.h"
#include "view/font_cache.h"
#include "view/image_cache.h"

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
    void glyph(const DrawnGlyph& g);
    void path(const pdf::PathPaint& p);
    void clip(const pdf::PathPaint& p);
    void tracePath(const pdf::PathPaint& p);  // as the DC's current path
    void image(const pdf::ImagePaint& i);
    void shading(const pdf::ShadingPaint& s);
    GdiObject<HPEN> strokePen(const pdf::PathPaint& p);  // also sets the DC's miter limit
    POINT map(float x, float y) const;

    HDC dc_;
    FontCache& fonts_;
    ImageCache& images_;
    PagePlacement at_;
};

}  // namespace reader
