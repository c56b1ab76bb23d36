// Owns one VARIANT: cleared when it goes and before it takes another value.
#pragma once
#include <oleauto.h>

namespace reader {

class Variant {
public:
    Variant() { VariantInit(&v_); }
    ~Variant() { VariantClear(&v_); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;

    const VARIANT& get() const { return v_; }
    // For a call that writes a value: the old one is cleared first.
    VARIANT* put() {
        VariantClear(&v_);
        return &v_;
    }
    // A deep copy of v, by-reference values followed to what they point at; on failure the
    // value held before stays.
    HRESULT copyFrom(const VARIANT& v) {
        VARIANT copy;
        VariantInit(&copy);
        HRESULT hr = VariantCopyInd(&copy, const_cast<VARIANT*>(&v));
        if (FAILED(hr)) return hr;
        VariantClear(&v_);
        v_ = copy;
        return S_OK;
    }
    // A deep copy into a caller's out-parameter, which then owns it.
    HRESULT copyTo(VARIANT* out) const {
        VariantInit(out);
        return VariantCopy(out, const_cast<VARIANT*>(&v_));  // the source is not written
    }
    // Hands the value over to a caller that will clear it; this one is left empty.
    VARIANT release() {
        VARIANT v = v_;
        VariantInit(&v_);
        return v;
    }

private:
    VARIANT v_;
};

}  // namespace reader
