/*
 * Converts between BSTR and system code page text by measuring first, then filling a buffer of
 * that size; a failed measurement yields an empty string.
 */
#include "widestring.h"

#include <cwchar>
#include <string>

WideString::WideString(const AnsiString& s) {
    if (s.IsEmpty()) return;
    int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), s.Length(), nullptr, 0);
    if (n <= 0) return;
    // n counts no terminator because the source length was passed explicitly; SysAllocStringLen
    // adds one itself.
    bstr_ = SysAllocStringLen(nullptr, static_cast<UINT>(n));
    if (bstr_) MultiByteToWideChar(CP_ACP, 0, s.c_str(), s.Length(), bstr_, n);
}

AnsiString WideString::ToAnsi() const {
    int len = Length();
    if (len == 0) return AnsiString();
    int n = WideCharToMultiByte(CP_ACP, 0, bstr_, len, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return AnsiString();
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, bstr_, len, &out[0], n, nullptr, nullptr);
    return AnsiString(std::move(out));
}

bool operator==(const WideString& a, const WideString& b) {
    int n = a.Length();
    // Testing n first keeps null pointers out of wmemcmp, so a null string equals an empty one.
    return n == b.Length() && (n == 0 || std::wmemcmp(a.bstr_, b.bstr_, n) == 0);
}
