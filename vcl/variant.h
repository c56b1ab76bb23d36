// TVariant: an automation VARIANT that clears its value when destroyed. TNoParam: one preset to
// mean "optional argument not given" (VT_ERROR, DISP_E_PARAMNOTFOUND).
#pragma once
#include <windows.h>
#include <oleauto.h>

class TVariant : public VARIANT {
public:
    TVariant() { VariantInit(this); }
    TVariant(const TVariant& o) {
        VariantInit(this);
        VariantCopy(this, const_cast<TVariant*>(&o));
    }
    // Deep copy of any VARIANT; the source keeps its value.
    explicit TVariant(const VARIANT& v) {
        VariantInit(this);
        VariantCopy(this, const_cast<VARIANT*>(&v));
    }
    TVariant(long v) {
        VariantInit(this);
        vt = VT_I4;
        lVal = v;
    }
    TVariant(const wchar_t* s) {
        VariantInit(this);
        vt = VT_BSTR;
        bstrVal = SysAllocString(s);
    }
    ~TVariant() { VariantClear(this); }

    TVariant& operator=(const TVariant& o) {
        if (this != &o) VariantCopy(this, const_cast<TVariant*>(&o));
        return *this;
    }

    void Clear() { VariantClear(this); }
    VARTYPE Type() const { return vt; }
};

class TNoParam : public TVariant {
public:
    TNoParam() {
        vt = VT_ERROR;
        scode = DISP_E_PARAMNOTFOUND;
    }
};
