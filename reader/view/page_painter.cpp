#include "view/page_painter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "view/gdi.h"
#include "view/image_transform.h"
#include "view/layer.h"
#include "view/screen_image.h"
#include "view/smooth_paths.h"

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
// Characters one glyph record holds at most for sizing its box when drawn faded (ligatures
// and ActualText give a few; more is damage and the box stays bounded).
constexpr std::size_t kMaxFadedGlyphChars = 8;
// Transparency groups composited at once, nested; deeper ones are drawn plainly. Each holds
// up to kMaxLayerPixels of the page, so this bounds the memory they take (64 MB).
constexpr std::size_t kMaxGroupLayers = 4;
// Group slots an exactly composited isolated group takes: it holds the page under it and its
// drawing on white and on black, and a start layer while drawing (four layers at most).
constexpr std::size_t kExactGroupSlots = 2;
// Clip states kept by SaveDC at once; the engine keeps far fewer, this guards the DC.
constexpr std::size_t kMaxSavedClips = 2048;
// Pixels of one shading's bitmap (16 MB of BGRA): a larger area is rasterised coarser and
// stretched, which a smooth shading hides.
constexpr double kMaxShadingPixels = 4u << 20;
// Steps per device pixel that glyph outlines are placed in (under a world transform): glyphs a
// few pixels tall lose their shape when every point is rounded to a whole pixel.
constexpr int kGlyphSubpixels = 16;
// Widest stroke of an outlined glyph, in device pixels (as a path's pen).
constexpr float kMaxGlyphStrokePx = 1000;
// Thinnest and widest stroke of a path, in device pixels: a line thinner than a pixel is shown
// one pixel wide (a hairline) rather than faded to nothing; wider than the cap is damage.
constexpr float kMinStrokePx = 1;
constexpr float kMaxStrokePx = 1000;
// Thinnest smooth stroke, in device pixels: one step of the rasteriser's fixed point (1/64).
constexpr float kMinSmoothStrokePx = 1.0f / 64;
// Display points a segment's ends may differ by across its direction and still lie along an axis.
constexpr float kAxisSlack = 1e-3f;
// Row runs a clip made from a rasterised outline may have (1 MB of rectangles); a finer one is
// clipped the plain way.
constexpr std::size_t kMaxClipRuns = 1u << 16;
// Coverage (of 255) from which a pixel is inside a clip made from a stroke's rasterised outline.
constexpr uint8_t kClipCoverage = 128;
// A filled rectangle thinner than this many device pixels across is a rule: snapped to pixels.
constexpr double kSnapBelowPx = 1.5;
// Device pixels a hairline's coordinates move: a one-pixel pen lights the row after its rounded
// coordinate, and the row wanted is the one the line's near edge rounds to (stroke adjustment, as
// the reference renderer places thin rules, so that table lines land on its pixels).
float hairlineShift(float widthPx) { return -std::clamp(std::isfinite(widthPx) ? widthPx : 0.0f, 0.0f, 1.0f) / 2; }

// True when every segment of the path runs level or upright (no curves).
bool alongAxes(const std::vector<pdf::PathPoint>& points) {
    float x = 0, y = 0, sx = 0, sy = 0;
    for (const pdf::PathPoint& p : points) {
        switch (p.kind) {
        case pdf::PathPoint::Move: sx = x = p.x, sy = y = p.y; break;
        case pdf::PathPoint::Curve: return false;
        case pdf::PathPoint::Line:
            if (std::fabs(p.x - x) > kAxisSlack && std::fabs(p.y - y) > kAxisSlack) return false;
            x = p.x, y = p.y;
            break;
        case pdf::PathPoint::Close:
            if (std::fabs(sx - x) > kAxisSlack && std::fabs(sy - y) > kAxisSlack) return false;
            x = sx, y = sy;
            break;
        }
    }
    return true;
}

float clampCoord(float v) { return std::isfinite(v) ? std::clamp(v, -1e6f, 1e6f) : 0.0f; }

