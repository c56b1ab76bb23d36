// A counted reference to a COM interface: copying adds a reference, destruction releases it.
// Using an empty one, or handing a filled one out as an out-parameter, is reported through the
// assertion check.
#pragma once
#include <windows.h>

#include <utility>

#include "olecheck.h"

// Source text and lines that the two checks of the holder report. The lines are fixed by the
// program's documented behaviour (its report table), not by where the checks sit in this file.
constexpr const char* kComInterfaceSource = __FILE__;
// Line shown when a filled holder is handed out to be written into.
constexpr int kComInterfaceNotEmptyLine = 2900;
// Line shown when an empty holder is used.
constexpr int kComInterfaceEmptyLine = 2912;

template <class T>
class TComInterface {
public:
    TComInterface() = default;
    // Takes over the caller's reference unless addRef asks for one of its own.
    explicit TComInterface(T* intf, bool addRef = false) : intf_(intf) {
        if (intf_ && addRef) intf_->AddRef();
    }
    TComInterface(const TComInterface& o) : intf_(o.intf_) {
        if (intf_) intf_->AddRef();
    }
    TComInterface(TComInterface&& o) noexcept : intf_(std::exchange(o.intf_, nullptr)) {}
    ~TComInterface() { Reset(); }

    TComInterface& operator=(TComInterface o) noexcept {
        std::swap(intf_, o.intf_);
        return *this;
    }

    void Reset() {
        if (T* p = std::exchange(intf_, nullptr)) p->Release();
    }

    // The interface without a check; may be null.
    T* Get() const { return intf_; }
    bool IsBound() const { return intf_ != nullptr; }
    explicit operator bool() const { return intf_ != nullptr; }

    // The interface for a call: an empty holder runs "intf != 0" and gives null after No or
    // Cancel, so the caller must not call through it then.
    T* Checked() const {
        if (!intf_) {
            if (OleAssertReport("intf != 0", kComInterfaceSource, kComInterfaceEmptyLine) ==
                IDCANCEL)
                OleBreakIfDebugged();
        }
        return intf_;
    }
    T* operator->() const { return Checked(); }

    // Address to be written by a call such as QueryInterface. A filled holder is reported as
    // "intf==0" and, if the user goes on, released first so that nothing leaks.
    T** OutParam() {
        if (intf_) {
            if (OleAssertReport("intf==0", kComInterfaceSource, kComInterfaceNotEmptyLine) ==
                IDCANCEL)
                OleBreakIfDebugged();
            Reset();
        }
        return &intf_;
    }

private:
    T* intf_ = nullptr;
};
