// Late binding for scripting hosts: names to dispatch ids and Invoke onto the same operations
// as the vtable. There is no type library; the table below is the whole description.
#include <cwctype>

#include "control/ids.h"
#include "control/reader_control.h"
#include "util/guard.h"

namespace reader {
namespace {

struct Member { const wchar_t* name; DISPID id; };

// Method ids are their vtable slots (see ids.h).
constexpr Member kMembers[] = {
    {L"src", kDispidSrc},
    {L"LoadFile", 9}, {L"setShowToolbar", 10}, {L"gotoFirstPage", 11}, {L"gotoLastPage", 12},
    {L"gotoNextPage", 13}, {L"gotoPreviousPage", 14}, {L"setCurrentPage", 15}, {L"goForwardStack", 16},
    {L"goBackwardStack", 17}, {L"setPageMode", 18}, {L"setLayoutMode", 19}, {L"setNamedDest", 20},
    {L"Print", 21}, {L"printWithDialog", 22}, {L"setZoom", 23}, {L"setZoomScroll", 24}, {L"setView", 25},
    {L"setViewScroll", 26}, {L"setViewRect", 27}, {L"printPages", 28}, {L"printPagesFit", 29},
    {L"printAll", 30}, {L"printAllFit", 31}, {L"setShowScrollbars", 32}, {L"GetVersions", 33},
    {L"setCurrentHightlight", 34}, {L"setCurrentHighlight", 35}, {L"postMessage", 36},
    {L"messageHandler", 37}, {L"execCommand", 39},
};

bool sameName(const wchar_t* a, const wchar_t* b) {
    for (; *a && *b; ++a, ++b)
        if (std::towlower(*a) != std::towlower(*b)) return false;
    return *a == *b;
}

// Positional argument i (0 = first) converted to vt; the caller clears `out`.
class Args {
public:
    explicit Args(DISPPARAMS* p) : p_(p) {}
    ~Args() { for (VARIANT& v : held_) VariantClear(&v); }
    UINT count() const { return p_ ? p_->cArgs : 0; }
    HRESULT get(UINT i, VARTYPE vt, VARIANT*& out, UINT* argErr) {
        if (i >= count()) return DISP_E_PARAMNOTFOUND;
        const UINT index = count() - 1 - i;  // arguments arrive last first
        if (held_used_ >= kMaxArgs) return DISP_E_BADPARAMCOUNT;
        VARIANT& v = held_[held_used_++];
        VariantInit(&v);
        if (vt == VT_VARIANT) {
            HRESULT hr = VariantCopyInd(&v, &p_->rgvarg[index]);
            if (FAILED(hr)) { if (argErr) *argErr = index; return hr; }
        } else {
            HRESULT hr = VariantChangeType(&v, &p_->rgvarg[index], 0, vt);
            if (FAILED(hr)) { if (argErr) *argErr = index; return DISP_E_TYPEMISMATCH; }
        }
        out = &v;
        return S_OK;
    }
private:
    static constexpr UINT kMaxArgs = 4;
    DISPPARAMS* p_;
    VARIANT held_[kMaxArgs];
    UINT held_used_ = 0;
};

}  // namespace

HRESULT ReaderControl::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT ReaderControl::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info) *info = nullptr;
    return DISP_E_BADINDEX;
}

HRESULT ReaderControl::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    if (!names || !ids) return E_POINTER;
    HRESULT hr = S_OK;
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    if (count == 0) return S_OK;
    for (const Member& m : kMembers)
        if (names[0] && sameName(names[0], m.name)) ids[0] = m.id;
    if (ids[0] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
    if (count > 1) hr = DISP_E_UNKNOWNNAME;  // no member has named parameters
    return hr;
}

