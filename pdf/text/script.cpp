#include "text/script.h"

namespace pdf::text {

bool isCjk(char32_t c) {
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

bool isDigit(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9) ||
           (c >= 0xFF10 && c <= 0xFF19);
}

bool isNumberSeparator(char32_t c) {
    return c == '.' || c == ',' || c == ':' || c == '/' || c == '-' || c == '+' || c == '%' ||
           c == 0x066B || c == 0x066C;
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

char32_t mirrored(char32_t c) {
    switch (c) {
        case '(': return ')';
        case ')': return '(';
        case '[': return ']';
        case ']': return '[';
        case '{': return '}';
        case '}': return '{';
        case '<': return '>';
        case '>': return '<';
        case 0x00AB: return 0x00BB;
        case 0x00BB: return 0x00AB;
        case 0x2039: return 0x203A;
        case 0x203A: return 0x2039;
        default: return c;
    }
}

}  // namespace pdf::text
