// Glyph choice for drawing with an embedded program: glyph names for Type 1 and CFF simple fonts,
// the cmap rules of ISO 32000-1 9.6.6.4 for TrueType simple fonts, and CID to glyph id for CIDFonts.
#include "font/embedded_glyphs.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>

#include "font/encodings.h"
#include "font/font_descriptor.h"
#include "font/font_loaders.h"
#include "font/glyph_names.h"

namespace pdf {
namespace {

// Glyph ids of a CFF charset: at most 64 Ki glyphs, CIDs 16 bits.
constexpr std::size_t kMaxCffCids = 1u << 16;

std::shared_ptr<FontProgram> programOf(const FontDescriptorInfo& desc) {
    auto p = std::make_shared<FontProgram>();
    p->kind = desc.programKind;
    p->bytes = desc.program;
    p->id = FontProgram::newId();
    return p;
}

std::string lowered(const std::string& s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool has(const std::string& lower, const char* word) { return lower.find(word) != std::string::npos; }

// The kind of face a font without a program is drawn in: the standard 14 by their names, other
// well-known names by theirs, else the descriptor's flags.
SubstituteFont::Style styleOf(const std::string& name, const FontDescriptorInfo& desc,
                              const glyphdata::StandardMetrics* std14) {
    using Style = SubstituteFont::Style;
    if (std14) {
        const std::string f = std14->fontName;
        if (f == "Symbol") return Style::Symbol;
        if (f == "ZapfDingbats") return Style::Dingbats;
        if (f.compare(0, 7, "Courier") == 0) return Style::Mono;
        if (f.compare(0, 5, "Times") == 0) return Style::Serif;
        return Style::Sans;
    }
    const std::string n = lowered(name);
    if (has(n, "dingbat")) return Style::Dingbats;
    for (const char* w : {"courier", "mono", "consol", "typewriter", "lucidaconsole", "fixed"})
        if (has(n, w)) return Style::Mono;
    if (has(n, "sans") || has(n, "arial") || has(n, "helvetica") || has(n, "verdana") || has(n, "tahoma") ||
        has(n, "gothic"))
        return Style::Sans;
    for (const char* w : {"times", "serif", "roman", "georgia", "garamond", "minion", "palatino", "bookman",
                          "antiqua", "cambria", "century", "baskerville", "caslon", "bodoni", "schoolbook", "cmr"})
        if (has(n, w)) return Style::Serif;
    if (desc.hasFlags) {
        if (desc.flags & kFlagFixedPitch) return Style::Mono;
        if (desc.flags & kFlagSerif) return Style::Serif;
    }
    return Style::Sans;
}

std::shared_ptr<SubstituteFont> substituteOf(const std::string& baseFont, const FontDescriptorInfo& desc,
                                             const glyphdata::StandardMetrics* std14) {
    auto sub = std::make_shared<SubstituteFont>();
    sub->name = baseFont.size() > 7 && baseFont[6] == '+' ? baseFont.substr(7) : baseFont;
    const std::string styleName = lowered(std14 ? std::string(std14->fontName) : sub->name);
    sub->style = styleOf(sub->name, desc, std14);
    sub->bold = has(styleName, "bold") || has(styleName, "black") || has(styleName, "heavy") ||
                has(styleName, "demi") || (desc.hasFlags && (desc.flags & kFlagForceBold));
    sub->italic = has(styleName, "italic") || has(styleName, "oblique") ||
                  (!std14 && desc.hasFlags && (desc.flags & kFlagItalic));
    sub->symbolic = desc.symbolic();
    sub->id = FontProgram::newId();
    return sub;
}

// The Mac OS Roman code of a glyph name, or -1 (for the (1,0) cmap).
int macRomanCode(const std::string& name) {
    const char* const* mac = encodingNames(BaseEncoding::MacRoman);
    for (int c = 0; c < 256; ++c)
        if (mac[c] && name == mac[c]) return c;
    return -1;
}

// ISO 32000-1 9.6.6.4: a nonsymbolic font maps the code's glyph name to Unicode and looks that up
// in the (3,1) cmap, else to a Mac OS Roman code for the (1,0) cmap; a symbolic one looks the code
// up in (3,0) (also at F000 + code and its neighbours) and then in (1,0). What neither gives is
// looked up by name in the post table, and a program without any cmap is indexed by the code.
uint32_t trueTypeGlyphOf(const TrueTypeInfo& tt, int code, const std::string& name, bool symbolic) {
    if (!symbolic && !name.empty()) {
        std::u32string u;
        if (const auto* uni = tt.cmap(3, 1)) {
            if (glyphNameToUnicode(name, u) && u.size() == 1)
                if (uint16_t g = uni->glyph(u[0])) return g;
        }
        if (const auto* mac = tt.cmap(1, 0)) {
            const int m = macRomanCode(name);
            if (m >= 0)
                if (uint16_t g = mac->glyph(uint32_t(m))) return g;
        }
    }
    if (!name.empty())
        if (uint16_t g = tt.glyphByName(name)) return g;
    if (uint16_t g = trueTypeGlyph(tt, code)) return g;
    if (tt.cmaps().empty()) return uint32_t(code);
    return 0;
}

}  // namespace

uint64_t FontProgram::newId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

std::size_t EmbeddedGlyphs::bytes() const {
    std::size_t n = sizeof(*this) + table_.size() * sizeof(uint32_t);
    if (program_) {
        n += sizeof(FontProgram) + program_->bytes->size();
        for (const auto& s : program_->glyphNames) n += sizeof(s) + s.size();
    }
    if (substitute_) {
        n += sizeof(SubstituteFont) + substitute_->name.size() + substitute_->unicode.size() * sizeof(char32_t);
        for (const auto& s : substitute_->glyphNames) n += sizeof(s) + s.size();
    }
    return n;
}

uint32_t EmbeddedGlyphs::glyph(const FontChar& ch) const {
    if (!composite_) return ch.code < table_.size() ? table_[ch.code] : (byName_ ? ch.code : 0);
    if (table_.empty()) return ch.cid;
    return ch.cid < table_.size() ? table_[ch.cid] : 0;
}

std::shared_ptr<const EmbeddedGlyphs> EmbeddedGlyphs::load(PdfFile& file, const Object& fontObj,
                                                           std::size_t maxProgramBytes) {
    Object font = file.resolve(fontObj);
    if (!font.isDict()) return nullptr;
    const Dict& dict = font.dict();
    const std::string subtype = file.get(dict, "Subtype").str();
    if (subtype == "Type3") return nullptr;
    const std::string baseFont = file.get(dict, "BaseFont").str();
    auto out = std::make_shared<EmbeddedGlyphs>();

    if (subtype == "Type0") {
        Object descendants = file.get(dict, "DescendantFonts");
        Object cidFont = descendants.isArray() && !descendants.array().empty() ? file.resolve(descendants.array()[0])
                                                                               : descendants;
        if (!cidFont.isDict()) return nullptr;
        FontDescriptorInfo desc = readFontDescriptor(file, file.get(cidFont.dict(), "FontDescriptor"), baseFont);
        out->substitute_ = substituteOf(baseFont, desc, nullptr);
        out->composite_ = true;
        if (!desc.program || desc.program->size() > maxProgramBytes) return out;
        if (desc.cff && desc.programKind != FontProgram::Kind::TrueType) {
            // CIDFontType0: a CID-keyed CFF finds a CID's glyph through its charset; in a
            // name-keyed one the CID is the glyph id.
            if (desc.cff->cidKeyed()) {
                const uint32_t n = std::min<uint32_t>(desc.cff->numGlyphs(), kMaxCffCids);
                for (uint32_t g = 0; g < n; ++g) {
                    const uint32_t cid = desc.cff->cidOf(g);
                    if (cid >= kMaxCffCids) continue;
                    if (cid >= out->table_.size()) out->table_.resize(cid + 1, 0);
                    if (!out->table_[cid]) out->table_[cid] = g;  // the first glyph of a CID wins
                }
                if (out->table_.empty()) out->table_.push_back(0);  // no charset: every CID is .notdef
            }
        } else if (desc.trueType) {
            std::vector<uint16_t> map;
            readCidToGidMap(file, cidFont.dict(), map);
            out->table_.assign(map.begin(), map.end());
        } else if (!desc.type1()) {
            return out;
        }
        out->program_ = programOf(desc);
        return out;
    }

    const SimpleKind kind = subtype == "TrueType" ? SimpleKind::TrueType : SimpleKind::Type1;
    FontDescriptorInfo desc = readFontDescriptor(file, file.get(dict, "FontDescriptor"), baseFont);
    SimpleFontNames named = simpleFontNames(file, dict, kind, desc);
    {
        std::shared_ptr<SubstituteFont> sub = substituteOf(baseFont, desc, named.std14);
        sub->glyphNames.assign(named.names.begin(), named.names.end());
        sub->unicode.assign(256, 0);
        std::u32string u;
        for (std::size_t c = 0; c < 256; ++c) {
            u.clear();
            if (!named.names[c].empty() && glyphNameToUnicode(named.names[c], u, named.isDingbats) && u.size() == 1)
                sub->unicode[c] = u[0];
        }
        out->substitute_ = std::move(sub);
    }
    if (!desc.program || desc.program->size() > maxProgramBytes) return out;
    auto program = programOf(desc);
    const bool cmapRules = desc.trueType && (desc.programKind == FontProgram::Kind::TrueType ||
                                             (desc.programKind == FontProgram::Kind::OpenType &&
                                              !desc.trueType->cmaps().empty() && kind == SimpleKind::TrueType));
    if (cmapRules) {
        out->table_.resize(256);
        for (int c = 0; c < 256; ++c)
            out->table_[std::size_t(c)] = trueTypeGlyphOf(*desc.trueType, c, named.names[std::size_t(c)], named.symbolic);
    } else {
        out->byName_ = true;
        program->glyphNames.assign(named.names.begin(), named.names.end());
    }
    out->program_ = std::move(program);
    return out;
}

}  // namespace pdf