HRESULT ReaderControl::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                              UINT* argErr) {
    return guarded([&]() -> HRESULT {
        Args args(params);
        VARIANT* a[4] = {};
        auto need = [&](std::initializer_list<VARTYPE> types) -> HRESULT {
            if (args.count() != types.size()) return DISP_E_BADPARAMCOUNT;
            UINT i = 0;
            for (VARTYPE vt : types) {
                HRESULT hr = args.get(i, vt, a[i], argErr);
                if (FAILED(hr)) return hr;
                ++i;
            }
            return S_OK;
        };
        const bool get = (flags & DISPATCH_PROPERTYGET) != 0;
        const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
        HRESULT hr;
        switch (id) {
        case kDispidSrc:
            if (put) {
                if (FAILED(hr = need({VT_BSTR}))) return hr;
                return put_src(a[0]->bstrVal);
            }
            if (!get) return DISP_E_MEMBERNOTFOUND;
            if (!result) return S_OK;
            VariantInit(result);
            result->vt = VT_BSTR;
            return get_src(&result->bstrVal);
        case 9: {
            if (FAILED(hr = need({VT_BSTR}))) return hr;
            VARIANT_BOOL ok = VARIANT_FALSE;
            hr = LoadFile(a[0]->bstrVal, &ok);
            if (result) { VariantInit(result); result->vt = VT_BOOL; result->boolVal = ok; }
            return hr;
        }
        case 10: if (FAILED(hr = need({VT_BOOL}))) return hr; return setShowToolbar(a[0]->boolVal);
        case 11: if (FAILED(hr = need({}))) return hr; return gotoFirstPage();
        case 12: if (FAILED(hr = need({}))) return hr; return gotoLastPage();
        case 13: if (FAILED(hr = need({}))) return hr; return gotoNextPage();
        case 14: if (FAILED(hr = need({}))) return hr; return gotoPreviousPage();
        case 15: if (FAILED(hr = need({VT_I4}))) return hr; return setCurrentPage(a[0]->lVal);
        case 16: if (FAILED(hr = need({}))) return hr; return goForwardStack();
        case 17: if (FAILED(hr = need({}))) return hr; return goBackwardStack();
        case 18: if (FAILED(hr = need({VT_BSTR}))) return hr; return setPageMode(a[0]->bstrVal);
        case 19: if (FAILED(hr = need({VT_BSTR}))) return hr; return setLayoutMode(a[0]->bstrVal);
        case 20: if (FAILED(hr = need({VT_BSTR}))) return hr; return setNamedDest(a[0]->bstrVal);
        case 21: if (FAILED(hr = need({}))) return hr; return Print();
        case 22: if (FAILED(hr = need({}))) return hr; return printWithDialog();
        case 23: if (FAILED(hr = need({VT_R4}))) return hr; return setZoom(a[0]->fltVal);
        case 24:
            if (FAILED(hr = need({VT_R4, VT_R4, VT_R4}))) return hr;
            return setZoomScroll(a[0]->fltVal, a[1]->fltVal, a[2]->fltVal);
        case 25: if (FAILED(hr = need({VT_BSTR}))) return hr; return setView(a[0]->bstrVal);
        case 26:
            if (FAILED(hr = need({VT_BSTR, VT_R4}))) return hr;
            return setViewScroll(a[0]->bstrVal, a[1]->fltVal);
        case 27:
            if (FAILED(hr = need({VT_R4, VT_R4, VT_R4, VT_R4}))) return hr;
            return setViewRect(a[0]->fltVal, a[1]->fltVal, a[2]->fltVal, a[3]->fltVal);
        case 28: if (FAILED(hr = need({VT_I4, VT_I4}))) return hr; return printPages(a[0]->lVal, a[1]->lVal);
        case 29:
            if (FAILED(hr = need({VT_I4, VT_I4, VT_BOOL}))) return hr;
            return printPagesFit(a[0]->lVal, a[1]->lVal, a[2]->boolVal);
        case 30: if (FAILED(hr = need({}))) return hr; return printAll();
        case 31: if (FAILED(hr = need({VT_BOOL}))) return hr; return printAllFit(a[0]->boolVal);
        case 32: if (FAILED(hr = need({VT_BOOL}))) return hr; return setShowScrollbars(a[0]->boolVal);
        case 33: {
            if (FAILED(hr = need({}))) return hr;
            VARIANT v;
            hr = GetVersions(&v);
            if (SUCCEEDED(hr)) { if (result) *result = v; else VariantClear(&v); }
            return hr;
        }
        case 34:
        case 35:
            if (FAILED(hr = need({VT_I4, VT_I4, VT_I4, VT_I4}))) return hr;
            return setCurrentHighlight(a[0]->lVal, a[1]->lVal, a[2]->lVal, a[3]->lVal);
        case 36: if (FAILED(hr = need({VT_VARIANT}))) return hr; return postMessage(*a[0]);
        case 37:
        case 38:
            if (put) {
                if (FAILED(hr = need({VT_VARIANT}))) return hr;
                return put_messageHandler(*a[0]);
            }
            if (!get) return DISP_E_MEMBERNOTFOUND;
            {
                VARIANT v;
                hr = get_messageHandler(&v);
                if (SUCCEEDED(hr)) { if (result) *result = v; else VariantClear(&v); }
                return hr;
            }
        case 39: if (FAILED(hr = need({VT_VARIANT}))) return hr; return execCommand(*a[0]);
        default: return DISP_E_MEMBERNOTFOUND;
        }
    });
}

}  // namespace reader