// The pen's dash lengths in device pixels (each of the pattern's at least one), or none for a
// solid line. A pen's pattern always starts with a dash at its first entry, so the phase is
// honoured by rotating the pattern: the entry the phase falls in is split in two, its rest
// first and what the phase consumed last, with a zero-length entry keeping dashes and gaps alternate.
std::vector<DWORD> dashStyle(const pdf::PathPaint& pp, float scale) {
    std::vector<DWORD> out;
    if (pp.dash.empty()) return out;
    // An odd pattern is one on/off cycle when said twice; two entries stay free for the split.
    const std::size_t n = pp.dash.size() % 2 ? pp.dash.size() * 2 : pp.dash.size();
    std::vector<double> len;
    for (std::size_t i = 0; i < n && len.size() + 2 < kMaxStyleEntries; ++i) {
        const double px = double(pp.dash[i % pp.dash.size()]) * scale;
        len.push_back(std::isfinite(px) ? std::clamp(double(std::lround(px)), 1.0, double(kMaxDashPx)) : 1.0);
    }
    if (len.size() % 2) len.pop_back();
    double total = 0;
    for (double l : len) total += l;
    double phase = std::fmod(double(pp.dashPhase) * scale, total);
    if (!std::isfinite(phase)) phase = 0;
    if (phase < 0) phase += total;
    std::size_t first = 0;
    while (first < len.size() && phase >= len[first]) phase -= len[first++];
    first %= len.size();
    double consumed = std::round(phase);
    if (consumed >= len[first]) {  // rounds to the entry's end: start at the next one whole
        first = (first + 1) % len.size();
        consumed = 0;
    }
    const bool inGap = first % 2 == 1;
    if (consumed > 0 && inGap) out.push_back(0);  // no dash before the rest of the gap
    out.push_back(DWORD(len[first] - consumed));
    for (std::size_t k = 1; k < len.size(); ++k) out.push_back(DWORD(len[(first + k) % len.size()]));
    if (consumed > 0) {
        if (inGap) {
            out.push_back(DWORD(consumed));
        } else {
            out.push_back(DWORD(consumed));
            out.push_back(0);  // the dash's two pieces meet
        }
    } else if (inGap) {
        // Starting at a whole gap: the pen needs a dash first, so it is one of zero length.
        out.insert(out.begin(), 0);
        out.push_back(0);
    }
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

// While it lives, the DC takes coordinates in 1/kGlyphSubpixels of a device pixel (where it
// can: scale() says what the coordinates are to be multiplied by).
class FineCoordinates {
public:
    explicit FineCoordinates(HDC dc) : dc_(dc), oldMode_(SetGraphicsMode(dc, GM_ADVANCED)) {
        ok_ = oldMode_ != 0 && GetWorldTransform(dc, &old_);
        if (ok_) {
            const XFORM fine = {1.0f / kGlyphSubpixels, 0, 0, 1.0f / kGlyphSubpixels, 0, 0};
            ok_ = ModifyWorldTransform(dc, &fine, MWT_LEFTMULTIPLY);
        }
    }
    ~FineCoordinates() {
        if (ok_) SetWorldTransform(dc_, &old_);
        if (oldMode_) SetGraphicsMode(dc_, oldMode_);
    }
    FineCoordinates(const FineCoordinates&) = delete;
    FineCoordinates& operator=(const FineCoordinates&) = delete;
    int scale() const { return ok_ ? kGlyphSubpixels : 1; }

private:
    HDC dc_;
    int oldMode_;
    XFORM old_ = {};
    bool ok_ = false;
};

}  // namespace

POINT PagePainter::map(float x, float y) const {
    return POINT{LONG(std::lround(clampCoord(at_.originX + x * at_.scale))),
                 LONG(std::lround(clampCoord(at_.originY + y * at_.scale)))};
}

