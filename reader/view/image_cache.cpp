/*
 * Finds, adds and evicts images, with lru_ holding them in order of use, index_ pointing into that
 * list and bytes_ their total size, so the three must change together.
 */
#include "view/image_cache.h"

#include <utility>

namespace reader {

std::shared_ptr<const ScreenImage> ImageCache::find(const ImageKey& key) {
    auto hit = index_.find(key);
    if (hit == index_.end()) return nullptr;
    // splice relinks the node without copying it, so the iterator in index_ stays valid.
    lru_.splice(lru_.begin(), lru_, hit->second);
    return hit->second->second;
}

std::shared_ptr<const ScreenImage> ImageCache::insert(const ImageKey& key, ScreenImage image) {
    auto kept = std::make_shared<const ScreenImage>(std::move(image));
    auto old = index_.find(key);
    // Runs before the size test, so the old image goes even if the new one is too large to keep.
    if (old != index_.end()) erase(old->second);
    const std::size_t size = kept->bytes();
    if (key.source == 0 || size > budget_) return kept;
    while (bytes_ + size > budget_ && !lru_.empty()) erase(std::prev(lru_.end()));
    lru_.emplace_front(key, kept);
    index_[key] = lru_.begin();
    bytes_ += size;
    return kept;
}

void ImageCache::clear() {
    lru_.clear();
    index_.clear();
    bytes_ = 0;
}

void ImageCache::erase(std::list<Entry>::iterator it) {
    bytes_ -= it->second->bytes();
    // The key lives in the list node, so the node must go last.
    index_.erase(it->first);
    lru_.erase(it);
}

}  // namespace reader
