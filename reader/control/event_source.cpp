/*
 * Keeps the hosts' event sinks under numeric cookies and calls them when the control has something
 * to announce. Advise asks a sink for a dispatch interface and stores it, Unadvise drops it by its
 * cookie, and fire invokes those stored at that moment. References are counted on the owning
 * control, so a host that holds this connection point keeps the control alive. While events are
 * frozen, fire returns at once and the event is lost, not queued.
 */
#include "control/event_source.h"

#include <olectl.h>

#include <vector>

#include "control/ids.h"

namespace reader {

EventSource::~EventSource() = default;

HRESULT EventSource::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IConnectionPoint)) {
        *out = static_cast<IConnectionPoint*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT EventSource::GetConnectionInterface(IID* iid) {
    if (!iid) return E_POINTER;
    *iid = DIID__IAcroAXDocShimEvents;
    return S_OK;
}

HRESULT EventSource::GetConnectionPointContainer(IConnectionPointContainer** out) {
    if (!out) return E_POINTER;
    *out = owner_;
    owner_->AddRef();
    return S_OK;
}

HRESULT EventSource::Advise(IUnknown* sink, DWORD* cookie) {
    if (!sink || !cookie) return E_POINTER;
    *cookie = 0;
    ComPtr<IDispatch> d;
    // A sink may implement the event interface itself or only IDispatch.
    if (FAILED(sink->QueryInterface(DIID__IAcroAXDocShimEvents, d.putVoid())) &&
        FAILED(sink->QueryInterface(IID_IDispatch, d.putVoid())))
        return CONNECT_E_CANNOTCONNECT;
    *cookie = nextCookie_++;
    sinks_[*cookie] = d;
    return S_OK;
}

HRESULT EventSource::Unadvise(DWORD cookie) {
    // erase returns the number of entries removed, so an unknown or already used cookie gives
    // CONNECT_E_NOCONNECTION.
    return sinks_.erase(cookie) ? S_OK : CONNECT_E_NOCONNECTION;
}

HRESULT EventSource::EnumConnections(IEnumConnections** out) {
    if (out) *out = nullptr;
    return E_NOTIMPL;
}

void EventSource::fire(DISPID id) {
    if (frozen_ > 0) return;
    // A sink may unadvise while it is called: work on a copy.
    std::vector<ComPtr<IDispatch>> targets;
    // The copies hold their own references, so a sink removed during the loop stays alive until
    // its call is over.
    for (auto& s : sinks_) targets.push_back(s.second);
    for (auto& t : targets) {
        DISPPARAMS none = {nullptr, nullptr, 0, 0};
        t->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr);
    }
}

}  // namespace reader
