#include "page_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "util/file_handle.h"
#include "view/font_cache.h"
#include "view/gdi.h"
#include "view/image_cache.h"
#include "view/page_painter.h"

namespace renderbench {
namespace {

constexpr float kPointsPerInch = 72.0f;
// Page sizes are rounded up after this much slack (pixels), so that 612 pt at 50 dpi, which is
// 425.0000x in float arithmetic, stays 425 rather than 426.
constexpr float kSizeSlack = 1e-3f;

int pixels(float points, float dpi) { return int(std::ceil(points * dpi / kPointsPerInch - kSizeSlack)); }

}  // namespace

RasterResult rasterise(reader::LoadedDocument& doc, int index, float dpi, Raster& out) {
    const pdf::PageInfo& info = doc.pageInfo(index);
    const int w = std::max(1, pixels(info.width, dpi)), h = std::max(1, pixels(info.height, dpi));
    if (static_cast<long long>(w) * h > kMaxPagePixels) return RasterResult::TooLarge;

    BITMAPINFO bi = {};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h /* top row first */, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    unsigned char* bits = nullptr;
    reader::GdiObject<HBITMAP> bitmap(
        CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0));
    reader::OwnedDc dc(CreateCompatibleDC(nullptr));
    if (!bitmap || !bits || !dc.get()) return RasterResult::Failed;
    {
        reader::Selected select(dc.get(), bitmap.get());
        PatBlt(dc.get(), 0, 0, w, h, WHITENESS);
        reader::FontCache fonts;
        reader::ImageCache images;
        reader::PagePainter painter(dc.get(), fonts, images, reader::PagePlacement{dpi / kPointsPerInch, 0, 0});
        try {
            painter.paint(doc.drawing(index));
        } catch (...) {
            return RasterResult::Failed;  // the engine gave up on the page (limits, damage)
        }
        GdiFlush();
    }
    const std::size_t stride = (std::size_t(w) * 3 + 3) & ~std::size_t(3);  // DIB rows end on 4 bytes
    out.width = w;
    out.height = h;
    out.rgb.resize(std::size_t(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = bits + stride * y;
        unsigned char* dst = &out.rgb[std::size_t(y) * w * 3];
        for (int x = 0; x < w; ++x) {
            dst[3 * x] = row[3 * x + 2];
            dst[3 * x + 1] = row[3 * x + 1];
            dst[3 * x + 2] = row[3 * x];
        }
    }
    return RasterResult::Drawn;
}

bool writePpm(const std::wstring& path, const Raster& r) {
    reader::FileHandle f(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f.valid()) return false;
    char head[64];
    const int n = std::snprintf(head, sizeof head, "P6\n%d %d\n255\n", r.width, r.height);
    DWORD done = 0;
    if (!WriteFile(f.get(), head, DWORD(n), &done, nullptr) || done != DWORD(n)) return false;
    // In pieces: one WriteFile takes at most 4 GB, and smaller writes keep the system's buffers small.
    constexpr std::size_t kChunk = 1u << 24;
    for (std::size_t at = 0; at < r.rgb.size(); at += kChunk) {
        const DWORD len = DWORD(std::min(kChunk, r.rgb.size() - at));
        if (!WriteFile(f.get(), &r.rgb[at], len, &done, nullptr) || done != len) return false;
    }
    return true;
}

}  // namespace renderbench
