#include "view/layer.h"

#include "view/blend.h"

namespace reader {

RECT visiblePart(HDC dc, RECT r) {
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
    GdiFlush();
    bits_ = static_cast<uint32_t*>(bits);
}

void DeviceLayer::putBack() {
    if (!bits_) return;
    GdiFlush();
    BitBlt(target_, left_, top_, width_, height_, dc_.get(), 0, 0, SRCCOPY);
}

void paintComposited(HDC dc, const RECT& r, float opacity, pdf::BlendMode blend, const std::function<void()>& paint) {
    if (!(opacity > 0)) return;
    if (opacity >= 1 && blend == pdf::BlendMode::Normal) {
        paint();
        return;
    }
    const RECT seen = visiblePart(dc, r);
    DeviceLayer before(dc, seen);
    paint();
    if (!before.ok()) return;
    DeviceLayer after(dc, seen);
    if (!after.ok()) return;
    const unsigned a = unsigned(opacity * 255 + 0.5f);
    const PixelArea was = before.area(), now = after.area();
    const std::size_t n = std::size_t(now.width) * now.height;
    for (std::size_t i = 0; i < n; ++i) {
        if (was.pixels[i] != now.pixels[i])
            now.pixels[i] = mixPixel(was.pixels[i], blendPixel(blend, was.pixels[i], now.pixels[i]), a);
    }
    after.putBack();
}

DeviceLayer::~DeviceLayer() {
    if (old_) SelectObject(dc_.get(), old_);
}

}  // namespace reader
