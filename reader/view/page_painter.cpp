#include "view/page_painter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "view/gdi.h"
#include "view/screen_image.h"

namespace reader {
namespace {

// Text smaller than this many pixels is not legible; it is skipped rather than drawn as dots.
constexpr int kMinTextPx = 2;
// Larger than this is a damaged size, not text.
constexpr int kMaxTextPx = 4000;
// Raster operation "pattern AND destination": tints white paper, leaves dark ink dark.
constexpr DWORD kRopPatAnd = 0x00A000C9;
constexpr double kPi = 3.14159265358979323846;
// Entries a PS_USERSTYLE pen takes; longer dash patterns are cut (to an even count).
constexpr std::size_t kMaxStyleEntries = 16;
// Longest dash or gap in pixels: beyond this a pattern is a solid line on any screen or paper.
constexpr long kMaxDashPx = 1L << 20;
// Clip states kept by SaveDC at once; the engine keeps far fewer, this guards the DC.
constexpr std::size_t kMaxSavedClips = 2048;
// Pixels of one shading's bitmap (16 MB of BGRA): a larger area is rasterised coarser and
// stretched, which a smooth shading hides.
constexpr double kMaxShadingPixels = 4u << 20;

float clampCoord(float v) { return std::isfinite(v) ? std::clamp(v, -1e6f, 1e6f) : 0.0f; }

// The pen's dash lengths in device pixels (each at least one), or none for a solid line.
std::vector<DWORD> dashStyle(const pdf::PathPaint& pp, float scale) {
    std::vector<DWORD> out;
    if (pp.dash.empty()) return out;
    // An odd pattern is one on/off cycle when said twice.
    const std::size_t n = pp.dash.size() % 2 ? pp.dash.size() * 2 : pp.dash.size();
    for (std::size_t i = 0; i < n && out.size() < kMaxStyleEntries; ++i) {
        const float px = pp.dash[i % pp.dash.size()] * scale;
        out.push_back(DWORD(std::isfinite(px) ? std::clamp(std::lround(px), 1L, kMaxDashPx) : 1L));
    }
    if (out.size() % 2) out.pop_back();
    return out;
}

DWORD penEnds(const pdf::PathPaint& pp) {
    const DWORD cap = pp.cap == pdf::PathPaint::RoundCap    ? PS_ENDCAP_ROUND
                      : pp.cap == pdf::PathPaint::SquareCap ? PS_ENDCAP_SQUARE
                                                             : PS_ENDCAP_FLAT;
    const DWORD join = pp.join == pdf::PathPaint::RoundJoin   ? PS_JOIN_ROUND
                       : pp.join == pdf::PathPaint::BevelJoin ? PS_JOIN_BEVEL
                                                               : PS_JOIN_MITER;
    return cap | join;
}

}  // namespace

POINT PagePainter::map(float x, float y) const {
    return POINT{LONG(std::lround(clampCoord(at_.originX + x * at_.scale))),
                 LONG(std::lround(clampCoord(at_.originY + y * at_.scale)))};
}

void PagePainter::paint(const PageDrawing& d) {
    SetBkMode(dc_, TRANSPARENT);
    SetTextAlign(dc_, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
    SavedDc page(dc_);         // clips and the miter limit end with the page
    std::vector<int> saved;    // SaveDC levels of the page's clip states, innermost last
    std::size_t unsaved = 0;   // saves past kMaxSavedClips, matched by the next restores
    for (const PageDrawing::Item& item : d.order) {
        switch (item.kind) {
        case PageDrawing::Glyph: glyph(d.glyphs[item.index]); break;
        case PageDrawing::Path: path(d.paths[item.index]); break;
        case PageDrawing::Image: image(d.images[item.index]); break;
        case PageDrawing::Shading: shading(d.shadings[item.index]); break;
        case PageDrawing::Clip: clip(d.paths[item.index]); break;
        case PageDrawing::Save:
            if (saved.size() < kMaxSavedClips) saved.push_back(SaveDC(dc_));
            else ++unsaved;
            break;
        case PageDrawing::Restore:
            if (unsaved > 0) {
                --unsaved;
            } else if (!saved.empty()) {
                RestoreDC(dc_, saved.back());
                saved.pop_back();
            }
            break;
        }
    }
}

void PagePainter::tracePath(const pdf::PathPaint& pp) {
    BeginPath(dc_);
    for (const pdf::PathPoint& pt : pp.points) {
        switch (pt.kind) {
        case pdf::PathPoint::Move: { POINT p = map(pt.x, pt.y); MoveToEx(dc_, p.x, p.y, nullptr); break; }
        case pdf::PathPoint::Line: { POINT p = map(pt.x, pt.y); LineTo(dc_, p.x, p.y); break; }
        case pdf::PathPoint::Curve: {
            POINT c[3] = {map(pt.c1x, pt.c1y), map(pt.c2x, pt.c2y), map(pt.x, pt.y)};
            PolyBezierTo(dc_, c, 3);
            break;
        }
        case pdf::PathPoint::Close: CloseFigure(dc_); break;
        }
    }
    EndPath(dc_);
    SetPolyFillMode(dc_, pp.evenOdd ? ALTERNATE : WINDING);
}

void PagePainter::clip(const pdf::PathPaint& cp) {
    if (!cp.points.empty()) {
        tracePath(cp);
        if (cp.stroke) {  // the outline the stroke would paint
            GdiObject<HPEN> pen = strokePen(cp);
            Selected sp(dc_, pen.get());
            WidenPath(dc_);
            SetPolyFillMode(dc_, WINDING);
        }
        if (SelectClipPath(dc_, RGN_AND)) return;
    }
    // A path that encloses nothing: later paints in this state are not seen at all.
    GdiObject<HRGN> none(CreateRectRgn(0, 0, 0, 0));
    ExtSelectClipRgn(dc_, none.get(), RGN_AND);
}

void PagePainter::glyph(const DrawnGlyph& dg) {
    const pdf::Glyph& g = dg.glyph;
    if (g.renderMode == 3 || g.renderMode == 7 || dg.text.empty()) return;  // invisible or clip-only
    if (dg.text.size() == 1 && (dg.text[0] == L' ' || dg.text[0] < 0x20)) return;
    const float sizePx = g.size * at_.scale;
    if (!std::isfinite(sizePx)) return;
    const int height = int(std::lround(sizePx));
    if (height < kMinTextPx || height > kMaxTextPx) return;
    int escapement = int(std::lround(std::atan2(-g.dirY, g.dirX) * 1800.0 / kPi));
    if (escapement < 0) escapement += 3600;
    const FontFamily family = chooseFamily(dg.font, dg.text);
    HFONT font = fonts_.get(family, isBold(dg.font), isItalic(dg.font), height, escapement);
    Selected sel(dc_, font);
    SetTextColor(dc_, toColorRef(g.color));
    const POINT p = map(g.x, g.y);
    TextOutW(dc_, p.x, p.y, dg.text.c_str(), int(dg.text.size()));
}

void PagePainter::path(const pdf::PathPaint& pp) {
    if (!pp.fill && !pp.stroke) return;
    if (pp.points.empty()) return;
    tracePath(pp);
    GdiObject<HBRUSH> brush(CreateSolidBrush(toColorRef(pp.fillColor)));
    GdiObject<HPEN> pen;
    if (pp.stroke) pen = strokePen(pp);
    Selected sb(dc_, pp.fill ? HGDIOBJ(brush.get()) : GetStockObject(NULL_BRUSH));
    Selected sp(dc_, pp.stroke ? HGDIOBJ(pen.get()) : GetStockObject(NULL_PEN));
    if (pp.fill && pp.stroke) StrokeAndFillPath(dc_);
    else if (pp.fill) FillPath(dc_);
    else StrokePath(dc_);
}

GdiObject<HPEN> PagePainter::strokePen(const pdf::PathPaint& pp) {
    LOGBRUSH lb = {BS_SOLID, toColorRef(pp.strokeColor), 0};
    const DWORD width = DWORD(std::clamp(pp.lineWidth * at_.scale, 1.0f, 1000.0f));
    GdiObject<HPEN> pen;
    // The phase is not honoured: a user-style pen always starts its pattern with a dash.
    const std::vector<DWORD> dashes = dashStyle(pp, at_.scale);
    if (!dashes.empty()) {
        pen.reset(ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE | penEnds(pp), width, &lb, DWORD(dashes.size()),
                               dashes.data()));
    }
    if (!pen) pen.reset(ExtCreatePen(PS_GEOMETRIC | PS_SOLID | penEnds(pp), width, &lb, 0, nullptr));
    if (pp.join == pdf::PathPaint::MiterJoin) SetMiterLimit(dc_, std::max(1.0f, pp.miterLimit), nullptr);
    return pen;
}

void PagePainter::shading(const pdf::ShadingPaint& sp) {
    // The part of the device the shading may touch: the clip's box, narrowed to the paint's own.
    RECT area;
    const int kind = GetClipBox(dc_, &area);
    if (kind == ERROR || kind == NULLREGION) return;
    if (sp.bounded) {
        const POINT a = map(sp.box[0], sp.box[1]), b = map(sp.box[2], sp.box[3]);
        area.left = std::max(area.left, std::min(a.x, b.x) - 1);
        area.top = std::max(area.top, std::min(a.y, b.y) - 1);
        area.right = std::min(area.right, std::max(a.x, b.x) + 1);
        area.bottom = std::min(area.bottom, std::max(a.y, b.y) + 1);
    }
    const int w = area.right - area.left, h = area.bottom - area.top;
    if (w <= 0 || h <= 0) return;
    const double step = std::max(1.0, std::sqrt(double(w) * double(h) / kMaxShadingPixels));
    const int bw = std::max(1, int(std::ceil(w / step))), bh = std::max(1, int(std::ceil(h / step)));
    std::vector<uint8_t> rgba(std::size_t(bw) * std::size_t(bh) * 4);
    const float s = float(at_.scale / step);
    const float toPixel[6] = {s, 0, 0, s, float((at_.originX - area.left) / step), float((at_.originY - area.top) / step)};
    sp.rasterise(toPixel, 0, 0, bw, bh, rgba.data());

    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = bw;
    bi.bmiHeader.biHeight = -bh;  // top row first
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    uint8_t* bits = nullptr;
    GdiObject<HBITMAP> bitmap(CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0));
    if (!bitmap || !bits) return;
    // AlphaBlend takes premultiplied BGRA; the engine gives straight RGBA.
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        bits[i] = uint8_t(rgba[i + 2] * a / 255);
        bits[i + 1] = uint8_t(rgba[i + 1] * a / 255);
        bits[i + 2] = uint8_t(rgba[i] * a / 255);
        bits[i + 3] = uint8_t(a);
    }
    GdiFlush();
    OwnedDc source(CreateCompatibleDC(dc_));
    if (!source.get()) return;
    Selected selected(source.get(), bitmap.get());
    const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc_, area.left, area.top, w, h, source.get(), 0, 0, bw, bh, blend);
}

