// Owns one GDI font.
#pragma once
#include <windows.h>

// Deletes its font on destruction or reset, so a handle taken from get() must not be used
// afterwards.
class GdiFont {
public:
    GdiFont() = default;
    explicit GdiFont(HFONT f) : f_(f) {}
    ~GdiFont() { reset(); }
    GdiFont(const GdiFont&) = delete;
    GdiFont& operator=(const GdiFont&) = delete;
    HFONT get() const { return f_; }
    void reset(HFONT f = nullptr) {
        if (f_) DeleteObject(f_);
        f_ = f;
    }

private:
    HFONT f_ = nullptr;
};
