// Conversions between the engine's Unicode strings and Win32 UTF-16.
#pragma once
#include <string>

namespace reader {

// BSTR arguments may be plain NUL-terminated buffers without a length prefix (the program hands
// one to LoadFile), so they are read up to the NUL, never with SysStringLen.
inline std::wstring fromArg(const wchar_t* s) { return s ? std::wstring(s) : std::wstring(); }

inline std::wstring toWide(const std::u16string& s) { return std::wstring(s.begin(), s.end()); }

// UTF-16 to UTF-8 (what the engine takes for names); unpaired surrogates become U+FFFD.
inline std::string toUtf8(const std::wstring& s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = char16_t(s[i]);
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && char16_t(s[i + 1]) >= 0xDC00 && char16_t(s[i + 1]) < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (char16_t(s[++i]) - 0xDC00);
        else if (c >= 0xD800 && c < 0xE000)
            c = 0xFFFD;
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// UTF-32 to UTF-16, surrogate pairs for planes above the first; invalid code points become U+FFFD.
inline std::wstring toWide(const std::u32string& s) {
    std::wstring out;
    out.reserve(s.size());
    for (char32_t c : s) {
        if (c >= 0x110000 || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(wchar_t(0xD800 + (c >> 10)));
            out.push_back(wchar_t(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(wchar_t(c));
        }
    }
    return out;
}

}  // namespace reader
