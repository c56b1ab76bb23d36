/*
 * Finds glyph names for codes and metrics for the standard fonts. A BaseFont name is first cleaned
 * and looked up exactly; failing that, its family prefix and style words choose a name from a
 * fixed table, which byName turns into metrics. standardWidth then searches such metrics by glyph
 * name. Results point into shared tables rather than copies, and null or -1 tells the caller that
 * nothing matched.
 */
#include "font/encodings.h"

#include <algorithm>
#include <cstring>

#include "font/expert_sets.h"

namespace pdf {

const char* const* encodingNames(BaseEncoding e) {
    switch (e) {
    case BaseEncoding::Standard: return glyphdata::kStandardEncoding;
    case BaseEncoding::MacExpert: return macExpertEncoding();
    case BaseEncoding::WinAnsi: return glyphdata::kWinAnsiEncoding;
    case BaseEncoding::MacRoman: return glyphdata::kMacRomanEncoding;
    case BaseEncoding::PdfDoc: return glyphdata::kPdfDocEncoding;
    case BaseEncoding::Symbol: return glyphdata::kSymbolEncoding;
    case BaseEncoding::ZapfDingbats: return glyphdata::kZapfDingbatsEncoding;
    case BaseEncoding::None: break;
    }
    return nullptr;
}

BaseEncoding encodingByName(const std::string& name) {
    if (name == "WinAnsiEncoding") return BaseEncoding::WinAnsi;
    if (name == "MacRomanEncoding") return BaseEncoding::MacRoman;
    if (name == "StandardEncoding") return BaseEncoding::Standard;
    if (name == "MacExpertEncoding") return BaseEncoding::MacExpert;
    if (name == "PDFDocEncoding") return BaseEncoding::PdfDoc;
    return BaseEncoding::None;
}

namespace {

const glyphdata::StandardMetrics* byName(const char* name) {
    for (std::size_t i = 0; i < glyphdata::kStandardFontCount; ++i)
        if (std::strcmp(glyphdata::kStandardFonts[i].fontName, name) == 0) return &glyphdata::kStandardFonts[i];
    return nullptr;
}

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

}  // namespace

const glyphdata::StandardMetrics* standardFontByStyle(bool fixedPitch, bool serif, bool bold, bool italic) {
    static const char* const kNames[3][4] = {
        {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"},
        {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"},
        {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"},
    };
    int family = fixedPitch ? 2 : serif ? 1 : 0;
    // The columns are plain, bold, italic, bold italic, so the index is bold + 2 * italic: a bold
    // italic serif font gives row 1, column 3, Times-BoldItalic.
    return byName(kNames[family][(bold ? 1 : 0) + (italic ? 2 : 0)]);
}

const glyphdata::StandardMetrics* standardFont(const std::string& baseFont) {
    std::string n = baseFont;
    std::size_t plus = n.find('+');
    // Only a first plus at index 6 marks a tag: "ABCDEF+Arial,BoldItalic" goes on as
    // "Arial,BoldItalic" and ends as Helvetica-BoldOblique.
    if (plus == 6) n = n.substr(7);   // subset tag ABCDEF+
    n.erase(std::remove(n.begin(), n.end(), ' '), n.end());
    if (const auto* exact = byName(n.c_str())) return exact;
    bool bold = contains(n, "Bold") || contains(n, "Black") || contains(n, "Heavy");
    bool italic = contains(n, "Italic") || contains(n, "Oblique");
    // The prefix tests accept names with a suffix, and a name shorter than the prefix just doesn't
    // match. Symbol and Dingbats ignore the style words.
    if (n.compare(0, 6, "Symbol") == 0) return byName("Symbol");
    if (n.compare(0, 12, "ZapfDingbats") == 0 || n.compare(0, 8, "Dingbats") == 0) return byName("ZapfDingbats");
    if (n.compare(0, 9, "Helvetica") == 0 || n.compare(0, 5, "Arial") == 0) return standardFontByStyle(false, false, bold, italic);
    if (n.compare(0, 5, "Times") == 0) return standardFontByStyle(false, true, bold, italic);
    if (n.compare(0, 7, "Courier") == 0) return standardFontByStyle(true, false, bold, italic);
    return nullptr;
}

int standardWidth(const glyphdata::StandardMetrics& m, const char* glyph) {
    const auto* end = m.widths + m.count;
    // The binary search needs m.widths sorted by name in strcmp order. lower_bound gives the first
    // entry not below the glyph, which is a hit only if it is equal.
    const auto* it = std::lower_bound(m.widths, end, glyph, [](const glyphdata::WidthEntry& e, const char* g) {
        return std::strcmp(e.name, g) < 0;
    });
    if (it != end && std::strcmp(it->name, glyph) == 0) return it->width;
    return -1;
}

}  // namespace pdf
