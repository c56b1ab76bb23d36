// One owner per kind of GDI resource.
#pragma once
#include <windows.h>

namespace reader {

// Any GDI object made with Create* (pen, brush, font, bitmap, region).
template <class H>
class GdiObject {
public:
    GdiObject() = default;
    explicit GdiObject(H h) : h_(h) {}
    ~GdiObject() { reset(); }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    GdiObject(GdiObject&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    GdiObject& operator=(GdiObject&& o) noexcept { if (this != &o) { reset(); h_ = o.h_; o.h_ = nullptr; } return *this; }
    void reset(H h = nullptr) { if (h_) DeleteObject(h_); h_ = h; }
    H get() const { return h_; }
    explicit operator bool() const { return h_ != nullptr; }
private:
    H h_ = nullptr;
};

// Selects an object into a DC for one scope.
class Selected {
public:
    Selected(HDC dc, HGDIOBJ obj) : dc_(dc), old_(SelectObject(dc, obj)) {}
    ~Selected() { SelectObject(dc_, old_); }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;
private:
    HDC dc_;
    HGDIOBJ old_;
};

// Saves the DC's state (clip, transform, modes) for one scope.
class SavedDc {
public:
    explicit SavedDc(HDC dc) : dc_(dc), id_(SaveDC(dc)) {}
    ~SavedDc() { RestoreDC(dc_, id_); }
    SavedDc(const SavedDc&) = delete;
    SavedDc& operator=(const SavedDc&) = delete;
private:
    HDC dc_;
    int id_;
};

// A window's DC from GetDC.
class WindowDc {
public:
    explicit WindowDc(HWND w) : w_(w), dc_(GetDC(w)) {}
    ~WindowDc() { if (dc_) ReleaseDC(w_, dc_); }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC get() const { return dc_; }
private:
    HWND w_;
    HDC dc_;
};

// A memory DC from CreateCompatibleDC (also the printer DC from PrintDlg: DeleteDC frees both).
class OwnedDc {
public:
    explicit OwnedDc(HDC dc = nullptr) : dc_(dc) {}
    ~OwnedDc() { if (dc_) DeleteDC(dc_); }
    OwnedDc(const OwnedDc&) = delete;
    OwnedDc& operator=(const OwnedDc&) = delete;
    HDC get() const { return dc_; }
private:
    HDC dc_;
};

// The header of an uncompressed DIB of width x height pixels of `bits` each, top row first.
inline BITMAPINFO topDownDib(int width, int height, WORD bits) {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = bits;
    bi.bmiHeader.biCompression = BI_RGB;
    return bi;
}

inline COLORREF toColorRef(unsigned rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

}  // namespace reader
