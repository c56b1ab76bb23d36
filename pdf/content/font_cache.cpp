/*
 * Keeps fonts and embedded glyph programs in separate maps keyed by reference: fonts stay as long
 * as the cache, while glyph programs are dropped, least recently used first, to make room under a
 * byte limit.
 */
#include "content/font_cache.h"

namespace pdf {
namespace content {

std::shared_ptr<Font> FontCache::get(PdfFile& file, const Object& entry) {
    if (!entry.isRef()) return loadFont(file, entry);
    auto it = byRef_.find(entry.ref());
    if (it != byRef_.end()) return it->second;
    std::shared_ptr<Font> font = loadFont(file, entry);
    byRef_.emplace(entry.ref(), font);
    return font;
}

std::shared_ptr<Font> FontCache::fallback(PdfFile& file) {
    if (!fallback_) fallback_ = loadFont(file, Object::null());
    return fallback_;
}

std::shared_ptr<const EmbeddedGlyphs> FontCache::embedded(PdfFile& file, const Object& entry) {
    const std::size_t limit = file.limits().maxFontProgramBytes;
    if (!entry.isRef()) return EmbeddedGlyphs::load(file, entry, limit);
    ++uses_;
    auto it = embedded_.find(entry.ref());
    if (it != embedded_.end()) {
        it->second.lastUse = uses_;
        return it->second.glyphs;
    }
    Kept k;
    k.glyphs = EmbeddedGlyphs::load(file, entry, limit);
    k.bytes = k.glyphs ? k.glyphs->bytes() : 0;
    k.lastUse = uses_;
    // Room is made before inserting: with a limit of 100, 90 held and 30 wanted, entries go until
    // at most 70 remain. An empty map ends the loop, whatever the new entry's size.
    while (embeddedBytes_ + k.bytes > limit && !embedded_.empty()) {
        auto oldest = embedded_.begin();
        for (auto e = embedded_.begin(); e != embedded_.end(); ++e)
            if (e->second.lastUse < oldest->second.lastUse) oldest = e;
        embeddedBytes_ -= oldest->second.bytes;
        // Callers still holding the shared pointer keep the evicted glyphs alive.
        embedded_.erase(oldest);
    }
    embeddedBytes_ += k.bytes;
    return embedded_.emplace(entry.ref(), std::move(k)).first->second.glyphs;
}

}  // namespace content
}  // namespace pdf
