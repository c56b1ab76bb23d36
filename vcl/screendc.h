// The screen's device context for one scope, and the resolution read from it: the form's
// scaling, the ActiveX host's HIMETRIC extents and text measuring all take it from here.
#pragma once
#include <windows.h>

class ScreenDC {
public:
    ScreenDC() : dc_(GetDC(nullptr)) {}
    ~ScreenDC() {
        if (dc_) ReleaseDC(nullptr, dc_);
    }
    ScreenDC(const ScreenDC&) = delete;
    ScreenDC& operator=(const ScreenDC&) = delete;
    HDC Get() const { return dc_; }

private:
    HDC dc_;
};

// The screen's pixels per inch along each axis; 0 where the system cannot tell.
struct ScreenResolution {
    int x, y;
};

inline ScreenResolution ScreenPixelsPerInch() {
    ScreenDC dc;
    return {GetDeviceCaps(dc.Get(), LOGPIXELSX), GetDeviceCaps(dc.Get(), LOGPIXELSY)};
}

// HIMETRIC units (0.01 mm) per inch: OLE extents are given in them.
constexpr int kHimetricPerInch = 2540;
