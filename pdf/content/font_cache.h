// Fonts loaded once per document: pages and forms that share a font resource share the object.
#pragma once
#include <map>
#include <memory>

#include "core/file.h"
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

private:
    std::map<Ref, std::shared_ptr<Font>> byRef_;
    std::shared_ptr<Font> fallback_;
};

}  // namespace content
}  // namespace pdf
