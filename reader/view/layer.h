// A device rectangle of a DC copied into a 32-bit DIB, to be composited into by hand and put
// back: the put-back is an ordinary blit, so the DC's clip still decides what changes.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "view/gdi.h"
#include "view/image_transform.h"

namespace reader {

// Pixels one layer holds at most (16 MB of 32-bit pixels): past this the painter draws the
// plain way instead of compositing, so a huge zoom or a hostile page cannot exhaust memory.
constexpr long long kMaxLayerPixels = 4ll << 20;

class DeviceLayer {
public:
    // Copies `r` (device pixels, already cut to what can be seen) from `target`; ok() is false
    // when it is empty, larger than kMaxLayerPixels, or the DC cannot be read back (a
    // printer's).
    DeviceLayer(HDC target, const RECT& r);
    bool ok() const { return bits_ != nullptr; }
    PixelArea area() const { return PixelArea{bits_, width_, height_, left_, top_}; }
    // Blits the pixels back onto the target, within its clip.
    void putBack();
    ~DeviceLayer();
    DeviceLayer(const DeviceLayer&) = delete;
    DeviceLayer& operator=(const DeviceLayer&) = delete;

private:
    HDC target_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    OwnedDc dc_;
    GdiObject<HBITMAP> bitmap_;
    HGDIOBJ old_ = nullptr;
    uint32_t* bits_ = nullptr;
};

// What of `r` the DC's clip lets through (its bounding box); empty when none.
RECT visibleRect(HDC dc, RECT r);

// The pixels of a device rectangle kept before a paint or a transparency group is drawn there
// the ordinary way, so that what was drawn can then be laid over them at an opacity and blend.
class Backdrop {
public:
    Backdrop(HDC dc, const RECT& r) : dc_(dc), seen_(visibleRect(dc, r)), before_(dc, seen_) {}
    bool ok() const { return before_.ok(); }
    PixelArea area() const { return before_.area(); }
    // Each pixel drawn since moves `opacity` of the way from the kept one to the blend of the
    // two, and the result replaces what is on the DC. `isolated` is the start of the isolated
    // group being drawn, if any: where a pixel is still as it was there, the group holds
    // nothing yet to blend with and the paint is laid on normally.
    // `mask`, when given, is an opacity per pixel over the same rectangle (a soft mask).
    // `knockout` is the start of the knockout group the paint belongs to, if any: a pixel the
    // paint changed is laid over what was there at that start, not over the group's earlier
    // paints, which it knocks out.
    void composite(float opacity, pdf::BlendMode blend, const PixelArea* isolated = nullptr,
                   const std::vector<uint8_t>* mask = nullptr, const PixelArea* knockout = nullptr);
    RECT rect() const { return seen_; }
    void restore() { before_.putBack(); }  // puts the kept pixels back as they were

private:
    HDC dc_;
    RECT seen_;
    DeviceLayer before_;
};

// The soft mask of what was drawn on `drawn` over a backdrop: its luminosity (0.30 R + 0.59 G
// + 0.11 B, ISO 32000-1 11.5.3), or for an alpha mask 255 wherever a pixel differs from
// `before` and 0 elsewhere. One byte a pixel, rows as in the area.
std::vector<uint8_t> maskOf(const PixelArea& drawn, const PixelArea& before, bool luminosity);

// Lays an isolated group over `page` (in place): `onWhite` and `onBlack` are the group drawn
// alone on white and on black over the same rectangle, from which each pixel's opacity and
// colour follow; then the group's `alpha`, `blend` and per-pixel `mask` (if any) apply as for
// Backdrop::composite, with `isolated` and `knockout` those of the group it lies in.
void compositeGroup(const PixelArea& onWhite, const PixelArea& onBlack, const PixelArea& page, float alpha,
                    pdf::BlendMode blend, const std::vector<uint8_t>* mask, const PixelArea* isolated,
                    const PixelArea* knockout);

// Runs `paint` (ordinary GDI drawing onto `dc` within `r`, device pixels) so that it shows at
// `opacity` (0..1) only and combines with what lies under it by `blend`: the pixels are kept
// before, and each one the paint changed moves that fraction of the way to the blend of the
// two. Where no layer can be made the paint is drawn opaque and normal.
// `isolated` and `knockout` are as for Backdrop::composite.
void paintComposited(HDC dc, const RECT& r, float opacity, pdf::BlendMode blend, const std::function<void()>& paint,
                     const PixelArea* isolated = nullptr, const PixelArea* knockout = nullptr);

}  // namespace reader
