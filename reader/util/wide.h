// Conversions between the engine's Unicode strings and Win32 UTF-16, through the engine's own
// encoders (pdf/api/unicode.h).
#pragma once
#include <cwctype>
#include <string>
#include <string_view>

#include "api/unicode.h"

namespace reader {

// BSTR arguments may be plain NUL-terminated buffers without a length prefix (the program hands
// one to LoadFile), so they are read up to the NUL, never with SysStringLen.
inline std::wstring fromArg(const wchar_t* s) { return s ? std::wstring(s) : std::wstring(); }

// wchar_t is UTF-16 on Windows: the same code units either way.
inline std::wstring toWide(const std::u16string& s) { return std::wstring(s.begin(), s.end()); }

inline std::wstring toWide(const std::u32string& s) { return toWide(pdf::api::toUtf16(s)); }

// UTF-16 to UTF-8 (what the engine takes for names); unpaired surrogates become U+FFFD.
inline std::string toUtf8(const std::wstring& s) {
    return pdf::api::toUtf8(pdf::api::fromUtf16(std::u16string(s.begin(), s.end())));
}

// Names hosts pass (modes, commands, members) compare without regard to case.
inline bool equalsNoCase(std::wstring_view a, const wchar_t* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    return i == a.size() && b[i] == 0;
}

}  // namespace reader
