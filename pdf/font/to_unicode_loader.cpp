/*
 * Resolves a font's ToUnicode entry, given as a name or a stream, to a shared CMap; null tells
 * loadSimpleFont to work from glyph names instead.
 */
#include "font/font_loaders.h"
#include "font/predefined_cmaps.h"

namespace pdf {

std::shared_ptr<const CMap> loadToUnicode(PdfFile& file, const Dict& font, const std::string& fontName) {
    Object tu = file.get(font, "ToUnicode");
    if (tu.isName()) {
        if (tu.str() == "Identity-H" || tu.str() == "Identity-V") {
            auto cm = std::make_shared<CMap>();
            // A single range with base 0 makes each code its own code point, so 0x0041 gives
            // U+0041.
            cm->addUnicodeRange(0, 0xFFFF, 0);
            cm->freeze();
            return cm;
        }
        return nullptr;
    }
    if (!tu.isStream()) return nullptr;
    CMapParseOptions opts;
    opts.warn = [&](const std::string& m) { file.warn("font " + fontName + ": ToUnicode: " + m); };
    opts.useCMap = [](const std::string& name) { return predefinedCMap(name); };
    auto cm = parseCMap(file.decode(tu), opts);
    if (!cm->hasUnicode()) {
        file.warn("font " + fontName + ": ToUnicode maps nothing");
        return nullptr;
    }
    return cm;
}

}  // namespace pdf
