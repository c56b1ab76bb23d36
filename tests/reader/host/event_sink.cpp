/*
 * Counts each Invoke under its dispatch id, and for onMessage with one argument also keeps the
 * text. GetIDsOfNames gives out the id that Invoke later recognises.
 */
#include "host/event_sink.h"

#include "control/ids.h"

namespace readertest {

HRESULT EventSink::QueryInterface(REFIID iid, void** out) {
    // An event dispinterface is called through IDispatch, so one pointer serves all three ids.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, DIID__IAcroAXDocShimEvents)) {
        *out = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT EventSink::GetIDsOfNames(REFIID, LPOLESTR* names, UINT n, LCID, DISPID* ids) {
    if (n == 1 && lstrcmpiW(names[0], L"onMessage") == 0) {
        ids[0] = kOnMessageMethod;
        return S_OK;
    }
    for (UINT i = 0; i < n; ++i) ids[i] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
}

HRESULT EventSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* p, VARIANT*, EXCEPINFO*, UINT*) {
    ++calls_[id];
    if (id == kOnMessageMethod && p && p->cArgs == 1) {
        VARIANT s;
        VariantInit(&s);
        // Converting into a separate VARIANT leaves the caller's argument untouched and also
        // accepts numbers.
        if (SUCCEEDED(VariantChangeType(&s, &p->rgvarg[0], 0, VT_BSTR)) && s.bstrVal)
            lastMessage.assign(s.bstrVal, SysStringLen(s.bstrVal));
        VariantClear(&s);
    }
    return S_OK;
}

}  // namespace readertest
