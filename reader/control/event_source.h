// The connection point for the control's events (OnError, OnMessage): keeps the sinks that
// hosts advise and calls them.
#pragma once
#include <ocidl.h>

#include <map>

#include "util/com_ptr.h"

namespace reader {

class EventSource : public IConnectionPoint {
public:
    // `owner` gives the identity and lifetime: AddRef/Release go to it.
    explicit EventSource(IConnectionPointContainer* owner) : owner_(owner) {}
    ~EventSource();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return owner_->AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return owner_->Release(); }
    HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override;
    HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** out) override;
    HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override;
    HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** out) override;

    // Calls every sink with the event's dispatch id and no arguments. Sinks' failures are ignored.
    void fire(DISPID id);
    // Events are held back while the host has frozen them.
    void freeze(bool on) { frozen_ += on ? 1 : (frozen_ > 0 ? -1 : 0); }
    void clear() { sinks_.clear(); }

private:
    IConnectionPointContainer* owner_;
    std::map<DWORD, ComPtr<IDispatch>> sinks_;
    DWORD nextCookie_ = 1;
    int frozen_ = 0;
};

}  // namespace reader
