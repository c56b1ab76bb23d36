/*
 * Finds what a piece of text is drawn with. outline tries the glyph of the font's own program,
 * then a substitute's glyph; when it returns null, chooseFamily, isBold and isItalic can pick the
 * arguments for get, which makes a system font and keeps it by family, style, height and angle.
 */
#include "view/font_cache.h"

#include <algorithm>

namespace reader {
namespace {

// Fonts kept at once; a document at one zoom uses a few dozen.
constexpr std::size_t kMaxFonts = 256;

// Only `s` is lowered, so `word` must be given in lower case.
bool contains(const std::string& s, const char* word) {
    std::string lower(s);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower.find(word) != std::string::npos;
}

}  // namespace

// The order of the tests decides: a name such as "DejaVu Sans Mono" is Mono because "mono" is
// looked for first, and a name that matches nothing is Sans.
FontFamily chooseFamily(const std::string& fontName, const std::wstring& text) {
    if (hasCjk(text)) return FontFamily::Chinese;
    if (contains(fontName, "courier") || contains(fontName, "mono") || contains(fontName, "consol"))
        return FontFamily::Mono;
    // "serif" counts only without "sans": "LiberationSerif" is Serif, while "MS Sans Serif" falls
    // through to Sans.
    if (contains(fontName, "times") || (contains(fontName, "serif") && !contains(fontName, "sans")) ||
        contains(fontName, "roman") || contains(fontName, "georgia") || contains(fontName, "garamond") ||
        contains(fontName, "cmr") || contains(fontName, "minion") || contains(fontName, "song") ||
        contains(fontName, "ming"))
        return FontFamily::Serif;
    return FontFamily::Sans;
}

bool isBold(const std::string& n) { return contains(n, "bold") || contains(n, "black") || contains(n, "heavy"); }
bool isItalic(const std::string& n) { return contains(n, "italic") || contains(n, "oblique"); }

const GlyphOutline* FontCache::outline(const pdf::GlyphShape& shape, const std::wstring& text, float m[6]) {
    if (const GlyphOutline* o = outlines_.get(shape)) {
        std::copy(shape.m, shape.m + 6, m);
        return o;
    }
    pdf::GlyphShape drawn;
    bool embolden = false;
    // The substitute brings its own matrix in `drawn`, so `m` is copied from there and not from
    // `shape`. When null is returned `m` is left unwritten.
    if (!substitutes_.glyph(shape, text, outlines_, drawn, embolden)) return nullptr;
    const GlyphOutline* o = outlines_.get(drawn, embolden);
    if (o) std::copy(drawn.m, drawn.m + 6, m);
    return o;
}

HFONT FontCache::get(FontFamily family, bool bold, bool italic, int heightPx, int escapement) {
    const Key key{int(family), bold, italic, heightPx, escapement};
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second.get();
    // Emptying the map deletes every font in it, so a handle from an earlier call must not be
    // kept, or left selected in a DC, across a call to get.
    if (fonts_.size() >= kMaxFonts) fonts_.clear();
    LOGFONTW lf = {};
    lf.lfHeight = -heightPx;  // negative: the em height, not the cell height
    lf.lfEscapement = lf.lfOrientation = escapement;
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = italic;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = ANTIALIASED_QUALITY;
    const wchar_t* face = L"Arial";
    switch (family) {
    case FontFamily::Sans: face = L"Arial"; lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS; break;
    case FontFamily::Serif: face = L"Times New Roman"; lf.lfPitchAndFamily = VARIABLE_PITCH | FF_ROMAN; break;
    case FontFamily::Mono: face = L"Courier New"; lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN; break;
    case FontFamily::Chinese: face = L"AR PL UMing TW"; lf.lfCharSet = CHINESEBIG5_CHARSET; break;
    }
    lstrcpynW(lf.lfFaceName, face, LF_FACESIZE);
    HFONT f = CreateFontIndirectW(&lf);
    fonts_.emplace(key, GdiObject<HFONT>(f));
    return f;
}

}  // namespace reader
