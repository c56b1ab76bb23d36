// Fonts loaded once per document: pages and forms that share a font resource share the object.
#pragma once
#include <map>
#include <memory>

#include "core/file.h"
#include "font/embedded_glyphs.h"
#include "font/font.h"

namespace pdf {
namespace content {

class FontCache {
public:
    // `entry` is the unresolved value from a /Font resource dictionary. Referenced fonts are
    // cached by reference; a direct dictionary is loaded each time (callers cache per name).
    std::shared_ptr<Font> get(PdfFile& file, const Object& entry);
    // Stands in when text is shown before any Tf.
    std::shared_ptr<Font> fallback(PdfFile& file);

    // The drawing pass's: the font's embedded program and glyph choice (or the substitute to draw
    // without one), read on first use and kept while the programs kept stay within
    // Limits::maxFontProgramBytes. Null for Type 3 fonts.
    std::shared_ptr<const EmbeddedGlyphs> embedded(PdfFile& file, const Object& entry);

private:
    std::map<Ref, std::shared_ptr<Font>> byRef_;
    struct Kept {
        std::shared_ptr<const EmbeddedGlyphs> glyphs;  // may be null: a Type 3 font
        std::size_t bytes = 0;
        uint64_t lastUse = 0;
    };
    std::map<Ref, Kept> embedded_;
    std::size_t embeddedBytes_ = 0;
    uint64_t uses_ = 0;
    std::shared_ptr<Font> fallback_;
};

}  // namespace content
}  // namespace pdf
