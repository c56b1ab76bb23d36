/*
 * Applies opacity, blend modes and masks to ordinary GDI drawing by comparing the target before
 * and after it. A Backdrop is taken first, the paint callback draws straight on the target, and
 * composite then copies the result into a second DeviceLayer, recomputes the changed pixels and
 * puts them back. The order is fixed, since the earlier pixels are gone once painting starts.
 */
#include "view/layer.h"

#include <algorithm>

#include "view/blend.h"

namespace reader {

RECT visibleRect(HDC dc, RECT r) {
    RECT clip;
    const int kind = GetClipBox(dc, &clip);
    RECT out = {0, 0, 0, 0};
    if (kind == NULLREGION || kind == ERROR) return out;
    IntersectRect(&out, &r, &clip);
    return out;
}

DeviceLayer::DeviceLayer(HDC target, const RECT& r)
    : target_(target), left_(r.left), top_(r.top), width_(r.right - r.left), height_(r.bottom - r.top),
      dc_(CreateCompatibleDC(target)) {
    if (width_ <= 0 || height_ <= 0 || (long long)width_ * height_ > kMaxLayerPixels) return;
    if (GetDeviceCaps(target, TECHNOLOGY) != DT_RASDISPLAY) return;
    HDC mem = dc_.get();
    if (!mem) return;
    const BITMAPINFO bi = topDownDib(width_, height_, 32);
    void* bits = nullptr;
    bitmap_.reset(CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap_ || !bits) return;
    old_ = SelectObject(mem, bitmap_.get());
    if (!BitBlt(mem, 0, 0, width_, height_, target, left_, top_, SRCCOPY)) return;
    // GDI may batch drawing, so it is flushed before the bits are read directly.
    GdiFlush();
    // Set last, after the copy has succeeded, so putBack does nothing when an earlier step
    // returned.
    bits_ = static_cast<uint32_t*>(bits);
}

void DeviceLayer::putBack() {
    if (!bits_) return;
    GdiFlush();
    BitBlt(target_, left_, top_, width_, height_, dc_.get(), 0, 0, SRCCOPY);
}

void paintComposited(HDC dc, const RECT& r, float opacity, pdf::BlendMode blend, const std::function<void()>& paint,
                     const PixelArea* isolated) {
    if (!(opacity > 0)) return;
    if (opacity >= 1 && blend == pdf::BlendMode::Normal) {
        paint();
        return;
    }
    Backdrop before(dc, r);
    paint();
    // Without a usable backdrop the paint stays as drawn, at full strength.
    if (before.ok()) before.composite(opacity, blend, isolated);
}

// Without luminosity, a pixel counts as covered if it differs from before, which must then match
// drawn in size. With it, the weights add up to 100 and the 50 rounds: white gives 25550 / 100 =
// 255.
std::vector<uint8_t> maskOf(const PixelArea& drawn, const PixelArea& before, bool luminosity) {
    const std::size_t n = std::size_t(drawn.width) * drawn.height;
    std::vector<uint8_t> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const uint32_t p = drawn.pixels[i];
        if (!luminosity) {
            out[i] = p != before.pixels[i] ? 255 : 0;
            continue;
        }
        const unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        out[i] = uint8_t((r * 30 + g * 59 + b * 11 + 50) / 100);
    }
    return out;
}

void Backdrop::composite(float opacity, pdf::BlendMode blend, const PixelArea* isolated,
                         const std::vector<uint8_t>* mask) {
    if (!before_.ok()) return;
    DeviceLayer after(dc_, seen_);
    if (!after.ok()) return;
    const unsigned a = unsigned(std::clamp(opacity, 0.0f, 1.0f) * 255 + 0.5f);
    const PixelArea was = before_.area(), now = after.area();
    if (blend == pdf::BlendMode::Normal || (isolated && !isolated->pixels)) isolated = nullptr;
    for (int y = 0; y < now.height; ++y) {
        for (int x = 0; x < now.width; ++x) {
            const std::size_t i = std::size_t(y) * now.width + x;
            const uint32_t under = was.pixels[i];
            if (under == now.pixels[i]) continue;
            pdf::BlendMode mode = blend;
            if (isolated) {
                // Shifts the device position into the isolated area; where that area holds the
                // same colour as the backdrop, the paint mixes as Normal instead of blending.
                const int gx = now.left + x - isolated->left, gy = now.top + y - isolated->top;
                if (gx >= 0 && gy >= 0 && gx < isolated->width && gy < isolated->height &&
                    isolated->pixels[std::size_t(gy) * isolated->width + gx] == under)
                    mode = pdf::BlendMode::Normal;
            }
            // Opacity 0.5 gives a = 128, and a mask value of 128 brings it to 64; pixels past the
            // mask's end use a alone.
            const unsigned alpha = mask && i < mask->size() ? (a * (*mask)[i] + 127) / 255 : a;
            now.pixels[i] = mixPixel(under, blendPixel(mode, under, now.pixels[i]), alpha);
        }
    }
    after.putBack();
}

DeviceLayer::~DeviceLayer() {
    // The bitmap must leave the DC before the members are destroyed, as GDI does not delete a
    // selected one.
    if (old_) SelectObject(dc_.get(), old_);
}

}  // namespace reader