void PagePainter::paint(const PageDrawing& d) {
    SetBkMode(dc_, TRANSPARENT);
    SetTextAlign(dc_, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
    SavedDc page(dc_);  // clips and the miter limit end with the page
    layers_ = 0;
    // The page itself starts empty: a blend mode over paper nothing has painted yet lays its
    // paint on normally. Its start is kept when the page blends at all.
    std::unique_ptr<DeviceLayer> paper;
    if (blends(d)) {
        RECT all;
        if (GetClipBox(dc_, &all) != ERROR && !IsRectEmpty(&all)) {
            paper = std::make_unique<DeviceLayer>(dc_, all);
            if (paper->ok()) isolated_ = paper->area();
        }
    }
    paintItems(d, 0, d.order.size());
    isolated_ = PixelArea{};
}

bool PagePainter::blends(const PageDrawing& d) {
    const auto other = [](pdf::BlendMode m) { return m != pdf::BlendMode::Normal; };
    for (const auto& p : d.paths) if (other(p.blend)) return true;
    for (const auto& i : d.images) if (other(i.blend)) return true;
    for (const auto& g : d.groups) if (other(g.blend)) return true;
    for (const auto& g : d.glyphs) if (other(g.glyph.blend)) return true;
    return false;
}

std::size_t PagePainter::groupEnd(const PageDrawing& d, std::size_t begin) {
    std::size_t depth = 0;
    for (std::size_t i = begin; i < d.order.size(); ++i) {
        if (d.order[i].kind == PageDrawing::BeginGroup) ++depth;
        else if (d.order[i].kind == PageDrawing::EndGroup && --depth == 0) return i;
    }
    return d.order.size();
}

bool PagePainter::exactIsolatedGroup(const PageDrawing& d, std::size_t begin, std::size_t end,
                                     const std::vector<uint8_t>* mask, const RECT& maskRect) {
    const pdf::GroupPaint& g = d.groups[d.order[begin].index];
    RECT all;
    if (GetClipBox(dc_, &all) == ERROR) return false;
    Backdrop kept(dc_, all);
    if (!kept.ok()) return IsRectEmpty(&all) != FALSE;  // nothing of it can be seen: done
    const RECT r = kept.rect();
    if (mask && (mask->empty() || !EqualRect(&maskRect, &r))) mask = nullptr;
    // The group drawn alone on white, then on black: where it paints opaque the two agree, where
    // it leaves the paper they differ fully, and in between they tell its opacity and colour.
    std::unique_ptr<DeviceLayer> drawn[2];
    layers_ += kExactGroupSlots;
    for (int pass = 0; pass < 2; ++pass) {
        FillRect(dc_, &r, static_cast<HBRUSH>(GetStockObject(pass ? BLACK_BRUSH : WHITE_BRUSH)));
        DeviceLayer start(dc_, r);
        if (!start.ok()) break;
        const PixelArea outerIsolated = isolated_, outerKnockout = knockout_;
        isolated_ = start.area();
        knockout_ = g.knockout ? start.area() : PixelArea{};
        paintItems(d, begin + 1, end);
        isolated_ = outerIsolated, knockout_ = outerKnockout;
        drawn[pass] = std::make_unique<DeviceLayer>(dc_, r);
    }
    layers_ -= kExactGroupSlots;
    kept.restore();
    if (!drawn[0] || !drawn[1] || !drawn[0]->ok() || !drawn[1]->ok()) return false;  // drawn the plain way then
    DeviceLayer page(dc_, r);
    if (!page.ok()) return false;
    compositeGroup(drawn[0]->area(), drawn[1]->area(), page.area(), g.alpha, g.blend, mask, &isolated_, &knockout_);
    page.putBack();
    return true;
}

void PagePainter::paintItems(const PageDrawing& d, std::size_t from, std::size_t to) {
    std::vector<int> saved;    // SaveDC levels of the page's clip states, innermost last
    std::size_t unsaved = 0;   // saves past kMaxSavedClips, matched by the next restores
    std::vector<const DrawnGlyph*> clipGlyphs;  // shown in render modes 4-7 since the last text clip
    // Open transparency groups, innermost last: the page's pixels kept at their start (none
    // when drawn plainly) and the group.
    struct OpenGroup {
        std::unique_ptr<Backdrop> kept;
        const pdf::GroupPaint* group;
        PixelArea outerIsolated;  // isolated_ outside it
        PixelArea outerKnockout;  // knockout_ outside it
        std::vector<uint8_t> mask;  // its soft mask over the kept rectangle, or empty
    };
    std::vector<OpenGroup> groups;
    // A soft mask being drawn: the page kept under it, the backdrop it was drawn over, and
    // the finished mask waiting for its group.
    std::size_t maskDepth = 0;
    std::unique_ptr<Backdrop> maskMade;
    std::unique_ptr<DeviceLayer> maskFilled;
    bool maskLuminosity = true;
    std::vector<uint8_t> pendingMask;
    RECT pendingRect = {};
    for (std::size_t at = from; at < to; ++at) {
        const PageDrawing::Item& item = d.order[at];
        // A shading alone inside a path's clip (a shading pattern's fill, or W n then sh): its
        // edges are laid on smooth, by how much of each pixel the path covers.
        if (item.kind == PageDrawing::Clip && at + 2 < to && d.order[at + 1].kind == PageDrawing::Shading &&
            d.order[at + 2].kind == PageDrawing::Restore &&
            smoothClippedShading(d.paths[item.index], d.shadings[d.order[at + 1].index])) {
            ++at;  // the shading is drawn; the restore ends the clip as usual
            continue;
        }
        switch (item.kind) {
        case PageDrawing::Glyph:
            glyph(d.glyphs[item.index]);
            if (d.glyphs[item.index].glyph.renderMode >= 4) clipGlyphs.push_back(&d.glyphs[item.index]);
            break;
        case PageDrawing::Path: path(d.paths[item.index]); break;
        case PageDrawing::Image: image(d.images[item.index]); break;
        case PageDrawing::Shading: shading(d.shadings[item.index], nullptr); break;
        case PageDrawing::Clip: clip(d.paths[item.index]); break;
        case PageDrawing::TextClip:
            textClip(clipGlyphs);
            clipGlyphs.clear();
            break;
        case PageDrawing::BeginGroup: {
            // A group that changes nothing by itself, or one nested past the cap, is drawn plainly;
            // an isolated one keeps its start, for the blend modes inside, and so does a knockout
            // one, for its paints to be laid over that start rather than over each other.
            const pdf::GroupPaint& g = d.groups[item.index];
            const bool masked = g.masked && !pendingMask.empty();
            // An isolated group that composites into the page (opacity, blend mode or mask) is
            // drawn apart, for its own opacity and colour.
            if (g.isolated && (masked || g.alpha < 1 || g.blend != pdf::BlendMode::Normal) &&
                layers_ + kExactGroupSlots <= kMaxGroupLayers) {
                const std::size_t end = groupEnd(d, at);
                if (end < to && exactIsolatedGroup(d, at, end, masked ? &pendingMask : nullptr, pendingRect)) {
                    pendingMask.clear();
                    at = end;
                    break;
                }
            }
            const bool plain = (!g.isolated && !g.knockout && !masked && g.alpha >= 1 &&
                                g.blend == pdf::BlendMode::Normal) ||
                               layers_ >= kMaxGroupLayers;
            RECT all;
            std::unique_ptr<Backdrop> kept;
            if (!plain && GetClipBox(dc_, &all) != ERROR) {
                kept = std::make_unique<Backdrop>(dc_, all);
                if (!kept->ok()) kept.reset();
            }
            // The mask was taken over the same clip box, just before.
            if (kept) {
                const RECT keptRect = kept->rect();
                if (masked && !EqualRect(&pendingRect, &keptRect)) pendingMask.clear();
            }
            layers_ += kept != nullptr;
            groups.push_back({std::move(kept), &g, isolated_, knockout_,
                              masked ? std::move(pendingMask) : std::vector<uint8_t>()});
            pendingMask.clear();
            const PixelArea start = groups.back().kept ? groups.back().kept->area() : PixelArea{};
            if (g.isolated) isolated_ = start;
            // Knockout reaches the group's own paints only: a group inside is one of them.
            knockout_ = g.knockout ? start : PixelArea{};
            break;
        }
        case PageDrawing::EndGroup:
            if (!groups.empty()) {
                OpenGroup& open = groups.back();
                isolated_ = open.outerIsolated;
                knockout_ = open.outerKnockout;
                if (open.kept) {
                    open.kept->composite(open.group->alpha, open.group->blend, &isolated_,
                                         open.mask.empty() ? nullptr : &open.mask, &knockout_);
                    --layers_;
                }
                groups.pop_back();
            }
            break;
        case PageDrawing::BeginMask:
            // Only an outermost mask is made; one begun inside another's content is drawn into it.
            if (maskDepth++ == 0 && layers_ < kMaxGroupLayers) {
                RECT all;
                if (GetClipBox(dc_, &all) != ERROR) {
                    maskMade = std::make_unique<Backdrop>(dc_, all);
                    if (maskMade->ok()) {
                        maskLuminosity = d.masks[item.index].luminosity;
                        const RECT r = maskMade->rect();
                        GdiObject<HBRUSH> bc(CreateSolidBrush(toColorRef(d.masks[item.index].backdrop)));
                        FillRect(dc_, &r, bc.get());
                        maskFilled = std::make_unique<DeviceLayer>(dc_, r);
                    } else {
                        maskMade.reset();
                    }
                }
            }
            break;
        case PageDrawing::EndMask:
            if (maskDepth > 0 && --maskDepth == 0 && maskMade) {
                DeviceLayer drawn(dc_, maskMade->rect());
                if (drawn.ok() && maskFilled && maskFilled->ok()) {
                    pendingMask = maskOf(drawn.area(), maskFilled->area(), maskLuminosity);
                    pendingRect = maskMade->rect();
                }
                maskMade->restore();  // the mask's drawing leaves the page as it was
                maskMade.reset();
                maskFilled.reset();
            }
            break;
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

void PagePainter::tracePath(const pdf::PathPaint& pp, float shift) {
    BeginPath(dc_);
    addPoints(pp.points, [this, shift](float x, float y) {
        return POINT{LONG(std::lround(clampCoord(at_.originX + x * at_.scale + shift))),
                     LONG(std::lround(clampCoord(at_.originY + y * at_.scale + shift)))};
    });
    EndPath(dc_);
    SetPolyFillMode(dc_, pp.evenOdd ? ALTERNATE : WINDING);
}

template <class MapFn>
void PagePainter::addPoints(const std::vector<pdf::PathPoint>& points, MapFn at) {
    for (const pdf::PathPoint& pt : points) {
        switch (pt.kind) {
        case pdf::PathPoint::Move: { POINT p = at(pt.x, pt.y); MoveToEx(dc_, p.x, p.y, nullptr); break; }
        case pdf::PathPoint::Line: { POINT p = at(pt.x, pt.y); LineTo(dc_, p.x, p.y); break; }
        case pdf::PathPoint::Curve: {
            POINT c[3] = {at(pt.c1x, pt.c1y), at(pt.c2x, pt.c2y), at(pt.x, pt.y)};
            PolyBezierTo(dc_, c, 3);
            break;
        }
        case pdf::PathPoint::Close: CloseFigure(dc_); break;
        }
    }
}

bool PagePainter::strokeClip(const pdf::PathPaint& cp) {
    if (!smoothable()) return false;
    RECT box;
    const int kind = GetClipBox(dc_, &box);
    if (kind == ERROR) return false;
    if (kind == NULLREGION) return true;
    if (!smooth_) smooth_ = std::make_unique<SmoothPaths>();
    GlyphCoverage cover;
    const PathPlacement at = {at_.scale, at_.originX, at_.originY};
    if (!smooth_->stroke(cp, at, kMinStrokePx, kMaxStrokePx, box, kMaxLayerPixels, cover)) return false;
    // The pixels the stroke covers at least half of, as runs along each row.
    std::vector<RECT> runs;
    for (int y = 0; y < cover.height; ++y) {
        const uint8_t* row = cover.alpha.data() + std::size_t(y) * cover.width;
        for (int x = 0; x < cover.width;) {
            if (row[x] < kClipCoverage) { ++x; continue; }
            const int from = x;
            while (x < cover.width && row[x] >= kClipCoverage) ++x;
            if (runs.size() >= kMaxClipRuns) return false;
            runs.push_back(RECT{cover.left + from, cover.top + y, cover.left + x, cover.top + y + 1});
        }
    }
    return selectRuns(runs, cover);
}

void PagePainter::clip(const pdf::PathPaint& cp) {
    // A stroke's outline comes from the same stroker as painted strokes: dashes and an uneven
    // pen as they are drawn.
    if (cp.stroke && !cp.points.empty() && strokeClip(cp)) return;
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
    clipToNothing();  // a path that encloses nothing: later paints in this state are not seen at all
}

void PagePainter::clipToNothing() {
    GdiObject<HRGN> none(CreateRectRgn(0, 0, 0, 0));
    ExtSelectClipRgn(dc_, none.get(), RGN_AND);
}

bool PagePainter::placeGlyph(const DrawnGlyph& dg, HFONT& font, POINT& origin, int& height) {
    const pdf::Glyph& g = dg.glyph;
    if (dg.text.empty()) return false;
    if (dg.text.size() == 1 && (dg.text[0] == L' ' || dg.text[0] < 0x20)) return false;
    const float sizePx = g.size * at_.scale;
    if (!std::isfinite(sizePx)) return false;
    height = int(std::lround(sizePx));
    if (height < kMinTextPx || height > kMaxTextPx) return false;
    int escapement = int(std::lround(std::atan2(-g.dirY, g.dirX) * 1800.0 / kPi));
    if (escapement < 0) escapement += 3600;
    const FontFamily family = chooseFamily(dg.font, dg.text);
    font = fonts_.get(family, isBold(dg.font), isItalic(dg.font), height, escapement);
    origin = map(g.x, g.y);
    return font != nullptr;
}

void PagePainter::textClip(const std::vector<const DrawnGlyph*>& glyphs) {
    // The glyphs' outlines (from their programs, else in the stand-in fonts) as one path.
    BeginPath(dc_);
    // Copies: finding a later glyph's outline may drop an earlier one from the cache.
    struct Outlined {
        GlyphOutline outline;
        float m[6];
    };
    std::vector<Outlined> outlined;
    for (const DrawnGlyph* dg : glyphs) {
        Outlined o;
        if (const GlyphOutline* found = fonts_.outline(dg->shape, dg->text, o.m)) {
            o.outline = *found;
            outlined.push_back(std::move(o));
            continue;
        }
        HFONT font;
        POINT p;
        int height;
        if (!placeGlyph(*dg, font, p, height)) continue;
        Selected sel(dc_, font);
        TextOutW(dc_, p.x, p.y, dg->text.c_str(), int(dg->text.size()));
    }
    if (!outlined.empty()) {
        FineCoordinates fine(dc_);
        for (const Outlined& o : outlined) traceOutline(o.outline, o.m, fine.scale());
    }
    EndPath(dc_);
    SetPolyFillMode(dc_, WINDING);
    if (SelectClipPath(dc_, RGN_AND)) return;
    clipToNothing();  // no outline at all: later paints in this state are not seen
}

void PagePainter::traceOutline(const GlyphOutline& o, const float* m, int fine) {
    addPoints(o.points, [&](float x, float y) {
        const float dx = m[0] * x + m[2] * y + m[4], dy = m[1] * x + m[3] * y + m[5];
        return POINT{LONG(std::lround(double(clampCoord(at_.originX + dx * at_.scale)) * fine)),
                     LONG(std::lround(double(clampCoord(at_.originY + dy * at_.scale)) * fine))};
    });
}

void PagePainter::outlineGlyph(const DrawnGlyph& dg, const GlyphOutline& o, const float* m) {
    const pdf::Glyph& g = dg.glyph;
    if (o.points.empty()) return;  // a blank
    const float sizePx = g.size * at_.scale;
    if (!std::isfinite(sizePx) || sizePx > kMaxTextPx) return;
    const int mode = g.renderMode & 3;  // 4-6 paint as 0-2 (and clip at the text object's end)
    const bool fill = mode != 1, stroke = mode != 0;
    // Stroke-only glyphs carry the stroke colour as theirs.
    const COLORREF strokeColour = toColorRef(mode == 1 ? g.color : dg.shape.strokeColor);
    const float strokePx = stroke ? std::clamp(dg.shape.lineWidth * at_.scale, 1.0f, kMaxGlyphStrokePx) : 0;
    const auto paint = [&] {
        if (fill && !stroke && smoothFill(dg, o, m)) return;
        FineCoordinates fine(dc_);
        BeginPath(dc_);
        traceOutline(o, m, fine.scale());
        EndPath(dc_);
        SetPolyFillMode(dc_, WINDING);
        GdiObject<HBRUSH> brush;
        GdiObject<HPEN> pen;
        if (fill) brush.reset(CreateSolidBrush(toColorRef(g.color)));
        if (stroke) {
            LOGBRUSH lb = {BS_SOLID, strokeColour, 0};
            pen.reset(ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER,
                                   DWORD(std::lround(strokePx * fine.scale())), &lb, 0, nullptr));
        }
        Selected sb(dc_, fill ? HGDIOBJ(brush.get()) : GetStockObject(NULL_BRUSH));
        Selected sp(dc_, stroke ? HGDIOBJ(pen.get()) : GetStockObject(NULL_PEN));
        if (fill && stroke) StrokeAndFillPath(dc_);
        else if (fill) FillPath(dc_);
        else StrokePath(dc_);
    };
    if (g.alpha == 255 && g.blend == pdf::BlendMode::Normal) {
        paint();
        return;
    }
    // The device box of the outline's bounds through the glyph matrix, widened by the stroke.
    RECT box = {LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    for (float x : {o.left, o.right})
        for (float y : {o.bottom, o.top}) {
            const POINT p = map(m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]);
            box.left = std::min(box.left, p.x); box.right = std::max(box.right, p.x);
            box.top = std::min(box.top, p.y); box.bottom = std::max(box.bottom, p.y);
        }
    const LONG reach = LONG(std::ceil(strokePx)) + 2;
    box = {box.left - reach, box.top - reach, box.right + reach, box.bottom + reach};
    paintComposited(dc_, box, g.alpha / 255.0f, g.blend, paint, &isolated_, &knockout_);
}

bool PagePainter::smoothFill(const DrawnGlyph& dg, const GlyphOutline& o, const float* m) {
    RECT clip;
    const int kind = GetClipBox(dc_, &clip);
    if (kind == ERROR) return false;
    if (kind == NULLREGION) return true;
    const double s = at_.scale;
    const double toDevice[6] = {m[0] * s, m[1] * s, m[2] * s, m[3] * s, at_.originX + m[4] * s, at_.originY + m[5] * s};
    GlyphCoverage cover;
    if (!fonts_.outlines().coverage(o, toDevice, clip, kMaxLayerPixels, cover)) return false;
    return layCoverage(dc_, cover, dg.glyph.color);
}

void PagePainter::glyph(const DrawnGlyph& dg) {
    const pdf::Glyph& g = dg.glyph;
    if (g.renderMode == 3 || g.renderMode == 7) return;  // invisible or clip-only
    if (dg.shape.procedure) return;                      // its procedure's paints follow
    float m[6];
    if (const GlyphOutline* o = fonts_.outline(dg.shape, dg.text, m)) {
        outlineGlyph(dg, *o, m);
        return;
    }
    HFONT font;
    POINT p;
    int height;
    if (!placeGlyph(dg, font, p, height)) return;
    Selected sel(dc_, font);
    SetTextColor(dc_, toColorRef(g.color));
    const auto show = [&] { TextOutW(dc_, p.x, p.y, dg.text.c_str(), int(dg.text.size())); };
    if (g.alpha == 255 && g.blend == pdf::BlendMode::Normal) {
        show();
        return;
    }
    // Turned text reaches its cell's size in any direction from the origin.
    const int reach = height * int(std::min<std::size_t>(dg.text.size() + 1, kMaxFadedGlyphChars));
    const RECT box = {p.x - reach, p.y - reach, p.x + reach, p.y + reach};
    paintComposited(dc_, box, g.alpha / 255.0f, g.blend, show, &isolated_, &knockout_);
}

void PagePainter::path(const pdf::PathPaint& pp) {
    if (!pp.fill && !pp.stroke) return;
    if (pp.points.empty()) return;
    const bool faded = (pp.fill && pp.fillAlpha < 1) || (pp.stroke && pp.strokeAlpha < 1) ||
                       pp.blend != pdf::BlendMode::Normal;
    if (!faded) {
        paintPath(pp, pp.fill, pp.stroke);
        return;
    }
    // Fill and stroke each at their own alpha and blended, over the path's box widened by the stroke
    // (and its miters).
    RECT box = {LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    const auto cover = [&](float x, float y) {
        const POINT p = map(x, y);
        box.left = std::min(box.left, p.x); box.right = std::max(box.right, p.x + 1);
        box.top = std::min(box.top, p.y); box.bottom = std::max(box.bottom, p.y + 1);
    };
    for (const pdf::PathPoint& pt : pp.points) {
        if (pt.kind == pdf::PathPoint::Close) continue;
        cover(pt.x, pt.y);
        if (pt.kind == pdf::PathPoint::Curve) { cover(pt.c1x, pt.c1y); cover(pt.c2x, pt.c2y); }
    }
    if (box.left > box.right) return;
    const long reach = pp.stroke ? std::lround(clampCoord(pp.lineWidth * at_.scale * std::max(1.0f, pp.miterLimit))) + 2 : 1;
    InflateRect(&box, int(reach), int(reach));
    if (pp.fill) paintComposited(dc_, box, pp.fillAlpha, pp.blend, [&] { paintPath(pp, true, false); }, &isolated_, &knockout_);
    if (pp.stroke)
        paintComposited(dc_, box, pp.strokeAlpha, pp.blend, [&] { paintPath(pp, false, true); }, &isolated_, &knockout_);
}

bool PagePainter::smoothable() const {
    return GetDeviceCaps(dc_, TECHNOLOGY) == DT_RASDISPLAY;
}

bool PagePainter::smoothPath(const pdf::PathPaint& pp, bool fill, bool stroke) {
    if (!smoothable()) return false;
    RECT clip;
    const int kind = GetClipBox(dc_, &clip);
    if (kind == ERROR) return false;
    if (kind == NULLREGION) return true;
    if (!smooth_) smooth_ = std::make_unique<SmoothPaths>();
    const PathPlacement at = {at_.scale, at_.originX, at_.originY};
    GlyphCoverage filled, stroked;
    if (fill && !smooth_->fill(pp, at, clip, kMaxLayerPixels, filled)) return false;
    const float minWidth = pp.lineWidth > 0 ? kMinSmoothStrokePx : kMinStrokePx;
    if (stroke && !smooth_->stroke(pp, at, minWidth, kMaxStrokePx, clip, kMaxLayerPixels, stroked)) return false;
    if (fill && !layCoverage(dc_, filled, pp.fillColor)) return false;  // a DC that cannot blend: nothing laid yet
    if (stroke && !layCoverage(dc_, stroked, pp.strokeColor)) {
        tracePath(pp);
        GdiObject<HPEN> pen = strokePen(pp);
        Selected sp(dc_, pen.get());
        StrokePath(dc_);
    }
    return true;
}

bool PagePainter::snappedRectFill(const pdf::PathPaint& pp) {
    // One subpath of three or four sides along the axes, all points on the box's corners.
    const auto& pts = pp.points;
    if (pts.size() < 4 || pts.size() > 6 || pts[0].kind != pdf::PathPoint::Move || !alongAxes(pts)) return false;
    float x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
    for (std::size_t i = 1; i < pts.size(); ++i) {
        if (pts[i].kind == pdf::PathPoint::Close) {
            if (i + 1 != pts.size()) return false;
            continue;
        }
        if (pts[i].kind != pdf::PathPoint::Line) return false;
        x0 = std::min(x0, pts[i].x), x1 = std::max(x1, pts[i].x);
        y0 = std::min(y0, pts[i].y), y1 = std::max(y1, pts[i].y);
    }
    for (const auto& p : pts) {
        if (p.kind == pdf::PathPoint::Close) continue;
        const bool onX = std::fabs(p.x - x0) <= kAxisSlack || std::fabs(p.x - x1) <= kAxisSlack;
        const bool onY = std::fabs(p.y - y0) <= kAxisSlack || std::fabs(p.y - y1) <= kAxisSlack;
        if (!onX || !onY) return false;
    }
    if (!(x1 - x0 > kAxisSlack) || !(y1 - y0 > kAxisSlack)) return false;  // encloses nothing
    const double s = at_.scale;
    const auto snap = [&](double a, double b, double& lo, double& hi) {
        if (!(b - a < kSnapBelowPx)) return false;
        lo = std::round(a), hi = std::round(b);
        if (hi <= lo) hi = lo + 1;  // never thinner than a pixel: the one after its rounded start
        return true;
    };
    double l = at_.originX + x0 * s, r = at_.originX + x1 * s, t = at_.originY + y0 * s, b = at_.originY + y1 * s;
    if (!std::isfinite(l + r + t + b)) return false;
    const bool thinX = snap(l, r, l, r), thinY = snap(t, b, t, b);
    if (!thinX && !thinY) return false;
    if (!thinX) l = std::round(l), r = std::round(r);
    if (!thinY) t = std::round(t), b = std::round(b);
    const RECT box = {LONG(clampCoord(float(l))), LONG(clampCoord(float(t))), LONG(clampCoord(float(r))),
                      LONG(clampCoord(float(b)))};
    GdiObject<HBRUSH> brush(CreateSolidBrush(toColorRef(pp.fillColor)));
    FillRect(dc_, &box, brush.get());
    return true;
}

void PagePainter::paintPath(const pdf::PathPaint& pp, bool fill, bool stroke) {
    // A rule drawn as a thin filled rectangle is snapped whole onto pixels, at least one wide,
    // as hairline strokes are (and as the usual renderers adjust such fills).
    if (fill && snappedRectFill(pp)) fill = false;
    if (!fill && !stroke) return;
    // A stroke thinner than a pixel along the axes (rules, frames, table cells) is a crisp
    // one-pixel line, as the usual renderers snap it: faded and spread over two pixels it reads
    // as a grey smear, and where cells share an edge two such strokes darken each other. Thin
    // slanted and curved strokes are drawn smooth at their own width, faint as on paper; width
    // 0 is the thinnest line the device shows, one pixel.
    const float widthPx = pp.lineWidth * at_.scale;
    const bool thin = stroke && !(widthPx >= kMinStrokePx);
    const bool hairline = thin && (!(widthPx > 0) || alongAxes(pp.points));
    if (!hairline && smoothPath(pp, fill, stroke)) return;
    if (hairline && fill && smoothPath(pp, true, false)) fill = false;
    tracePath(pp, hairline ? hairlineShift(widthPx) : 0.0f);
    GdiObject<HBRUSH> brush(CreateSolidBrush(toColorRef(pp.fillColor)));
    GdiObject<HPEN> pen;
    if (stroke) pen = strokePen(pp);
    Selected sb(dc_, fill ? HGDIOBJ(brush.get()) : GetStockObject(NULL_BRUSH));
    Selected sp(dc_, stroke ? HGDIOBJ(pen.get()) : GetStockObject(NULL_PEN));
    if (fill && stroke) StrokeAndFillPath(dc_);
    else if (fill) FillPath(dc_);
    else StrokePath(dc_);
}

GdiObject<HPEN> PagePainter::strokePen(const pdf::PathPaint& pp) {
    LOGBRUSH lb = {BS_SOLID, toColorRef(pp.strokeColor), 0};
    const DWORD width = DWORD(std::clamp(pp.lineWidth * at_.scale, kMinStrokePx, kMaxStrokePx));
    GdiObject<HPEN> pen;
    const std::vector<DWORD> dashes = dashStyle(pp, at_.scale);
    if (!dashes.empty()) {
        pen.reset(ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE | penEnds(pp), width, &lb, DWORD(dashes.size()),
                               dashes.data()));
    }
    if (!pen) pen.reset(ExtCreatePen(PS_GEOMETRIC | PS_SOLID | penEnds(pp), width, &lb, 0, nullptr));
    if (pp.join == pdf::PathPaint::MiterJoin) SetMiterLimit(dc_, std::max(1.0f, pp.miterLimit), nullptr);
    return pen;
}

bool PagePainter::smoothClippedShading(const pdf::PathPaint& cp, const pdf::ShadingPaint& sp) {
    if (cp.stroke || cp.points.empty() || !smoothable()) return false;
    RECT box;
    const int kind = GetClipBox(dc_, &box);
    if (kind == ERROR) return false;
    if (!smooth_) smooth_ = std::make_unique<SmoothPaths>();
    GlyphCoverage cover;
    const PathPlacement at = {at_.scale, at_.originX, at_.originY};
    if (kind != NULLREGION && !smooth_->fill(cp, at, box, kMaxLayerPixels, cover)) return false;
    // The clip takes every pixel the path touches; the coverage then fades the edge ones.
    std::vector<RECT> runs;
    for (int y = 0; y < cover.height; ++y) {
        const uint8_t* row = cover.alpha.data() + std::size_t(y) * cover.width;
        for (int x = 0; x < cover.width;) {
            if (row[x] == 0) { ++x; continue; }
            const int from = x;
            while (x < cover.width && row[x] != 0) ++x;
            if (runs.size() >= kMaxClipRuns) return false;
            runs.push_back(RECT{cover.left + from, cover.top + y, cover.left + x, cover.top + y + 1});
        }
    }
    if (!selectRuns(runs, cover)) return false;
    if (!runs.empty()) shading(sp, &cover);
    return true;
}

bool PagePainter::selectRuns(const std::vector<RECT>& runs, const GlyphCoverage& within) {
    if (runs.empty()) {
        clipToNothing();
        return true;
    }
    std::vector<uint8_t> data(sizeof(RGNDATAHEADER) + runs.size() * sizeof(RECT));
    RGNDATAHEADER header = {sizeof(RGNDATAHEADER), RDH_RECTANGLES, DWORD(runs.size()), DWORD(runs.size() * sizeof(RECT)),
                            RECT{within.left, within.top, within.left + within.width, within.top + within.height}};
    std::memcpy(data.data(), &header, sizeof header);
    std::memcpy(data.data() + sizeof header, runs.data(), runs.size() * sizeof(RECT));
    GdiObject<HRGN> region(ExtCreateRegion(nullptr, DWORD(data.size()), reinterpret_cast<const RGNDATA*>(data.data())));
    if (!region) return false;
    ExtSelectClipRgn(dc_, region.get(), RGN_AND);
    return true;
}

void PagePainter::shading(const pdf::ShadingPaint& sp, const GlyphCoverage* fade) {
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

    BITMAPINFO bi = topDownDib(bw, bh, 32);
    uint8_t* bits = nullptr;
    GdiObject<HBITMAP> bitmap(CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0));
    if (!bitmap || !bits) return;
    // A fade's coverage, where given, scales each pixel's opacity (at the device pixel a
    // bitmap pixel starts on, when the bitmap is coarser).
    const auto faded = [&](std::size_t i) -> unsigned {
        const std::size_t k = i / 4;
        const int x = area.left + int(double(k % std::size_t(bw)) * step) - fade->left;
        const int y = area.top + int(double(k / std::size_t(bw)) * step) - fade->top;
        if (x < 0 || y < 0 || x >= fade->width || y >= fade->height) return 0;
        return fade->alpha[std::size_t(y) * fade->width + x];
    };
    // AlphaBlend takes premultiplied BGRA; the engine gives straight RGBA.
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        const unsigned a = fade ? (rgba[i + 3] * faded(i) + 127) / 255 : rgba[i + 3];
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
    const bool axisAligned = std::fabs(m[1]) < 1e-4f && std::fabs(m[2]) < 1e-4f;
    // Decoded once per image object and kept: repaints and scrolling reuse the bitmap.
    if (std::shared_ptr<const ScreenImage> bitmap = screenImage(im, images_, quarterTurn)) {
        if (!(im.opacity > 0)) return;
        const bool composited = !bitmap->alpha.empty() || im.opacity < 1 || im.blend != pdf::BlendMode::Normal;
        if (!axisAligned && !quarterTurn) {
            // Turned or skewed: resampled by hand, from samples averaged down to about the
            // device pixels each image axis spans.
            const double s = at_.scale;
            const int across = int(std::ceil(clampCoord(float(std::hypot(s * m[0], s * m[1])))));
            const int down = int(std::ceil(clampCoord(float(std::hypot(s * m[2], s * m[3])))));
            std::shared_ptr<const ScreenImage> drawn = drawnImage(im, bitmap, false, across, down, images_);
            if (composite(*drawn, m, box, im.opacity, im.blend)) return;
            // Past the layer cap, or a DC that cannot be read back (a printer's): the world
            // transform, which some GDI implementations draw unturned.
            SavedDc saved(dc_);
            SetGraphicsMode(dc_, GM_ADVANCED);
            XFORM xf = {float(m[0] / bitmap->width * s), float(m[1] / bitmap->width * s),
                        float(-m[2] / bitmap->height * s), float(-m[3] / bitmap->height * s),
                        float((m[2] + m[4]) * s + at_.originX), float((m[3] + m[5]) * s + at_.originY)};
            SetWorldTransform(dc_, &xf);
            blitBitmap(*bitmap, 0, 0, bitmap->width, bitmap->height);
            return;
        }
        // Upright, mirrored or turned a quarter: the bitmap's first sample goes to (fx, fy), its
        // last to (tx, ty) (page points), over every pixel the image touches. A quarter turn's
        // transposed columns run with v (display x along m[2]), its rows with u (display y
        // along m[1]); otherwise the top row is v = 1.
        const float fx = m[4], fy = quarterTurn ? m[5] : m[3] + m[5];
        const float tx = quarterTurn ? m[2] + m[4] : m[0] + m[4], ty = quarterTurn ? m[1] + m[5] : m[5];
        const SnappedRect r = snapToPixels(clampCoord(at_.originX + fx * at_.scale), clampCoord(at_.originY + fy * at_.scale),
                                           clampCoord(at_.originX + tx * at_.scale), clampCoord(at_.originY + ty * at_.scale));
        std::shared_ptr<const ScreenImage> drawn =
            drawnImage(im, bitmap, quarterTurn, std::abs(r.w), std::abs(r.h), images_);
        if (composited || !drawn->alpha.empty()) {
            const RECT pixels = {std::min(r.x, r.x + r.w), std::min(r.y, r.y + r.h), std::max(r.x, r.x + r.w),
                                 std::max(r.y, r.y + r.h)};
            // The bitmap's top row (v = 1) at r.y, its first column (u = 0) at r.x.
            const DeviceMatrix dm = {double(r.w), 0, 0, -double(r.h), double(r.x), double(r.y) + r.h};
            if (compositeAt(*drawn, dm, pixels, im.opacity, im.blend)) return;
            drawn = bitmap;  // no layer: GDI draws what it can of the whole samples
        }
        blitBitmap(*drawn, r.x, r.y, r.w, r.h);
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

bool PagePainter::composite(const ScreenImage& bitmap, const float* m, const RECT& box, float opacity,
                            pdf::BlendMode blend) {
    const double s = at_.scale;
    const DeviceMatrix dm = {s * m[0], s * m[1], s * m[2], s * m[3], at_.originX + s * m[4], at_.originY + s * m[5]};
    RECT around = box;
    InflateRect(&around, 1, 1);  // corners were rounded to whole pixels
    return compositeAt(bitmap, dm, around, opacity, blend);
}

bool PagePainter::compositeAt(const ScreenImage& bitmap, const DeviceMatrix& dm, const RECT& box, float opacity,
                              pdf::BlendMode blend) {
    const RECT seen = visibleRect(dc_, box);
    if (IsRectEmpty(&seen)) return true;  // all clipped away
    DeviceLayer layer(dc_, seen);
    if (!layer.ok()) return false;
    if (drawTransformed(bitmap, dm, layer.area(), opacity, blend)) layer.putBack();
    return true;
}

void PagePainter::blitBitmap(const ScreenImage& bitmap, int x, int y, int w, int h) {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = bitmap.width;
    bi.bmiHeader.biHeight = -bitmap.height;  // top row first
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    SetStretchBltMode(dc_, COLORONCOLOR);
    // Opaque images are copied; a stencil mask is ANDed, then its colour ORed, so that the
    // page shows through where it does not paint.
    const bool masked = !bitmap.andMask.empty();
    if (masked) {
        StretchDIBits(dc_, x, y, w, h, 0, 0, bitmap.width, bitmap.height, bitmap.andMask.data(), &bi, DIB_RGB_COLORS,
                      SRCAND);
    }
    StretchDIBits(dc_, x, y, w, h, 0, 0, bitmap.width, bitmap.height, bitmap.bgr.data(), &bi, DIB_RGB_COLORS,
                  masked ? SRCPAINT : SRCCOPY);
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
