// The sink a hosted control's events arrive at: a dispatch interface answering to the control's
// event interface id, passing each call's dispatch id on to its host. It is connected to the
// control's connection point and disconnected (and detached) before the host goes.
#pragma once
#include <windows.h>
#include <ocidl.h>

#include "cominterface.h"

class OleEventHost {
public:
    virtual ~OleEventHost() = default;
    // One event arrived. Must not throw: it runs inside the control's call.
    virtual void OleEventFired(DISPID id) noexcept = 0;
};

class OleEventSink : public IDispatch {
public:
    OleEventSink(OleEventHost* host, const IID& eventIid);
    void Detach() { host_ = nullptr; }

    // Connects to the control's connection point for the event interface; false when the
    // control has none (it then fires nothing we could hear).
    bool Connect(IUnknown* control);
    void Disconnect();

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP GetTypeInfoCount(UINT* n) override;
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** ti) override;
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                        UINT*) override;

private:
    virtual ~OleEventSink();
    LONG refs_ = 1;
    OleEventHost* host_;
    IID eventIid_;
    TComInterface<IConnectionPoint> point_;
    DWORD cookie_ = 0;
};
