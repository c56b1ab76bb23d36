#include "view/substitute_faces.h"

#include <algorithm>
#include <cwctype>

namespace reader {
namespace {

// One face's program at most: the Latin, symbol and dingbat faces are a few hundred kilobytes;
// CJK faces, tens of megabytes, are left to the stand-in fonts.
constexpr DWORD kMaxFaceBytes = 16u << 20;
// Programs kept at once, in bytes: a document uses a handful of faces.
constexpr std::size_t kMaxProgramBytes = 48u << 20;
// Glyph choices kept at once (a few dozen bytes each), and fonts' face lists.
constexpr std::size_t kMaxFound = 1u << 16;
constexpr std::size_t kMaxCandidateLists = 1024;
// A substitute's glyph is narrowed to the font's width by at most this factor: past it the width
// is damage, or the face is of another kind altogether.
constexpr float kMaxNarrowing = 2.0f;
// The slant given to an italic font's glyphs in a face without an italic (tan 12 degrees, as
// FreeType's and GDI's simulated obliques lean).
constexpr float kSlant = 0.2126f;
// GetFontData's table tag of a TrueType collection's header ('ttcf', as the DWORD reads it).
constexpr DWORD kCollectionTag = 0x66637474;

// Lower case, without spaces, hyphens and underscores: "Times New Roman" and "TimesNewRoman" fold alike.
std::wstring fold(const std::wstring& s) {
    std::wstring out;
    for (wchar_t c : s)
        if (c != L' ' && c != L'-' && c != L'_') out.push_back(wchar_t(std::towlower(c)));
    return out;
}

bool endsWith(const std::wstring& s, const wchar_t* tail) {
    const std::size_t n = wcslen(tail);
    return s.size() > n && s.compare(s.size() - n, n, tail) == 0;
}

// The installed faces like each style, best first: the URW clones of the standard 14 (Ghostscript
// and most Linux systems carry them: Times, Helvetica and Courier in their own designs), then the
// Windows core fonts metric-compatible with them, then the Liberation and DejaVu faces.
const std::vector<std::wstring>& styleFaces(pdf::SubstituteFont::Style style) {
    using Style = pdf::SubstituteFont::Style;
    static const std::vector<std::wstring> serif = {L"Nimbus Roman", L"Times New Roman", L"Liberation Serif",
                                                    L"DejaVu Serif"};
    static const std::vector<std::wstring> sans = {L"Nimbus Sans", L"Arial", L"Liberation Sans", L"DejaVu Sans"};
    static const std::vector<std::wstring> mono = {L"Nimbus Mono PS", L"Courier New", L"Liberation Mono",
                                                   L"DejaVu Sans Mono"};
    // Symbol's glyphs go by name in its URW clone, by code in Windows' Symbol (a symbol cmap),
    // and the Greek letters and mathematical signs by their characters in the text faces.
    static const std::vector<std::wstring> symbol = {L"Standard Symbols PS", L"Symbol", L"Nimbus Roman",
                                                     L"Times New Roman", L"Liberation Serif", L"DejaVu Serif"};
    // ZapfDingbats' names (a1, a2, ...) stand for the Unicode dingbats, which these faces have.
    static const std::vector<std::wstring> dingbats = {L"D050000L", L"Segoe UI Symbol", L"DejaVu Sans"};
    switch (style) {
    case Style::Serif: return serif;
    case Style::Mono: return mono;
    case Style::Symbol: return symbol;
    case Style::Dingbats: return dingbats;
    case Style::Sans: break;
    }
    return sans;
}

// Faces of many symbols, tried last for a character the style's faces lack.
const wchar_t* const kLastFaces[] = {L"Segoe UI Symbol", L"DejaVu Sans"};

int CALLBACK addFamily(const LOGFONTW* lf, const TEXTMETRICW*, DWORD, LPARAM param) {
    auto& families = *reinterpret_cast<std::map<std::wstring, std::wstring>*>(param);
    if (lf->lfFaceName[0] != L'@')  // the vertical forms of CJK faces
        families.emplace(fold(lf->lfFaceName), lf->lfFaceName);
    return 1;
}

bool isCjkChar(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || c >= 0x20000;
}

// The one character `text` is (a surrogate pair joined), else 0.
char32_t singleChar(const std::wstring& text) {
    if (text.size() == 1) return (text[0] >= 0xD800 && text[0] <= 0xDFFF) ? 0 : char32_t(text[0]);
    if (text.size() == 2 && text[0] >= 0xD800 && text[0] <= 0xDBFF && text[1] >= 0xDC00 && text[1] <= 0xDFFF)
        return 0x10000 + ((char32_t(text[0]) - 0xD800) << 10) + (char32_t(text[1]) - 0xDC00);
    return 0;
}

}  // namespace

bool hasCjk(const std::wstring& text) {
    for (wchar_t c : text)
        if (isCjkChar(char32_t(c)) || (c >= 0xD800 && c <= 0xDBFF)) return true;
    return false;
}

HDC SubstituteFaces::dc() {
    if (!dc_) dc_ = std::make_unique<OwnedDc>(CreateCompatibleDC(nullptr));
    return dc_->get();
}

const std::map<std::wstring, std::wstring>& SubstituteFaces::families() {
    if (!enumerated_ && dc()) {
        enumerated_ = true;
        LOGFONTW lf = {};
        lf.lfCharSet = DEFAULT_CHARSET;
        EnumFontFamiliesExW(dc(), &lf, addFamily, reinterpret_cast<LPARAM>(&families_), 0);
    }
    return families_;
}

std::vector<std::wstring> SubstituteFaces::candidates(const pdf::SubstituteFont& font) {
    std::vector<std::wstring> out;
    const auto add = [&](const std::wstring& face) {
        if (std::find(out.begin(), out.end(), face) == out.end()) out.push_back(face);
    };
    // The font itself where it is installed: its name up to the style ("Arial,Bold",
    // "Verdana-Italic"), less the suffixes of PostScript names ("TimesNewRomanPS-BoldMT").
    std::wstring name(font.name.begin(), font.name.end());  // PDF names are ASCII in practice
    name = name.substr(0, name.find_first_of(L",-"));
    std::wstring key = fold(name);
    const auto& installed = families();
    for (int round = 0; round < 3 && !key.empty(); ++round) {
        auto it = installed.find(key);
        if (it != installed.end()) {
            add(it->second);
            break;
        }
        bool cut = false;
        for (const wchar_t* tail : {L"psmt", L"mt", L"ps", L"std", L"pro", L"bold", L"italic", L"regular"})
            if (endsWith(key, tail)) {
                key.resize(key.size() - wcslen(tail));
                cut = true;
                break;
            }
        if (!cut) break;
    }
    for (const std::wstring& face : styleFaces(font.style)) add(face);
    for (const wchar_t* face : kLastFaces) add(face);
    return out;
}

std::shared_ptr<const pdf::FontProgram> SubstituteFaces::program(const std::wstring& face, bool bold, bool italic) {
    const auto key = std::make_tuple(face, bold, italic);
    auto it = programs_.find(key);
    if (it != programs_.end()) return it->second;
    std::shared_ptr<pdf::FontProgram> made;
    HDC dc = this->dc();
    if (dc && face.size() < LF_FACESIZE) {
        LOGFONTW lf = {};
        lf.lfHeight = -64;  // any size: the program is the same
        lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = italic;
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.lfOutPrecision = OUT_OUTLINE_PRECIS;
        lstrcpynW(lf.lfFaceName, face.c_str(), LF_FACESIZE);
        GdiObject<HFONT> font(CreateFontIndirectW(&lf));
        if (font) {
            Selected sel(dc, font.get());
            wchar_t got[LF_FACESIZE] = {};
            // GDI gives some other face for one it does not have: that is no answer here.
            const bool same = GetTextFaceW(dc, LF_FACESIZE, got) > 0 && lstrcmpiW(got, face.c_str()) == 0;
            // A face of a collection: its tables' offsets count from the collection's start,
            // which GetFontData does not give with them.
            const bool collection = GetFontData(dc, kCollectionTag, 0, nullptr, 0) != GDI_ERROR;
            const DWORD size = same && !collection ? GetFontData(dc, 0, 0, nullptr, 0) : GDI_ERROR;
            if (size != GDI_ERROR && size >= 12 && size <= kMaxFaceBytes) {
                auto bytes = std::make_shared<std::string>(size, '\0');
                if (GetFontData(dc, 0, 0, &(*bytes)[0], size) == size) {
                    made = std::make_shared<pdf::FontProgram>();
                    made->kind = bytes->compare(0, 4, "OTTO") == 0 ? pdf::FontProgram::Kind::OpenType
                                                                   : pdf::FontProgram::Kind::TrueType;
                    made->bytes = std::move(bytes);
                    made->id = pdf::FontProgram::newId();
                }
            }
        }
    }
    const std::size_t size = made ? made->bytes->size() : 0;
    if (programBytes_ + size > kMaxProgramBytes) {
        // The glyphs found keep their programs too: both go.
        programs_.clear();
        found_.clear();
        programBytes_ = 0;
    }
    programBytes_ += size;
    return programs_.emplace(key, std::move(made)).first->second;
}

SubstituteFaces::Found SubstituteFaces::find(const pdf::SubstituteFont& font, uint32_t code, char32_t unicode,
                                             GlyphOutlines& outlines) {
    auto lists = candidates_.find(font.id);
    if (lists == candidates_.end()) {
        if (candidates_.size() >= kMaxCandidateLists) candidates_.clear();
        lists = candidates_.emplace(font.id, candidates(font)).first;
    }
    static const std::string none;
    const bool simple = !font.glyphNames.empty();
    const std::string& name = simple && code < font.glyphNames.size() ? font.glyphNames[code] : none;
    const uint32_t symbolCode = simple && code < 0x100 ? code : 0x100;  // composite fonts: by character only
    for (const std::wstring& face : lists->second) {
        std::shared_ptr<const pdf::FontProgram> p = program(face, font.bold, font.italic);
        Found f;
        if (p && outlines.find(p, unicode, name, symbolCode, f.glyph, f.advance)) {
            bool bold = false, italic = false;
            outlines.style(p, bold, italic);
            f.emboldened = font.bold && !bold;
            f.slanted = font.italic && !italic;
            f.program = std::move(p);
            return f;
        }
    }
    return Found();
}

bool SubstituteFaces::glyph(const pdf::GlyphShape& shape, const std::wstring& text, GlyphOutlines& outlines,
                            pdf::GlyphShape& out, bool& embolden) {
    if (!shape.substitute || hasCjk(text)) return false;
    const pdf::SubstituteFont& font = *shape.substitute;
    const bool simple = !font.glyphNames.empty() && shape.code < font.glyphNames.size();
    char32_t unicode = simple && shape.code < font.unicode.size() ? font.unicode[shape.code] : 0;
    if (!unicode) unicode = singleChar(text);
    if (!simple && !unicode) return false;
    const std::pair<uint64_t, uint32_t> key{font.id, simple ? shape.code : uint32_t(unicode)};
    auto it = found_.find(key);
    if (it == found_.end()) {
        Found f = find(font, shape.code, unicode, outlines);
        if (found_.size() >= kMaxFound) found_.clear();
        it = found_.emplace(key, std::move(f)).first;
    }
    const Found& f = it->second;
    if (!f.program) return false;
    out = shape;
    out.program = f.program;
    out.glyph = f.glyph;
    out.byName = false;
    // A glyph wider than the font says is narrowed to its cell, so that it never runs into the
    // next; a narrower one keeps its shape (stretched, its strokes would thicken) and stands in
    // its cell, as the reference renderer draws it.
    if (shape.width > 0 && f.advance > 0) {
        const float fit = std::clamp(shape.width / f.advance, 1 / kMaxNarrowing, 1.0f);
        out.m[0] *= fit;
        out.m[1] *= fit;
    }
    if (f.slanted) {  // x leans by the glyph's height times the slant, whatever the narrowing
        out.m[2] += kSlant * shape.m[0];
        out.m[3] += kSlant * shape.m[1];
    }
    embolden = f.emboldened;
    return true;
}

}  // namespace reader
