// Late binding for scripting hosts: names to dispatch ids and Invoke onto the same operations
// as the vtable. There is no type library; the table below is the whole description.
#include "control/reader_control.h"
#include "util/guard.h"
#include "util/variant.h"
#include "util/wide.h"

namespace reader {
namespace {

// GetIDsOfNames compares without case and scans to the end, so two entries must differ by more
// than case, or the later one would win.
struct Member { const wchar_t* name; DISPID id; };

// Names for late binding; their ids are shared with the hosts (reader_interface.h).
constexpr Member kMembers[] = {
    {L"src", kDispidSrc}, {L"LoadFile", kDispidLoadFile}, {L"setShowToolbar", kDispidSetShowToolbar},
    {L"gotoFirstPage", kDispidGotoFirstPage}, {L"gotoLastPage", kDispidGotoLastPage},
    {L"gotoNextPage", kDispidGotoNextPage}, {L"gotoPreviousPage", kDispidGotoPreviousPage},
    {L"setCurrentPage", kDispidSetCurrentPage}, {L"goForwardStack", kDispidGoForwardStack},
    {L"goBackwardStack", kDispidGoBackwardStack}, {L"setPageMode", kDispidSetPageMode},
    {L"setLayoutMode", kDispidSetLayoutMode}, {L"setNamedDest", kDispidSetNamedDest}, {L"Print", kDispidPrint},
    {L"printWithDialog", kDispidPrintWithDialog}, {L"setZoom", kDispidSetZoom},
    {L"setZoomScroll", kDispidSetZoomScroll}, {L"setView", kDispidSetView},
    {L"setViewScroll", kDispidSetViewScroll}, {L"setViewRect", kDispidSetViewRect},
    {L"printPages", kDispidPrintPages}, {L"printPagesFit", kDispidPrintPagesFit},
    {L"printAll", kDispidPrintAll}, {L"printAllFit", kDispidPrintAllFit},
    {L"setShowScrollbars", kDispidSetShowScrollbars}, {L"GetVersions", kDispidGetVersions},
    {L"setCurrentHightlight", kDispidSetCurrentHightlight},
    {L"setCurrentHighlight", kDispidSetCurrentHighlight}, {L"postMessage", kDispidPostMessage},
    {L"messageHandler", kDispidMessageHandler}, {L"execCommand", kDispidExecCommand},
};

// Positional argument i (0 = first) converted to vt; Args holds the converted values and
// clears them when the call is done.
class Args {
public:
    explicit Args(DISPPARAMS* p) : p_(p) {}
    UINT count() const { return p_ ? p_->cArgs : 0; }
    // Checks i against the count first, which keeps the index below from wrapping. A successful
    // call uses up the next slot of held_ and points out into it, so the pointer is good only as
    // long as this object lives. On failure out is left as it was.
    HRESULT get(UINT i, VARTYPE vt, VARIANT*& out, UINT* argErr) {
        if (i >= count()) return DISP_E_PARAMNOTFOUND;
        // With three arguments, i = 0 reads rgvarg[2] and i = 2 reads rgvarg[0].
        const UINT index = count() - 1 - i;  // arguments arrive last first
        if (held_used_ >= kMaxArgs) return DISP_E_BADPARAMCOUNT;
        VARIANT& v = *held_[held_used_++].put();
        // VT_VARIANT means the type is left to the callee: the value is copied as it is, with a
        // by-reference argument followed to what it refers to.
        if (vt == VT_VARIANT) {
            HRESULT hr = VariantCopyInd(&v, &p_->rgvarg[index]);
            if (FAILED(hr)) { if (argErr) *argErr = index; return hr; }
        } else {
            // Conversion goes into the held copy, leaving the host's argument untouched. Every
            // failure here, an overflow included, is reported as a type mismatch, with argErr
            // giving the position in rgvarg rather than the positional i.
            HRESULT hr = VariantChangeType(&v, &p_->rgvarg[index], 0, vt);
            if (FAILED(hr)) { if (argErr) *argErr = index; return DISP_E_TYPEMISMATCH; }
        }
        out = &v;
        return S_OK;
    }
private:
    // The longest signatures, setViewRect and setCurrentHighlight, take four arguments; a longer
    // one needs both this limit and the array a in Invoke raised.
    static constexpr UINT kMaxArgs = 4;
    DISPPARAMS* p_;
    Variant held_[kMaxArgs];
    UINT held_used_ = 0;
};

}  // namespace

// Zero tells the host that there is no type information to ask for, which leaves GetIDsOfNames and
// Invoke as its way in.
HRESULT ReaderControl::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT ReaderControl::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info) *info = nullptr;
    return DISP_E_BADINDEX;
}