void PagePainter::image(const pdf::ImagePaint& im) {
    const float* m = im.m;
    // Corners of the unit square in device space; the box is used when the image cannot be drawn.
    const POINT c[4] = {map(m[4], m[5]), map(m[0] + m[4], m[1] + m[5]), map(m[0] + m[2] + m[4], m[1] + m[3] + m[5]),
                        map(m[2] + m[4], m[3] + m[5])};
    RECT box = {c[0].x, c[0].y, c[0].x, c[0].y};
    for (const POINT& p : c) {
        box.left = std::min(box.left, p.x); box.right = std::max(box.right, p.x);
        box.top = std::min(box.top, p.y); box.bottom = std::max(box.bottom, p.y);
    }
    if (box.right - box.left < 1 || box.bottom - box.top < 1) return;

    // A quarter turn is drawn from a transposed bitmap: rotating world transforms are not
    // honoured by every GDI implementation for bitmaps, mirroring by negative extents is.
    const bool quarterTurn = std::fabs(m[0]) < 1e-4f && std::fabs(m[3]) < 1e-4f;
    // Decoded once per image object and kept: repaints and scrolling reuse the bitmap.
    if (std::shared_ptr<const ScreenImage> bitmap = screenImage(im, images_, quarterTurn)) {
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = bitmap->width;
        bi.bmiHeader.biHeight = -bitmap->height;  // top row first
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 24;
        bi.bmiHeader.biCompression = BI_RGB;
        SetStretchBltMode(dc_, COLORONCOLOR);
        // Opaque images are copied; a stencil mask is ANDed, then its colour ORed, so that the
        // page shows through where it does not paint.
        const bool masked = !bitmap->andMask.empty();
        const auto blit = [&](int x, int y, int w, int h) {
            if (masked) {
                StretchDIBits(dc_, x, y, w, h, 0, 0, bitmap->width, bitmap->height, bitmap->andMask.data(), &bi,
                              DIB_RGB_COLORS, SRCAND);
            }
            StretchDIBits(dc_, x, y, w, h, 0, 0, bitmap->width, bitmap->height, bitmap->bgr.data(), &bi,
                          DIB_RGB_COLORS, masked ? SRCPAINT : SRCCOPY);
        };
        const bool axisAligned = std::fabs(m[1]) < 1e-4f && std::fabs(m[2]) < 1e-4f;
        if (quarterTurn) {
            // Transposed columns run with v (display x along m[2]), rows with u (display y along m[1]).
            const POINT origin = map(m[4], m[5]);
            const POINT end = map(m[2] + m[4], m[1] + m[5]);
            blit(origin.x, origin.y, end.x - origin.x, end.y - origin.y);
        } else if (axisAligned) {
            // Top of the image is v = 1; negative extents mirror when the matrix flips.
            const POINT top = map(m[4], m[3] + m[5]);
            const POINT bottomRight = map(m[0] + m[4], m[5]);
            blit(top.x, top.y, bottomRight.x - top.x, bottomRight.y - top.y);
        } else {
            SavedDc saved(dc_);
            SetGraphicsMode(dc_, GM_ADVANCED);
            const float s = at_.scale;
            XFORM xf = {m[0] / bitmap->width * s, m[1] / bitmap->width * s, -m[2] / bitmap->height * s,
                        -m[3] / bitmap->height * s, (m[2] + m[4]) * s + at_.originX, (m[3] + m[5]) * s + at_.originY};
            SetWorldTransform(dc_, &xf);
            blit(0, 0, bitmap->width, bitmap->height);
        }
        return;
    }
    // Placeholder: a grey box with a cross, so that the page shows where an image is.
    GdiObject<HBRUSH> grey(CreateSolidBrush(RGB(0xE0, 0xE0, 0xE0)));
    FillRect(dc_, &box, grey.get());
    GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, RGB(0xA0, 0xA0, 0xA0)));
    Selected sp(dc_, pen.get());
    MoveToEx(dc_, box.left, box.top, nullptr);
    LineTo(dc_, box.right, box.bottom);
    MoveToEx(dc_, box.right, box.top, nullptr);
    LineTo(dc_, box.left, box.bottom);
}

