/*
 * Receives a control's events as IDispatch calls and passes each dispatch id to the host, dropping
 * the arguments. Connect advises the control's connection point, which from then on holds its own
 * reference to the sink, so Disconnect must end that link before the count can fall to zero. Once
 * the host is detached, late calls are still answered but go nowhere.
 */
#include "oleeventsink.h"

OleEventSink::OleEventSink(OleEventHost* host, const IID& eventIid)
    : host_(host), eventIid_(eventIid) {}

OleEventSink::~OleEventSink() { Disconnect(); }

bool OleEventSink::Connect(IUnknown* control) {
    if (point_ || !control) return point_.IsBound();
    TComInterface<IConnectionPointContainer> cpc;
    if (FAILED(control->QueryInterface(IID_IConnectionPointContainer,
                                       reinterpret_cast<void**>(cpc.OutParam()))) || !cpc)
        return false;
    TComInterface<IConnectionPoint> cp;
    if (FAILED(cpc.Get()->FindConnectionPoint(eventIid_, cp.OutParam())) || !cp) return false;
    if (FAILED(cp.Get()->Advise(static_cast<IDispatch*>(this), &cookie_))) return false;
    // Stored only after Advise has succeeded, so a bound point_ means cookie_ is valid and
    // Disconnect has a link to undo.
    point_ = std::move(cp);
    return true;
}

void OleEventSink::Disconnect() {
    if (!point_) return;
    TComInterface<IConnectionPoint> cp = std::move(point_);
    cp.Get()->Unadvise(cookie_);
}

STDMETHODIMP OleEventSink::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    // A connection point commonly queries the sink for the event interface id during Advise; the
    // IDispatch pointer serves, since the events arrive through Invoke.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == eventIid_) {
        *ppv = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) OleEventSink::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&refs_));
}

STDMETHODIMP_(ULONG) OleEventSink::Release() {
    LONG n = InterlockedDecrement(&refs_);
    if (n == 0) delete this;
    return static_cast<ULONG>(n);
}

STDMETHODIMP OleEventSink::GetTypeInfoCount(UINT* n) {
    if (!n) return E_POINTER;
    *n = 0;
    return S_OK;
}

STDMETHODIMP OleEventSink::GetTypeInfo(UINT, LCID, ITypeInfo** ti) {
    if (ti) *ti = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP OleEventSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return E_NOTIMPL;
}

STDMETHODIMP OleEventSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result,
                                  EXCEPINFO*, UINT*) {
    // A caller that asked for a result reads VT_EMPTY, and each id gets S_OK whether or not a host
    // is there.
    if (result) VariantInit(result);
    if (host_) host_->OleEventFired(id);
    return S_OK;
}
