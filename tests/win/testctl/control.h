// The test control object: the OLE interfaces a host needs, a window, events, and the reader
// interface whose 40 slots are laid out by hand in shim.cpp (independently of the host's
// declaration, so that a slot in the wrong place shows up as a wrong log line).
#pragma once
#include <windows.h>
#include <ocidl.h>
#include <olectl.h>

#include <string>

namespace testctl {

class Control;

// The reader interface: a hand-made vtable pointer and the object it belongs to.
struct ShimFace {
    const void* const* vtbl;
    Control* owner;
};
extern const void* const kShimVtbl[40];

// {CA8A9780-280D-11CF-A24D-444553540000}
extern const CLSID kClsid;
// {3B813CE7-7C10-4F84-AD06-9DF76D97A9AA}
extern const IID kIidShim;
// {E790E1D1-9DE8-4853-8AC6-933D4FD9C927}
extern const IID kIidEvents;

extern LONG g_objects;

class Control : public IOleObject,
                public IOleInPlaceObject,
                public IOleInPlaceActiveObject,
                public IOleControl,
                public IPersistStreamInit,
                public IConnectionPointContainer,
                public IConnectionPoint {
public:
    Control();
    virtual ~Control();

    // Common to all faces; ShimFace forwards here too.
    HRESULT Query(REFIID riid, void** ppv);
    ULONG AddRefObj();
    ULONG ReleaseObj();

    // Called by every slot of the reader interface: logs it, fires the asked events and
    // returns the status set for the slot.
    HRESULT SlotCall(int slot, const std::string& what);
    const std::wstring& Src() const { return src_; }
    void SetSrc(const std::wstring& s) { src_ = s; }
    HRESULT InvokeSrc(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result);

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override { return Query(riid, ppv); }
    STDMETHODIMP_(ULONG) AddRef() override { return AddRefObj(); }
    STDMETHODIMP_(ULONG) Release() override { return ReleaseObj(); }

    // IOleObject
    STDMETHODIMP SetClientSite(IOleClientSite* site) override;
    STDMETHODIMP GetClientSite(IOleClientSite** site) override;
    STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    STDMETHODIMP Close(DWORD) override;
    STDMETHODIMP SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    STDMETHODIMP DoVerb(LONG verb, LPMSG, IOleClientSite*, LONG, HWND, LPCRECT) override;
    STDMETHODIMP EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
    STDMETHODIMP Update() override { return S_OK; }
    STDMETHODIMP IsUpToDate() override { return S_OK; }
    STDMETHODIMP GetUserClassID(CLSID* id) override;
    STDMETHODIMP GetUserType(DWORD, LPOLESTR*) override { return E_NOTIMPL; }
    STDMETHODIMP SetExtent(DWORD, SIZEL* size) override;
    STDMETHODIMP GetExtent(DWORD, SIZEL* size) override;
    STDMETHODIMP Advise(IAdviseSink*, DWORD* cookie) override;
    STDMETHODIMP Unadvise(DWORD cookie) override;
    STDMETHODIMP EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    STDMETHODIMP GetMiscStatus(DWORD, DWORD* status) override;
    STDMETHODIMP SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IOleWindow (shared by the in-place object and the active object)
    STDMETHODIMP GetWindow(HWND* hwnd) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return S_OK; }
    // IOleInPlaceObject
    STDMETHODIMP InPlaceDeactivate() override;
    STDMETHODIMP UIDeactivate() override;
    STDMETHODIMP SetObjectRects(LPCRECT pos, LPCRECT clip) override;
    STDMETHODIMP ReactivateAndUndo() override { return E_NOTIMPL; }
    // IOleInPlaceActiveObject
    STDMETHODIMP TranslateAccelerator(LPMSG msg) override;
    STDMETHODIMP OnFrameWindowActivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnDocWindowActivate(BOOL) override { return S_OK; }
    STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }

    // IOleControl
    STDMETHODIMP GetControlInfo(CONTROLINFO* info) override;
    STDMETHODIMP OnMnemonic(MSG*) override { return S_OK; }
    STDMETHODIMP OnAmbientPropertyChange(DISPID) override { return S_OK; }
    STDMETHODIMP FreezeEvents(BOOL) override { return S_OK; }

    // IPersistStreamInit
    STDMETHODIMP GetClassID(CLSID* id) override;
    STDMETHODIMP IsDirty() override { return S_FALSE; }
    STDMETHODIMP Load(IStream* stream) override;
    STDMETHODIMP Save(IStream* stream, BOOL) override;
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER* size) override;
    STDMETHODIMP InitNew() override;

    // IConnectionPointContainer
    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    STDMETHODIMP FindConnectionPoint(REFIID riid, IConnectionPoint** cp) override;
    // IConnectionPoint (one sink at a time)
    STDMETHODIMP GetConnectionInterface(IID* iid) override;
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** cpc) override;
    STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override;
    STDMETHODIMP EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

    static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

private:
    HRESULT ActivateInPlace(HWND parent, bool uiActivate);
    void UIActivate();
    void SelectAll(const char* route);
    void Copy(const char* route);
    // Handles Ctrl+A / Ctrl+C; true when the key was one of them.
    bool HandleKey(WPARAM vk, const char* route);
    void Fire(DISPID id);

    LONG refs_ = 1;
    ShimFace shim_;
    IOleClientSite* site_ = nullptr;
    IOleInPlaceSite* inPlaceSite_ = nullptr;
    IOleInPlaceFrame* frame_ = nullptr;
    IDispatch* sink_ = nullptr;
    HWND hwnd_ = nullptr;
    bool uiActive_ = false;
    SIZEL extent_ = {9128, 10398};
    std::wstring src_;
};

}  // namespace testctl
