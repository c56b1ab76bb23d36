// Images made ready for the screen, kept across repaints and pages within a byte budget; the
// least recently drawn go first. Bookkeeping only, no Windows calls: it is tested on its own.
#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace reader {

// Bytes of bitmaps the view keeps at most: the images of a few pages of scans at screen
// resolution, so scrolling back and forth does not decode them again, while a 32-bit process
// holding a hostile file stays far from its address-space limit.
constexpr std::size_t kImageCacheBudget = 32u << 20;

// Which image: the engine's image object, its size, for stencil masks the colour painted
// through them (the same mask under two fill colours gives two bitmaps), whether the bitmap
// is kept turned a quarter (rows and columns swapped) for a page that shows it so, and the
// size it was resampled to for drawing at a zoom (0 x 0: its own samples).
struct ImageKey {
    uint64_t source = 0;  // pdf::ImagePaint::source; 0 (an inline image) is never kept
    int width = 0, height = 0;
    uint32_t tint = 0;
    bool transposed = false;
    int drawnWidth = 0, drawnHeight = 0;
    bool operator<(const ImageKey& o) const {
        return std::tie(source, width, height, tint, transposed, drawnWidth, drawnHeight) <
               std::tie(o.source, o.width, o.height, o.tint, o.transposed, o.drawnWidth, o.drawnHeight);
    }
};

// 24-bit pixels, blue first, top row first, each row padded to 4 bytes: what a DIB takes.
// A stencil mask also has `andMask` in the same layout, black where it paints and white where
// the page shows through; its `bgr` is then black where the page shows through, so that
// ANDing the one and ORing the other onto the page paints only the mask's pixels.
struct ScreenImage {
    int width = 0, height = 0;
    std::vector<unsigned char> bgr;
    std::vector<unsigned char> andMask;
    // Opacity per pixel (width*height bytes, top row first, 255 opaque) from a soft mask;
    // empty when the image is opaque or a stencil.
    std::vector<unsigned char> alpha;
    std::size_t bytes() const { return bgr.size() + andMask.size() + alpha.size() + sizeof(ScreenImage); }
};

class ImageCache {
public:
    explicit ImageCache(std::size_t budget = kImageCacheBudget) : budget_(budget) {}

    // The image kept under key, now the most recently used; null when there is none.
    std::shared_ptr<const ScreenImage> find(const ImageKey& key);
    // Keeps `image` under `key` (replacing what was there) and returns it. Least recently used
    // images go until the total fits the budget; an image larger than the whole budget, or one
    // without a source, is returned but not kept. Images being drawn stay valid while their
    // holder keeps the returned pointer, even if evicted meanwhile.
    std::shared_ptr<const ScreenImage> insert(const ImageKey& key, ScreenImage image);
    void clear();

    std::size_t bytes() const { return bytes_; }
    std::size_t count() const { return index_.size(); }
    std::size_t budget() const { return budget_; }

private:
    using Entry = std::pair<ImageKey, std::shared_ptr<const ScreenImage>>;
    void erase(std::list<Entry>::iterator it);

    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::list<Entry> lru_;  // most recently used first
    std::map<ImageKey, std::list<Entry>::iterator> index_;
};

}  // namespace reader
