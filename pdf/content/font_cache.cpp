/*
 * Loads fonts on first request and keeps those named by reference, plus one fallback.
 */
#include "content/font_cache.h"

namespace pdf {
namespace content {

std::shared_ptr<Font> FontCache::get(PdfFile& file, const Object& entry) {
    if (!entry.isRef()) return loadFont(file, entry);
    auto it = byRef_.find(entry.ref());
    if (it != byRef_.end()) return it->second;
    std::shared_ptr<Font> font = loadFont(file, entry);
    // Whatever loadFont() returned is stored, so a null result is not tried again.
    byRef_.emplace(entry.ref(), font);
    return font;
}

std::shared_ptr<Font> FontCache::fallback(PdfFile& file) {
    if (!fallback_) fallback_ = loadFont(file, Object::null());
    return fallback_;
}

}  // namespace content
}  // namespace pdf