// Only names[0] is looked up, since the entries after it would name parameters. The ids start as
// DISPID_UNKNOWN, so whatever is not found stays marked. Asking for "Print" and "copies" together
// fills ids[0] with the id of Print, leaves ids[1] unknown and returns DISP_E_UNKNOWNNAME.
HRESULT ReaderControl::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    if (!names || !ids) return E_POINTER;
    HRESULT hr = S_OK;
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    if (count == 0) return S_OK;
    for (const Member& m : kMembers)
        if (names[0] && equalsNoCase(names[0], m.name)) ids[0] = m.id;
    if (ids[0] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
    if (count > 1) hr = DISP_E_UNKNOWNNAME;  // no member has named parameters
    return hr;
}

// Runs in three steps: the id picks a case, need checks and converts the arguments into a, and the
// matching method is called with them. Failures reach the host as an HRESULT; the EXCEPINFO is not
// filled. Only the src and message handler cases look at flags, so the other members run whatever
// call kind the host gives.
HRESULT ReaderControl::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                              UINT* argErr) {
    return guarded([&]() -> HRESULT {
        Args args(params);
        VARIANT* a[4] = {};
        // The count must match exactly, as there are no optional arguments: printPages with one
        // argument gives DISP_E_BADPARAMCOUNT before anything is converted. Otherwise the types
        // are taken in order, so a[0] is the first argument as the caller wrote it, and the first
        // failed conversion ends the call.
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
            // A host that discards the value gets success without the string being fetched.
            if (!result) return S_OK;
            VariantInit(result);
            result->vt = VT_BSTR;
            return get_src(&result->bstrVal);
        case kDispidLoadFile: {
            if (FAILED(hr = need({VT_BSTR}))) return hr;
            // Starts false so that a failed load still returns a defined value: a result the host
            // asked for is filled whatever hr says.
            VARIANT_BOOL ok = VARIANT_FALSE;
            hr = LoadFile(a[0]->bstrVal, &ok);
            if (result) { VariantInit(result); result->vt = VT_BOOL; result->boolVal = ok; }
            return hr;
        }
        case kDispidSetShowToolbar: if (FAILED(hr = need({VT_BOOL}))) return hr; return setShowToolbar(a[0]->boolVal);
        case kDispidGotoFirstPage: if (FAILED(hr = need({}))) return hr; return gotoFirstPage();
        case kDispidGotoLastPage: if (FAILED(hr = need({}))) return hr; return gotoLastPage();
        case kDispidGotoNextPage: if (FAILED(hr = need({}))) return hr; return gotoNextPage();
        case kDispidGotoPreviousPage: if (FAILED(hr = need({}))) return hr; return gotoPreviousPage();
        case kDispidSetCurrentPage: if (FAILED(hr = need({VT_I4}))) return hr; return setCurrentPage(a[0]->lVal);
        case kDispidGoForwardStack: if (FAILED(hr = need({}))) return hr; return goForwardStack();
        case kDispidGoBackwardStack: if (FAILED(hr = need({}))) return hr; return goBackwardStack();
        case kDispidSetPageMode: if (FAILED(hr = need({VT_BSTR}))) return hr; return setPageMode(a[0]->bstrVal);
        case kDispidSetLayoutMode: if (FAILED(hr = need({VT_BSTR}))) return hr; return setLayoutMode(a[0]->bstrVal);
        case kDispidSetNamedDest: if (FAILED(hr = need({VT_BSTR}))) return hr; return setNamedDest(a[0]->bstrVal);
        case kDispidPrint: if (FAILED(hr = need({}))) return hr; return Print();
        case kDispidPrintWithDialog: if (FAILED(hr = need({}))) return hr; return printWithDialog();
        case kDispidSetZoom: if (FAILED(hr = need({VT_R4}))) return hr; return setZoom(a[0]->fltVal);
        case kDispidSetZoomScroll:
            if (FAILED(hr = need({VT_R4, VT_R4, VT_R4}))) return hr;
            return setZoomScroll(a[0]->fltVal, a[1]->fltVal, a[2]->fltVal);
        case kDispidSetView: if (FAILED(hr = need({VT_BSTR}))) return hr; return setView(a[0]->bstrVal);
        case kDispidSetViewScroll:
            if (FAILED(hr = need({VT_BSTR, VT_R4}))) return hr;
            return setViewScroll(a[0]->bstrVal, a[1]->fltVal);
        case kDispidSetViewRect:
            if (FAILED(hr = need({VT_R4, VT_R4, VT_R4, VT_R4}))) return hr;
            return setViewRect(a[0]->fltVal, a[1]->fltVal, a[2]->fltVal, a[3]->fltVal);
        case kDispidPrintPages: if (FAILED(hr = need({VT_I4, VT_I4}))) return hr; return printPages(a[0]->lVal, a[1]->lVal);
        case kDispidPrintPagesFit:
            if (FAILED(hr = need({VT_I4, VT_I4, VT_BOOL}))) return hr;
            return printPagesFit(a[0]->lVal, a[1]->lVal, a[2]->boolVal);
        case kDispidPrintAll: if (FAILED(hr = need({}))) return hr; return printAll();
        case kDispidPrintAllFit: if (FAILED(hr = need({VT_BOOL}))) return hr; return printAllFit(a[0]->boolVal);
        case kDispidSetShowScrollbars: if (FAILED(hr = need({VT_BOOL}))) return hr; return setShowScrollbars(a[0]->boolVal);
        case kDispidGetVersions: {
            if (FAILED(hr = need({}))) return hr;
            // The value is built in a local first, so result is written only on success and only
            // when the host gave one.
            Variant v;
            hr = GetVersions(v.put());
            if (SUCCEEDED(hr) && result) *result = v.release();
            return hr;
        }
        // Both spellings are in the name table with ids of their own and lead to the same call.
        case kDispidSetCurrentHightlight:
        case kDispidSetCurrentHighlight:
            if (FAILED(hr = need({VT_I4, VT_I4, VT_I4, VT_I4}))) return hr;
            return setCurrentHighlight(a[0]->lVal, a[1]->lVal, a[2]->lVal, a[3]->lVal);
        case kDispidPostMessage: if (FAILED(hr = need({VT_VARIANT}))) return hr; return postMessage(*a[0]);
        case kDispidMessageHandler:
        // This second id has no entry in kMembers, so name lookup does not yield it; a host has to
        // use the number.
        case kDispidSetMessageHandler:
            if (put) {
                if (FAILED(hr = need({VT_VARIANT}))) return hr;
                return set_messageHandler(*a[0]);
            }
            if (!get) return DISP_E_MEMBERNOTFOUND;
            {
                Variant v;
                hr = get_messageHandler(v.put());
                if (SUCCEEDED(hr) && result) *result = v.release();
                return hr;
            }
        case kDispidExecCommand: if (FAILED(hr = need({VT_VARIANT}))) return hr; return execCommand(*a[0]);
        default: return DISP_E_MEMBERNOTFOUND;
        }
    });
}

}  // namespace reader
