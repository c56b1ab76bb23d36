// The container side a host needs for one control: client site, in-place site and frame. It
// records what the control tells it (activation, the active object) so tests can check it.
#pragma once
#include <ocidl.h>
#include <oleidl.h>

#include "util/com_ptr.h"

namespace readertest {

// One object plays all three container roles and shares a single reference count between them. It
// starts with one reference for its creator, who gives it up with Release(). Most calls get a
// fixed answer; only activation and the active object change its state.
class TestSite final : public IOleClientSite, public IOleInPlaceSite, public IOleInPlaceFrame {
public:
    // The form handle is borrowed: HostedControl destroys the window after it has released its
    // reference to the site.
    TestSite(HWND form, const RECT& pos) : form_(form), pos_(pos) {}
    virtual ~TestSite() = default;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    // The count is copied first, because refs_ can't be read after delete.
    ULONG STDMETHODCALLTYPE Release() override { ULONG n = --refs_; if (!n) delete this; return n; }
    // IOleClientSite
    HRESULT STDMETHODCALLTYPE SaveObject() override { return S_OK; }
    // COM wants out pointers set to null on failure, here and in GetContainer.
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** m) override { *m = nullptr; return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** c) override { *c = nullptr; return E_NOINTERFACE; }
    HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }
    // IOleWindow
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* h) override { *h = form_; return S_OK; }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    // IOleInPlaceSite
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override { inPlace = true; return S_OK; }
    HRESULT STDMETHODCALLTYPE OnUIActivate() override { uiActive = true; return S_OK; }
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc, LPRECT pos,
                                               LPRECT clip, LPOLEINPLACEFRAMEINFO info) override;
    HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
    // Losing UI activation leaves inPlace alone: a control can stay in place without having the
    // focus.
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL) override { uiActive = false; return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override { inPlace = false; return S_OK; }
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return S_OK; }
    // The request is accepted but the control is not given a new rectangle, so it stays at pos_.
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT) override { return S_OK; }
    // IOleInPlaceUIWindow / IOleInPlaceFrame
    HRESULT STDMETHODCALLTYPE GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    // Refusing border space, as GetBorder does, tells the control that the form has no room for
    // its toolbars.
    HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject* obj, LPCOLESTR) override {
        // A control passes null when it deactivates. pumpUntil() checks for that and then
        // dispatches keys without offering them first.
        active = obj;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }
    // S_FALSE tells the control that the frame did not use the key, so the control goes on
    // handling it.
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

    // Both flags hold the latest notification only, so a test that checks them after teardown sees
    // false again if the control reported its deactivation.
    bool inPlace = false;
    bool uiActive = false;
    reader::ComPtr<IOleInPlaceActiveObject> active;

private:
    ULONG refs_ = 1;
    HWND form_;
    // In the form's client coordinates. GetWindowContext gives it as both position and clip, so no
    // part of the control is cut off.
    RECT pos_;
};

}  // namespace readertest
