#include "text/script.h"

#include <array>

namespace pdf::text {

namespace {

bool isDigit(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 0x06F0 && c <= 0x06F9) || (c >= 0xFF10 && c <= 0xFF19) ||
           c == 0x00B2 || c == 0x00B3 || c == 0x00B9 || (c >= 0x2070 && c <= 0x2079) ||
           (c >= 0x2080 && c <= 0x2089);
}

// Pairs of mirrored characters, opening (or "less") side first.
const char32_t kMirrorPairs[][2] = {
    {'(', ')'},       {'[', ']'},       {'{', '}'},       {'<', '>'},       {0x00AB, 0x00BB},
    {0x2039, 0x203A}, {0x2045, 0x2046}, {0x207D, 0x207E}, {0x208D, 0x208E}, {0x2264, 0x2265},
    {0x2329, 0x232A}, {0x27E8, 0x27E9}, {0x27EA, 0x27EB}, {0x3008, 0x3009}, {0x300A, 0x300B},
    {0x300C, 0x300D}, {0x300E, 0x300F}, {0x3010, 0x3011}, {0xFF08, 0xFF09}, {0xFF3B, 0xFF3D},
    {0xFF5B, 0xFF5D},
};

}  // namespace

bool isHyphen(char32_t c) { return c == U'-' || c == 0x2010 || c == 0x2011 || c == 0x00AD; }

bool isCjk(char32_t c) {
    if (c < 0x1100) return false;  // below every CJK block: the common case in Latin text
    return (c >= 0x1100 && c <= 0x11FF) ||    // hangul jamo
           (c >= 0x2E80 && c <= 0x2FDF) ||    // radicals
           (c >= 0x3000 && c <= 0x303F) ||    // CJK symbols and punctuation
           (c >= 0x3040 && c <= 0x30FF) ||    // kana
           (c >= 0x3100 && c <= 0x312F) ||    // bopomofo
           (c >= 0x3130 && c <= 0x318F) ||    // hangul compatibility jamo
           (c >= 0x31A0 && c <= 0x31FF) ||    // bopomofo extended, strokes, kana ext.
           (c >= 0x3200 && c <= 0x4DBF) ||    // enclosed, compatibility, extension A
           (c >= 0x4E00 && c <= 0x9FFF) ||    // unified ideographs
           (c >= 0xAC00 && c <= 0xD7AF) ||    // hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||    // compatibility ideographs
           (c >= 0xFE10 && c <= 0xFE1F) ||    // vertical forms
           (c >= 0xFE30 && c <= 0xFE4F) ||    // CJK compatibility forms
           (c >= 0xFF00 && c <= 0xFFEF) ||    // half-width and full-width forms
           (c >= 0x20000 && c <= 0x3FFFF);    // supplementary ideographic planes
}

bool isRtl(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) ||    // Hebrew, Arabic, Syriac, Thaana, N'Ko, ...
           (c >= 0xFB1D && c <= 0xFDFF) ||    // Hebrew and Arabic presentation forms A
           (c >= 0xFE70 && c <= 0xFEFF) ||    // Arabic presentation forms B
           (c >= 0x10800 && c <= 0x10FFF) ||  // historic RTL scripts
           (c >= 0x1E800 && c <= 0x1EFFF);
}

bool isStrongLtr(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (isRtl(c) || isDigit(c)) return false;
    if (c >= 0x00C0 && c <= 0x024F) return c != 0x00D7 && c != 0x00F7;  // Latin letters
    if (c >= 0x0370 && c <= 0x058F) return true;                          // Greek, Cyrillic, Armenian
    if (c >= 0x0900 && c <= 0x1FFF) return true;                          // Indic ... Greek extended
    if (isCjk(c)) return c >= 0x3040 || c == 0x3005;                      // not CJK punctuation
    if (c >= 0xA000 && c <= 0xD7FF) return true;
    if (c >= 0xFB00 && c <= 0xFB17) return true;
    return c >= 0x10000;
}

namespace {

BidiType classify(char32_t c) {
    if (c == U' ') return BidiType::WS;
    if (isDigit(c)) return BidiType::EN;
    if ((c >= 0x0660 && c <= 0x0669) || c == 0x066B || c == 0x066C) return BidiType::AN;
    if (c == '+' || c == '-' || c == 0x2212 || c == 0xFF0B || c == 0xFF0D) return BidiType::ES;
    if (c == ',' || c == '.' || c == ':' || c == '/' || c == 0x060C || c == 0xFF0C || c == 0xFF0E ||
        c == 0xFF1A)
        return BidiType::CS;
    if (c == '#' || c == '$' || c == '%' || (c >= 0x00A2 && c <= 0x00A5) || c == 0x00B0 || c == 0x00B1 ||
        c == 0x066A || (c >= 0x2030 && c <= 0x2034) || (c >= 0x20A0 && c <= 0x20CF))
        return BidiType::ET;
    if (isRtl(c)) return BidiType::R;
    if (isStrongLtr(c)) return BidiType::L;
    return BidiType::ON;
}

}  // namespace

BidiType bidiType(char32_t c) {
    // Every character of a page is classified; ASCII, most of them in Latin text, from a table.
    static const std::array<BidiType, 128> kAscii = [] {
        std::array<BidiType, 128> t{};
        for (char32_t a = 0; a < t.size(); ++a) t[a] = classify(a);
        return t;
    }();
    return c < kAscii.size() ? kAscii[c] : classify(c);
}

bool isCombiningMark(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0591 && c <= 0x05BD) || c == 0x05BF || c == 0x05C1 ||
           c == 0x05C2 || c == 0x05C4 || c == 0x05C5 || c == 0x05C7 || (c >= 0x0610 && c <= 0x061A) ||
           (c >= 0x064B && c <= 0x065F) || c == 0x0670 || (c >= 0x06D6 && c <= 0x06DC) ||
           (c >= 0x06DF && c <= 0x06E4) || c == 0x06E7 || c == 0x06E8 || (c >= 0x06EA && c <= 0x06ED) ||
           (c >= 0x08D3 && c <= 0x08FF && c != 0x08E2) || (c >= 0xFE20 && c <= 0xFE2F);
}

char32_t mirrored(char32_t c) {
    for (const auto& p : kMirrorPairs) {
        if (c == p[0]) return p[1];
        if (c == p[1]) return p[0];
    }
    return c;
}

bool isOpeningBracket(char32_t c) {
    // "<" and "less or equal" mirror but are operators, not brackets that pair up.
    for (const auto& p : kMirrorPairs)
        if (c == p[0]) return c != '<' && c != 0x2264;
    return false;
}

}  // namespace pdf::text
