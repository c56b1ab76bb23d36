// A UTF-16 string held as an automation string (BSTR); freed when destroyed.
#pragma once
#include <windows.h>
#include <oleauto.h>

#include <utility>

#include "ansistring.h"

class WideString {
public:
    WideString() = default;
    WideString(const wchar_t* s) : bstr_(s ? SysAllocString(s) : nullptr) {}
    // From 8-bit text in the system code page.
    explicit WideString(const AnsiString& s);
    WideString(const WideString& o)
        : bstr_(o.bstr_ ? SysAllocStringLen(o.bstr_, SysStringLen(o.bstr_)) : nullptr) {}
    WideString(WideString&& o) noexcept : bstr_(std::exchange(o.bstr_, nullptr)) {}
    ~WideString() { SysFreeString(bstr_); }
    WideString& operator=(WideString o) noexcept {
        std::swap(bstr_, o.bstr_);
        return *this;
    }

    // Takes ownership of an automation string that a call handed out.
    static WideString Attach(BSTR s) {
        WideString w;
        w.bstr_ = s;
        return w;
    }
    BSTR Detach() { return std::exchange(bstr_, nullptr); }

    BSTR c_bstr() const { return bstr_; }
    int Length() const { return bstr_ ? static_cast<int>(SysStringLen(bstr_)) : 0; }
    bool IsEmpty() const { return Length() == 0; }
    // To 8-bit text in the system code page.
    AnsiString ToAnsi() const;

    friend bool operator==(const WideString& a, const WideString& b);
    friend bool operator!=(const WideString& a, const WideString& b) { return !(a == b); }

private:
    BSTR bstr_ = nullptr;
};
