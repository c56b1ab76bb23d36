// loadFont: picks the loader by /Subtype and turns every failure into the fallback font.
#include <exception>

#include "font/font.h"
#include "font/font_loaders.h"
#include "font/simple_font.h"

namespace pdf {

// Each path ends in a usable font: what the loaders throw as std::exception is caught below and
// control drops to the named fallback at the end.
std::shared_ptr<Font> loadFont(PdfFile& file, const Object& fontObj) {
    Object font = file.resolve(fontObj);
    if (!font.isDict()) {
        // A null font object gets the fallback silently; only a wrong type is reported.
        if (!fontObj.isNull()) file.warn("font: not a dictionary, using a fallback");
        return makeFallbackFont();
    }
    const Dict& dict = font.dict();
    std::string subtype = file.get(dict, "Subtype").str();
    std::string baseFont = file.get(dict, "BaseFont").str();
    try {
        if (subtype == "Type0") return loadCompositeFont(file, dict);
        if (subtype != "Type3") {
            // Tried before the subtype dispatch because such a font claims an ordinary simple
            // subtype. A null result from the loader falls through to normal loading.
            if (const char* cmap = mislabelledCjkCMap(file, dict))
                if (auto f = loadMislabelledCjkFont(file, dict, cmap)) return f;
        }
        if (subtype == "Type3") return loadSimpleFont(file, dict, SimpleKind::Type3);
        if (subtype == "TrueType") return loadSimpleFont(file, dict, SimpleKind::TrueType);
        if (subtype != "Type1" && subtype != "MMType1")
            file.warn("font " + baseFont + ": unknown subtype '" + subtype + "', read as Type1");
        // An unknown or missing subtype ends up here too, after the warning.
        return loadSimpleFont(file, dict, SimpleKind::Type1);
    } catch (const std::exception& e) {
        file.warn("font " + baseFont + ": " + e.what() + ", using a fallback");
    }
    return makeFallbackFont(baseFont);
}

}  // namespace pdf
