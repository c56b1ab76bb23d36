#include "font/symbol_faces.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "font/encodings.h"
#include "font/glyph_names.h"

namespace pdf {

namespace {

// Private-use code points a symbol font's codes are filed under: U+F000 + the one-byte code.
constexpr char32_t kSymbolPuaFirst = 0xF000;
constexpr char32_t kSymbolPuaLast = 0xF0FF;
// Subset tags are six capital letters and a plus sign.
constexpr std::size_t kSubsetTagLength = 7;

struct CodeText {
    uint8_t code;
    char32_t text;
};

// What Wingdings draws at the codes documents use: bullets, boxes, check marks, arrows, circled
// digits, hands, signs. Sorted by code. Codes left out draw pictures with no close character
// (envelopes, folders, computers): they give no text rather than the Latin letter of the code.
constexpr CodeText kWingdings[] = {
    {0x20, 0x0020},  {0x21, 0x270F},  {0x22, 0x2702},  {0x23, 0x2701},  {0x36, 0x231B},  {0x3F, 0x270D},
    {0x41, 0x270C},  {0x42, 0x1F44C}, {0x43, 0x1F44D}, {0x44, 0x1F44E}, {0x45, 0x261C},  {0x46, 0x261E},
    {0x47, 0x261D},  {0x48, 0x261F},  {0x4A, 0x263A},  {0x4B, 0x1F610}, {0x4C, 0x2639},  {0x4D, 0x1F4A3},
    {0x4E, 0x2620},  {0x51, 0x2708},  {0x52, 0x263C},  {0x54, 0x2744},  {0x56, 0x271E},  {0x58, 0x2720},
    {0x59, 0x2721},  {0x5A, 0x262A},  {0x5B, 0x262F},  {0x5C, 0x0950},  {0x5D, 0x2638},  {0x5E, 0x2648},
    {0x5F, 0x2649},  {0x60, 0x264A},  {0x61, 0x264B},  {0x62, 0x264C},  {0x63, 0x264D},  {0x64, 0x264E},
    {0x65, 0x264F},  {0x66, 0x2650},  {0x67, 0x2651},  {0x68, 0x2652},  {0x69, 0x2653},  {0x6C, 0x25CF},
    {0x6D, 0x274D},  {0x6E, 0x25A0},  {0x6F, 0x25A1},  {0x71, 0x2751},  {0x72, 0x2752},  {0x73, 0x2B27},
    {0x74, 0x29EB},  {0x75, 0x25C6},  {0x76, 0x2756},  {0x77, 0x2B25},  {0x78, 0x2327},  {0x7A, 0x2318},
    {0x80, 0x24EA},  {0x81, 0x2460},  {0x82, 0x2461},  {0x83, 0x2462},  {0x84, 0x2463},  {0x85, 0x2464},
    {0x86, 0x2465},  {0x87, 0x2466},  {0x88, 0x2467},  {0x89, 0x2468},  {0x8A, 0x2469},  {0x8B, 0x24FF},
    {0x8C, 0x2776},  {0x8D, 0x2777},  {0x8E, 0x2778},  {0x8F, 0x2779},  {0x90, 0x277A},  {0x91, 0x277B},
    {0x92, 0x277C},  {0x93, 0x277D},  {0x94, 0x277E},  {0x95, 0x277F},  {0x9E, 0x00B7},  {0x9F, 0x2022},
    {0xA0, 0x25AA},  {0xA1, 0x25CB},  {0xA4, 0x25C9},  {0xA5, 0x25CE},  {0xA7, 0x25AA},  {0xA8, 0x25FB},
    {0xAA, 0x2726},  {0xAB, 0x2605},  {0xAC, 0x2736},  {0xAD, 0x2734},  {0xAE, 0x2739},  {0xAF, 0x2735},
    {0xB1, 0x2316},  {0xB2, 0x27E1},  {0xB3, 0x2311},  {0xB5, 0x272A},  {0xB6, 0x2730},  {0xB7, 0x1F550},
    {0xB8, 0x1F551}, {0xB9, 0x1F552}, {0xBA, 0x1F553}, {0xBB, 0x1F554}, {0xBC, 0x1F555}, {0xBD, 0x1F556},
    {0xBE, 0x1F557}, {0xBF, 0x1F558}, {0xC0, 0x1F559}, {0xC1, 0x1F55A}, {0xC2, 0x1F55B}, {0xD5, 0x232B},
    {0xD6, 0x2326},  {0xD8, 0x27A2},  {0xE8, 0x2794},  {0xEF, 0x21E6},  {0xF0, 0x21E8},  {0xF1, 0x21E7},
    {0xF2, 0x21E9},  {0xF3, 0x2B04},  {0xF4, 0x21F3},  {0xF9, 0x25AD},  {0xFA, 0x25AB},  {0xFB, 0x2717},
    {0xFC, 0x2713},  {0xFD, 0x2612},  {0xFE, 0x2611},
};

struct NameText {
    const char* name;
    char32_t text;
};

// Delta stays the INCREMENT the glyph list gives: the reference readers agree on it, and it is
// the mathematical sign as often as the letter.
constexpr NameText kSymbolGreek[] = {{"Omega", 0x03A9}, {"mu", 0x03BC}};

bool startsWith(const std::string& s, const char* prefix) {
    std::size_t n = std::char_traits<char>::length(prefix);
    return s.size() >= n && s.compare(0, n, prefix) == 0;
}

}  // namespace

SymbolFace symbolFaceOf(const std::string& baseFont) {
    std::string n = baseFont;
    if (n.size() > kSubsetTagLength && n[kSubsetTagLength - 1] == '+') n = n.substr(kSubsetTagLength);
    n.erase(std::remove(n.begin(), n.end(), ' '), n.end());
    std::string lower;
    for (char c : n) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (startsWith(lower, "wingdings")) {
        // "Wingdings2", "Wingdings-2", "Wingdings3": other faces with other codes.
        const std::size_t rest = std::char_traits<char>::length("wingdings");
        std::size_t k = rest;
        if (k < lower.size() && (lower[k] == '-' || lower[k] == '_')) ++k;
        if (k < lower.size() && std::isdigit(static_cast<unsigned char>(lower[k]))) return SymbolFace::None;
        return SymbolFace::Wingdings;
    }
    // Fonts drawn in Symbol's place, metric-compatible with its code layout.
    for (const char* standIn : {"opensymbol", "standardsymbolsps", "standardsyml"})
        if (startsWith(lower, standIn)) return SymbolFace::Symbol;
    if (startsWith(lower, "symbol")) {
        // "Symbol", "SymbolMT", "Symbol,Bold", "Symbol-Regular", "SymbolMT-Identity-H"; not other
        // families named after it.
        std::string tail = lower.substr(std::char_traits<char>::length("symbol"));
        if (startsWith(tail, "mt")) tail = tail.substr(2);
        if (tail.empty() || tail[0] == ',' || tail[0] == '-') return SymbolFace::Symbol;
    }
    return SymbolFace::None;
}

bool symbolFaceText(SymbolFace face, uint8_t code, std::u32string& out) {
    out.clear();
    if (face == SymbolFace::Wingdings) {
        auto it = std::lower_bound(std::begin(kWingdings), std::end(kWingdings), code,
                                   [](const CodeText& e, uint8_t c) { return e.code < c; });
        if (it == std::end(kWingdings) || it->code != code) return false;
        out.assign(1, it->text);
        return true;
    }
    if (face == SymbolFace::Symbol) {
        const char* name = encodingNames(BaseEncoding::Symbol)[code];
        if (!name) return false;
        return symbolGreekName(name, out) || glyphNameToUnicode(name, out);
    }
    return false;
}

bool symbolPrivateUseCode(const std::u32string& text, uint8_t& code) {
    if (text.size() != 1 || text[0] < kSymbolPuaFirst || text[0] > kSymbolPuaLast) return false;
    code = static_cast<uint8_t>(text[0] - kSymbolPuaFirst);
    return true;
}

bool isPrivateUse(char32_t c) {
    return (c >= 0xE000 && c <= 0xF8FF) || (c >= 0xF0000 && c <= 0x10FFFD);
}

bool symbolGreekName(const std::string& name, std::u32string& out) {
    for (const NameText& e : kSymbolGreek) {
        if (name == e.name) {
            out.assign(1, e.text);
            return true;
        }
    }
    return false;
}

}  // namespace pdf
