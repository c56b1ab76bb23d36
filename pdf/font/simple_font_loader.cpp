// Simple fonts: per code, the glyph name (base encoding, built-in encoding, Differences), the
// Unicode text (ToUnicode, glyph name, embedded program tables, heuristics) and the width.
#include <cctype>
#include <cmath>

#include "font/encodings.h"
#include "font/font_descriptor.h"
#include "font/font_loaders.h"
#include "font/glyph_names.h"
#include "font/simple_font.h"
#include "font/symbol_faces.h"
#include "font/type1.h"

namespace pdf {

namespace {

// Differences arrays list at most 256 codes; more entries than this are damage.
constexpr std::size_t kMaxDifferences = 4096;
// Width of a glyph when neither the PDF nor any metrics know it: half an em.
constexpr float kUnknownWidth = 0.5f;
// Type 3 fonts whose glyph names are only their codes: the codes read as ASCII text from the
// space to the tilde, and only when this many codes are named so (one name proves no pattern).
constexpr int kFirstAsciiText = 0x20;
constexpr int kLastAsciiText = 0x7E;
constexpr int kMinCodeNames = 3;
// A one-byte code has at most three decimal digits.
constexpr std::size_t kMaxCodeDigits = 3;

using Names = SimpleFontNames::Names;

bool usable(const std::u32string& s) {
    return !s.empty() && !(s.size() == 1 && (s[0] < 0x20 || s[0] == 0xFFFD));
}

void fillFrom(Names& names, const char* const* table) {
    for (int c = 0; c < 256; ++c) names[c] = table && table[c] ? table[c] : std::string();
}

// The program's own encoding: Type 1 clear text, or CFF. Empty when there is none.
bool builtinEncoding(const FontDescriptorInfo& desc, Names& names) {
    if (desc.type1()) {
        std::vector<std::string> enc;
        bool standard = false;
        if (!parseType1Encoding(*desc.program, enc, standard)) return false;
        if (standard) fillFrom(names, encodingNames(BaseEncoding::Standard));
        else for (int c = 0; c < 256; ++c) names[c] = enc[c];
        return true;
    }
    if (desc.cff && !desc.cff->cidKeyed()) {
        const auto& enc = desc.cff->encoding();
        if (enc.size() != 256) return false;
        for (int c = 0; c < 256; ++c) names[c] = enc[c];
        return true;
    }
    return false;
}

// Returns whether any code got a name from it.
bool applyDifferences(PdfFile& file, const Object& diffs, Names& names) {
    if (!diffs.isArray()) return false;
    bool any = false;
    int code = -1;
    std::size_t n = 0;
    for (const Object& item : diffs.array()) {
        if (++n > kMaxDifferences) break;
        Object v = file.resolve(item);
        if (v.isNumber()) {
            code = static_cast<int>(v.integer());
        } else if (v.isName()) {
            if (code >= 0 && code < 256) {
                names[code] = v.str();
                any = true;
            }
            if (code >= 0) ++code;
        }
    }
    return any;
}

// True when every code with a glyph name is named by letters and then the code in decimal, and no
// name means anything of its own (see the Type 3 step of loadSimpleFont).
bool namesAreCodes(const Names& names) {
    int named = 0;
    std::u32string u;
    for (int c = 0; c < 256; ++c) {
        const std::string& n = names[c];
        if (n.empty() || n == ".notdef") continue;
        std::size_t k = 0;
        while (k < n.size() && std::isalpha(static_cast<unsigned char>(n[k]))) ++k;
        if (k == n.size() || n.size() - k > kMaxCodeDigits || glyphNameToUnicode(n, u)) return false;
        int v = 0;
        for (; k < n.size(); ++k) {
            if (!std::isdigit(static_cast<unsigned char>(n[k]))) return false;
            v = v * 10 + (n[k] - '0');
        }
        if (v != c) return false;
        ++named;
    }
    return named >= kMinCodeNames;
}

// True when every code the ToUnicode maps gives exactly the ZapfDingbats character of its glyph
// name, and at least one does.
bool toUnicodeIsDingbatNames(const CMap& toUnicode, const Names& names) {
    int same = 0;
    std::u32string mapped, dingbat;
    for (int c = 0; c < 256; ++c) {
        if (!toUnicode.unicode(static_cast<uint32_t>(c), mapped)) continue;
        if (names[c].empty() || !glyphNameToUnicode(names[c], dingbat, true) || dingbat != mapped) return false;
        ++same;
    }
    return same > 0;
}

void readType3(PdfFile& file, const Dict& font, SimpleFont& f, const Names& names) {
    auto info = std::make_unique<Font::Type3Info>();
    Object m = file.get(font, "FontMatrix");
    if (m.isArray() && m.array().size() == 6) {
        double v[6];
        for (int i = 0; i < 6; ++i) v[i] = file.resolve(m.array()[static_cast<std::size_t>(i)]).number();
        if (std::isfinite(v[0] * v[3] - v[1] * v[2]) && v[0] * v[3] - v[1] * v[2] != 0)
            for (int i = 0; i < 6; ++i) info->matrix[i] = v[i];
        else
            file.warn("font " + f.name() + ": singular FontMatrix, using the default");
    }
    info->charProcs = file.get(font, "CharProcs");
    if (!info->charProcs.isDict()) info->charProcs = Object::null();
    info->resources = file.get(font, "Resources");
    if (!info->resources.isDict()) info->resources = Object::null();
    info->glyphNames.assign(names.begin(), names.end());
    f.type3_ = std::move(info);
}

}  // namespace

std::vector<char32_t> glyphUnicode(const TrueTypeInfo& tt) {
    std::vector<char32_t> out;
    if (const TrueTypeInfo::Cmap* uc = tt.unicodeCmap()) {
        for (const auto& e : uc->map) {
            if (e.second >= out.size()) out.resize(std::size_t(e.second) + 1, 0);
            if (!out[e.second] && e.first >= 0x20) out[e.second] = static_cast<char32_t>(e.first);
        }
    }
    // Subsetters file glyphs at private-use code points of their own; a post name that means a
    // character says more.
    const auto& names = tt.glyphNames();
    std::u32string u;
    for (std::size_t g = 0; g < names.size(); ++g) {
        if (g < out.size() && out[g] && !isPrivateUse(out[g])) continue;
        if (names[g].empty() || !glyphNameToUnicode(names[g], u) || u.size() != 1 || isPrivateUse(u[0])) continue;
        if (g >= out.size()) out.resize(g + 1, 0);
        out[g] = u[0];
    }
    return out;
}

// A code's glyph in a TrueType program without a usable name: (3,0) symbol cmap (codes at
// F000/F100/F200 + code), then (1,0) Macintosh, then the Unicode cmap.
uint16_t trueTypeGlyph(const TrueTypeInfo& tt, int code) {
    if (const auto* sym = tt.cmap(3, 0)) {
        for (uint32_t base : {0u, 0xF000u, 0xF100u, 0xF200u})
            if (uint16_t g = sym->glyph(base + static_cast<uint32_t>(code))) return g;
    }
    if (const auto* mac = tt.cmap(1, 0))
        if (uint16_t g = mac->glyph(static_cast<uint32_t>(code))) return g;
    // A symbolic font with only a Unicode cmap: producers put the codes there as they are.
    if (const auto* uni = tt.unicodeCmap()) {
        for (uint32_t base : {0u, 0xF000u})
            if (uint16_t g = uni->glyph(base + static_cast<uint32_t>(code))) return g;
    }
    return 0;
}

SimpleFontNames simpleFontNames(PdfFile& file, const Dict& font, SimpleKind kind, const FontDescriptorInfo& desc) {
    SimpleFontNames out;
    const std::string baseFont = file.get(font, "BaseFont").str();
    out.std14 = kind == SimpleKind::Type3 ? nullptr : standardFont(baseFont);
    out.isSymbolFont = out.std14 && std::string(out.std14->fontName) == "Symbol";
    out.isDingbats = out.std14 && std::string(out.std14->fontName) == "ZapfDingbats";
    out.symbolic = desc.hasFlags ? desc.symbolic() : (out.isSymbolFont || out.isDingbats);
    Names& names = out.names;
    Object enc = file.get(font, "Encoding");
    BaseEncoding base = BaseEncoding::None;
    if (enc.isName()) base = encodingByName(enc.str());
    else if (enc.isDict()) base = encodingByName(file.get(enc.dict(), "BaseEncoding").str());
    out.baseNamed = base != BaseEncoding::None;
    if (base != BaseEncoding::None) {
        fillFrom(names, encodingNames(base));
    } else if (kind == SimpleKind::Type3 || !builtinEncoding(desc, names)) {
        // No base named and no program encoding: the standard font's own, else Standard
        // (a symbolic TrueType font keeps its codes for the cmap lookup below; without a
        // program there is no cmap, and viewers draw the codes as Standard text).
        if (out.isSymbolFont || out.isDingbats)
            fillFrom(names, encodingNames(out.isSymbolFont ? BaseEncoding::Symbol : BaseEncoding::ZapfDingbats));
        else if (kind == SimpleKind::Type1 || (kind == SimpleKind::TrueType && (!out.symbolic || !desc.trueType)))
            fillFrom(names, encodingNames(BaseEncoding::Standard));
    }
    if (enc.isDict()) {
        out.differences = applyDifferences(file, file.get(enc.dict(), "Differences"), names);
    }
    return out;
}

std::shared_ptr<Font> loadSimpleFont(PdfFile& file, const Dict& font, SimpleKind kind) {
    auto f = std::make_shared<SimpleFont>();
    std::string baseFont = file.get(font, "BaseFont").str();
    f->setName(baseFont);
    FontDescriptorInfo desc = readFontDescriptor(file, file.get(font, "FontDescriptor"), baseFont);
    f->setMetrics(desc.ascent, desc.descent);

    // 1. Glyph names per code.
    SimpleFontNames named = simpleFontNames(file, font, kind, desc);
    const Names& names = named.names;
    const glyphdata::StandardMetrics* std14 = named.std14;
    const bool isDingbats = named.isDingbats;
    const bool symbolic = named.symbolic;

    // 2. Unicode per code.
    auto toUnicode = loadToUnicode(file, font, baseFont);
    const bool codeNames = kind == SimpleKind::Type3 && namesAreCodes(names);
    if (codeNames && toUnicode && toUnicodeIsDingbatNames(*toUnicode, names)) {
        // "a65" is also a ZapfDingbats name: a converter that looked the code names up there wrote
        // pictures for every letter. The map says nothing the names do not.
        file.warn("font " + baseFont + ": ToUnicode gives the dingbats of glyph names that are codes, ignored");
        toUnicode = nullptr;
    }
    const bool saysToUnicode = font.has("ToUnicode");  // even one that maps nothing
    std::vector<char32_t> gidUni;
    if (desc.trueType) gidUni = glyphUnicode(*desc.trueType);
    // Symbol and Wingdings by name: their codes are Greek and pictures, whatever the encoding
    // names say, and producers write their ToUnicode as U+F000 + code.
    const SymbolFace face = kind == SimpleKind::Type3 ? SymbolFace::None : symbolFaceOf(baseFont);
    auto textOf = [&](int c, std::u32string& u) {
        if (toUnicode && toUnicode->unicode(static_cast<uint32_t>(c), u) && usable(u)) {
            uint8_t symbolCode;
            // A Wingdings code mapped to itself is a map written without looking at the font.
            const bool echoesCode = face == SymbolFace::Wingdings && u.size() == 1 && u[0] == static_cast<char32_t>(c);
            if (echoesCode) symbolCode = static_cast<uint8_t>(c);
            else if (face == SymbolFace::None || !symbolPrivateUseCode(u, symbolCode)) return;
            // A picture the face has no character for: no text rather than a private-use code.
            std::u32string drawn;
            symbolFaceText(face, symbolCode, drawn);
            u = drawn;
            return;
        }
        u.clear();
        if (face == SymbolFace::Wingdings) {
            symbolFaceText(face, static_cast<uint8_t>(c), u);
            return;
        }
        const std::string& name = names[c];
        if (face == SymbolFace::Symbol && symbolGreekName(name, u)) return;
        if (!name.empty() && glyphNameToUnicode(name, u, isDingbats)) return;
        uint16_t symbolGlyph = 0;  // the code's glyph in a symbolic program's own cmap
        if (desc.trueType) {
            uint16_t g = 0;
            if (!name.empty()) g = desc.trueType->glyphByName(name);
            if (!g && (symbolic || name.empty())) g = symbolGlyph = trueTypeGlyph(*desc.trueType, c);
            if (g && g < gidUni.size() && gidUni[g]) { u.assign(1, gidUni[g]); return; }
        }
        uint32_t id;
        if (!name.empty() && glyphNameToId(name, id) && id < gidUni.size() && gidUni[id]) { u.assign(1, gidUni[id]); return; }
        if (!name.empty() && glyphNameHeuristic(name, u)) return;
        if (face == SymbolFace::Symbol) {
            symbolFaceText(face, static_cast<uint8_t>(c), u);
            return;
        }
        // A symbolic program that files the code in its cmap but names nothing, in a font with
        // no ToUnicode: producers mark text fonts symbolic when they subset them, and viewers
        // show such codes as the text of the code, as for a symbolic font with no program (see
        // simpleFontNames). A ToUnicode, even one that maps nothing, leaves such codes without text.
        if (symbolGlyph && name.empty() && !saysToUnicode) {
            const char* winAnsi = encodingNames(BaseEncoding::WinAnsi)[c];
            if (winAnsi) glyphNameToUnicode(winAnsi, u);
        }
    };
    std::u32string u;
    for (int c = 0; c < 256; ++c) {
        u.clear();
        textOf(c, u);
        f->setUnicode(c, u);
    }
    if (codeNames && !toUnicode) {
        // Bitmap fonts of TeX's converters name each glyph after its code ("a65", "j65"): the
        // names carry nothing but the code, and TeX's text fonts keep ASCII letters, digits and
        // most punctuation at their ASCII codes. Other codes stay without text.
        file.warn("font " + baseFont + ": Type 3 glyph names are their codes, reading the codes as ASCII");
        for (int c = kFirstAsciiText; c <= kLastAsciiText; ++c) {
            f->unicode(c, u);
            if (u.empty() && !names[c].empty()) f->setUnicode(c, std::u32string(1, static_cast<char32_t>(c)));
        }
    }

    // 3. Widths, in text-space units.
    double scale = 0.001;
    if (kind == SimpleKind::Type3) {
        readType3(file, font, *f, names);
        scale = f->type3_->matrix[0];
    }
    float missing = static_cast<float>(desc.missingWidth * scale);
    Object widths = file.get(font, "Widths");
    if (widths.isArray()) {
        int first = static_cast<int>(file.get(font, "FirstChar").integer());
        for (int c = 0; c < 256; ++c) f->width[c] = missing;
        const Array& w = widths.array();
        for (std::size_t i = 0; i < w.size(); ++i) {
            long long c = first + static_cast<long long>(i);
            if (c < 0) continue;
            if (c > 255) break;
            double v = file.resolve(w[i]).number();
            f->width[static_cast<std::size_t>(c)] = std::isfinite(v) ? static_cast<float>(v * scale) : missing;
        }
    } else {
        const glyphdata::StandardMetrics* metrics = std14;
        if (!metrics && kind != SimpleKind::Type3) {
            bool bold = baseFont.find("Bold") != std::string::npos || (desc.flags & kFlagForceBold);
            metrics = standardFontByStyle(desc.flags & kFlagFixedPitch, desc.flags & kFlagSerif, bold, desc.flags & kFlagItalic);
            if (!std14) file.warn("font " + baseFont + ": no Widths, borrowing standard metrics");
        }
        for (int c = 0; c < 256; ++c) {
            int w = -1;
            if (metrics && !names[c].empty()) w = standardWidth(*metrics, names[c].c_str());
            f->width[c] = w >= 0 ? w / 1000.0f : (missing > 0 ? missing : kUnknownWidth);
        }
    }
    return f;
}

}  // namespace pdf
