// Conversions between the engine's Unicode strings and Win32 UTF-16.
#pragma once
#include <string>

namespace reader {

// BSTR arguments may be plain NUL-terminated buffers without a length prefix (the program hands
// one to LoadFile), so they are read up to the NUL, never with SysStringLen.
inline std::wstring fromArg(const wchar_t* s) { return s ? std::wstring(s) : std::wstring(); }

inline std::wstring toWide(const std::u16string& s) { return std::wstring(s.begin(), s.end()); }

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