void PagePainter::tintGlyphs(const PageDrawing& d, COLORREF tint) {
    GdiObject<HBRUSH> brush(CreateSolidBrush(tint));
    Selected sb(dc_, brush.get());
    Selected sp(dc_, GetStockObject(NULL_PEN));
    const int oldRop = SetROP2(dc_, R2_MASKPEN);
    for (const DrawnGlyph& dg : d.glyphs) {
        const pdf::Glyph& g = dg.glyph;
        if (dg.text.empty() || !(g.size > 0) || !std::isfinite(g.adv)) continue;
        const float up = g.ascent * g.size, down = g.descent * g.size;
        // Perpendicular to the baseline, pointing up the page.
        const float nx = g.dirY, ny = -g.dirX;
        const float adv = std::max(g.adv, g.size * 0.25f);
        if (std::fabs(g.dirY) < 1e-4f && g.dirX > 0) {
            const POINT a = map(g.x, g.y - up), b = map(g.x + adv, g.y - down);
            PatBlt(dc_, a.x, a.y, std::max(1L, b.x - a.x), std::max(1L, b.y - a.y), kRopPatAnd);
        } else {
            POINT q[4] = {map(g.x + nx * up, g.y + ny * up), map(g.x + g.dirX * adv + nx * up, g.y + g.dirY * adv + ny * up),
                          map(g.x + g.dirX * adv + nx * down, g.y + g.dirY * adv + ny * down),
                          map(g.x + nx * down, g.y + ny * down)};
            Polygon(dc_, q, 4);
        }
    }
    SetROP2(dc_, oldRop);
}

void PagePainter::tintRect(const HighlightRect& r, COLORREF tint) {
    GdiObject<HBRUSH> brush(CreateSolidBrush(tint));
    Selected sb(dc_, brush.get());
    const POINT a = map(r.left, r.top), b = map(r.right, r.bottom);
    PatBlt(dc_, std::min(a.x, b.x), std::min(a.y, b.y), std::max(1L, std::labs(b.x - a.x)),
           std::max(1L, std::labs(b.y - a.y)), kRopPatAnd);
}

}  // namespace reader
