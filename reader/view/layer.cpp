/*
 * Gives GDI drawing opacity, blend modes and masks by comparing pixels from before and after it. A
 * Backdrop copies the rectangle, the caller draws on the DC as usual, and composite() copies it
 * again, reworks the pixels that differ and blits them back. The backdrop must therefore exist
 * before the drawing starts. compositeGroup works on memory alone, recovering a group's opacity
 * from two renderings of it.
 */
#include "view/layer.h"

#include <algorithm>

#include "view/blend.h"

namespace reader {

// GetClipBox answers in logical units, so the DC's mapping must be pixel for pixel for the result
// to agree with `r`.
RECT visibleRect(HDC dc, RECT r) {
    RECT clip;
    const int kind = GetClipBox(dc, &clip);
    RECT out = {0, 0, 0, 0};
    if (kind == NULLREGION || kind == ERROR) return out;
    IntersectRect(&out, &r, &clip);
    return out;
}

// Each early return leaves bits_ null, which is what ok() tests; it is set last, once the copy has
// succeeded. The size is checked in 64 bits before a bitmap is made.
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
    // GDI may batch calls, so the copy must be finished before the bits are read directly.
    GdiFlush();
    bits_ = static_cast<uint32_t*>(bits);
}

void DeviceLayer::putBack() {
    if (!bits_) return;
    GdiFlush();
    BitBlt(target_, left_, top_, width_, height_, dc_.get(), 0, 0, SRCCOPY);
}

// At zero opacity `paint` is not run at all. An opaque, normal paint goes straight to the DC
// without any copy.
void paintComposited(HDC dc, const RECT& r, float opacity, pdf::BlendMode blend, const std::function<void()>& paint,
                     const PixelArea* isolated, const PixelArea* knockout) {
    if (!(opacity > 0)) return;
    if (opacity >= 1 && blend == pdf::BlendMode::Normal) {
        paint();
        return;
    }
    Backdrop before(dc, r);
    paint();
    if (before.ok()) before.composite(opacity, blend, isolated, nullptr, knockout);
}

namespace {

// The pixel of `area` at device (x, y), if the area holds one.
const uint32_t* pixelAt(const PixelArea* area, int x, int y) {
    // Takes device coordinates, so areas covering different rectangles can be compared.
    if (!area || !area->pixels) return nullptr;
    const int ax = x - area->left, ay = y - area->top;
    if (ax < 0 || ay < 0 || ax >= area->width || ay >= area->height) return nullptr;
    return &area->pixels[std::size_t(ay) * area->width + ax];
}

}  // namespace

// `before` is read only for an alpha mask and must then match `drawn` in size. The weights add up
// to 100, so white gives 255 and pure red 77.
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
                         const std::vector<uint8_t>* mask, const PixelArea* knockout) {
    if (!before_.ok()) return;
    DeviceLayer after(dc_, seen_);
    if (!after.ok()) return;
    const unsigned a = unsigned(std::clamp(opacity, 0.0f, 1.0f) * 255 + 0.5f);
    const PixelArea was = before_.area(), now = after.area();
    if (blend == pdf::BlendMode::Normal || (isolated && !isolated->pixels)) isolated = nullptr;
    for (int y = 0; y < now.height; ++y) {
        for (int x = 0; x < now.width; ++x) {
            const std::size_t i = std::size_t(y) * now.width + x;
            uint32_t under = was.pixels[i];
            // Tested against the kept pixel before `knockout` replaces `under`, so a paint that
            // leaves a pixel's colour the same does not count as having touched it.
            if (under == now.pixels[i]) continue;
            if (const uint32_t* start = pixelAt(knockout, now.left + x, now.top + y)) under = *start;
            pdf::BlendMode mode = blend;
            if (const uint32_t* start = pixelAt(isolated, now.left + x, now.top + y))
                if (*start == under) mode = pdf::BlendMode::Normal;
            const unsigned alpha = mask && i < mask->size() ? (a * (*mask)[i] + 127) / 255 : a;
            now.pixels[i] = mixPixel(under, blendPixel(mode, under, now.pixels[i]), alpha);
        }
    }
    after.putBack();
}

// The three areas must be the same size, as one index serves them all. A channel showing 228 on
// white and 100 on black differs by 128, so its opacity is 127 and its colour 100 * 255 / 127,
// about 201.
void compositeGroup(const PixelArea& onWhite, const PixelArea& onBlack, const PixelArea& page, float alpha,
                    pdf::BlendMode blend, const std::vector<uint8_t>* mask, const PixelArea* isolated,
                    const PixelArea* knockout) {
    const unsigned groupAlpha = unsigned(std::clamp(alpha, 0.0f, 1.0f) * 255 + 0.5f);
    if (blend == pdf::BlendMode::Normal || (isolated && !isolated->pixels)) isolated = nullptr;
    for (int y = 0; y < page.height; ++y) {
        for (int x = 0; x < page.width; ++x) {
            const std::size_t i = std::size_t(y) * page.width + x;
            const uint32_t w = onWhite.pixels[i], b = onBlack.pixels[i];
            // Per channel, white - black = 255 (1 - opacity); black = colour x opacity.
            unsigned opacity = 0, channel[3];
            for (int c = 0; c < 3; ++c) {
                const int wc = int(w >> (16 - 8 * c)) & 0xFF, bc = int(b >> (16 - 8 * c)) & 0xFF;
                opacity += unsigned(255 - std::clamp(wc - bc, 0, 255));
                channel[c] = unsigned(bc);
            }
            opacity = (opacity + 1) / 3;
            // The group left this pixel empty; skipping it also keeps the division below from
            // being by zero.
            if (opacity == 0) continue;
            uint32_t colour = 0;
            for (int c = 0; c < 3; ++c) colour |= std::min(255u, (channel[c] * 255 + opacity / 2) / opacity) << (16 - 8 * c);
            uint32_t under = page.pixels[i];
            if (const uint32_t* start = pixelAt(knockout, page.left + x, page.top + y)) under = *start;
            pdf::BlendMode mode = blend;
            if (const uint32_t* start = pixelAt(isolated, page.left + x, page.top + y))
                if (*start == under) mode = pdf::BlendMode::Normal;
            unsigned a = (opacity * groupAlpha + 127) / 255;
            if (mask && i < mask->size()) a = (a * (*mask)[i] + 127) / 255;
            page.pixels[i] = mixPixel(under, blendPixel(mode, under, colour), a);
        }
    }
}

DeviceLayer::~DeviceLayer() {
    // bitmap_ is destroyed before dc_, and GDI does not delete a bitmap still selected into a DC,
    // so the old one goes back first.
    if (old_) SelectObject(dc_.get(), old_);
}

}  // namespace reader
