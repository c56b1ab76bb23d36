/*
 * Answers the calls a hosted control makes to its container. Questions about windows, positions
 * and activation go on to the host, while ambient properties, unit conversion and refusals are
 * settled here. The interfaces share one reference count, and the object deletes itself when that
 * reaches zero. Detach can clear host_ while the control still holds references, so the methods
 * that use host_ test it first.
 */
#include "olesite.h"

#include "screendc.h"

OleSite::OleSite(OleSiteHost* host) : host_(host) {}

STDMETHODIMP OleSite::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // IUnknown is answered through the same base each time, because COM compares IUnknown pointers
    // to decide identity. Each cast picks the base whose vtable matches the requested interface; a
    // plain this would hand out the wrong layout.
    if (riid == IID_IUnknown || riid == IID_IOleClientSite)
        *ppv = static_cast<IOleClientSite*>(this);
    else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceSite)
        *ppv = static_cast<IOleInPlaceSite*>(this);
    else if (riid == IID_IOleInPlaceUIWindow || riid == IID_IOleInPlaceFrame)
        *ppv = static_cast<IOleInPlaceFrame*>(this);
    else if (riid == IID_IOleControlSite)
        *ppv = static_cast<IOleControlSite*>(this);
    else if (riid == IID_IDispatch)
        *ppv = static_cast<IDispatch*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) OleSite::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }

STDMETHODIMP_(ULONG) OleSite::Release() {
    // The new count is kept in a local, since refs_ no longer exists after the delete.
    LONG n = InterlockedDecrement(&refs_);
    if (n == 0) delete this;
    return static_cast<ULONG>(n);
}

STDMETHODIMP OleSite::GetMoniker(DWORD, DWORD, IMoniker** mk) {
    if (mk) *mk = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP OleSite::GetContainer(IOleContainer** c) {
    if (c) *c = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP OleSite::GetWindow(HWND* hwnd) {
    if (!hwnd) return E_POINTER;
    *hwnd = host_ ? host_->SiteContainerWindow() : nullptr;
    return *hwnd ? S_OK : E_FAIL;
}

STDMETHODIMP OleSite::OnUIActivate() {
    if (host_) host_->SiteUIActivated(true);
    return S_OK;
}

STDMETHODIMP OleSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc,
                                       LPRECT pos, LPRECT clip, LPOLEINPLACEFRAMEINFO info) {
    if (!frame || !doc || !pos || !clip) return E_POINTER;
    if (!host_) {
        *frame = nullptr;
        *doc = nullptr;
        return E_UNEXPECTED;
    }
    *frame = static_cast<IOleInPlaceFrame*>(this);
    // The caller gets its own reference to the frame and must release it. The null document window
    // tells the control that frame and document window are the same.
    AddRef();
    *doc = nullptr;
    *pos = host_->SitePosRect();
    *clip = *pos;
    if (info) {
        info->fMDIApp = FALSE;
        info->hwndFrame = host_->SiteContainerWindow();
        info->haccel = nullptr;
        info->cAccelEntries = 0;
    }
    return S_OK;
}

STDMETHODIMP OleSite::OnUIDeactivate(BOOL) {
    if (host_) host_->SiteUIActivated(false);
    return S_OK;
}

STDMETHODIMP OleSite::OnPosRectChange(LPCRECT pos) {
    if (!pos) return E_POINTER;
    if (host_) host_->SitePosRectChanged(*pos);
    return S_OK;
}

STDMETHODIMP OleSite::SetActiveObject(IOleInPlaceActiveObject* obj, LPCOLESTR) {
    if (host_) host_->SiteActiveObject(obj);
    return S_OK;
}

STDMETHODIMP OleSite::GetExtendedControl(IDispatch** d) {
    if (d) *d = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP OleSite::TransformCoords(POINTL* himetric, POINTF* container, DWORD flags) {
    if (!himetric || !container) return E_POINTER;
    const ScreenResolution ppi = ScreenPixelsPerInch();
    // Position and size bits in flags make no difference; both use the same scale. At 96 pixels
    // per inch, 1270 HIMETRIC gives 1270 * 96 / 2540 = 48 pixels, with MulDiv rounding to the
    // nearest whole number.
    if (flags & XFORMCOORDS_HIMETRICTOCONTAINER) {
        container->x = static_cast<float>(MulDiv(himetric->x, ppi.x, kHimetricPerInch));
        container->y = static_cast<float>(MulDiv(himetric->y, ppi.y, kHimetricPerInch));
    } else if (flags & XFORMCOORDS_CONTAINERTOHIMETRIC) {
        // The cast drops the fraction before scaling, so 48.9 pixels converts like 48, to 1270
        // HIMETRIC at 96 pixels per inch.
        himetric->x = MulDiv(static_cast<int>(container->x), kHimetricPerInch, ppi.x);
        himetric->y = MulDiv(static_cast<int>(container->y), kHimetricPerInch, ppi.y);
    } else {
        return E_INVALIDARG;
    }
    return S_OK;
}

// A count of zero tells callers that no type information exists, which agrees with GetTypeInfo's
// E_NOTIMPL.
STDMETHODIMP OleSite::GetTypeInfoCount(UINT* n) {
    if (!n) return E_POINTER;
    *n = 0;
    return S_OK;
}

STDMETHODIMP OleSite::GetTypeInfo(UINT, LCID, ITypeInfo** ti) {
    if (ti) *ti = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP OleSite::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return E_NOTIMPL;
}

// Ambient properties: a running program (user mode) that shows no design-time decoration. No
// font or colour is offered, so the control keeps its own.
STDMETHODIMP OleSite::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result,
                             EXCEPINFO*, UINT*) {
    // The bit is tested rather than the whole value, because callers may combine a property read
    // with DISPATCH_METHOD.
    if (!(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
    if (!result) return E_POINTER;
    VariantInit(result);
    switch (id) {
    case DISPID_AMBIENT_USERMODE:
    case DISPID_AMBIENT_SUPPORTSMNEMONICS:
        result->vt = VT_BOOL;
        // VARIANT_TRUE is -1, not 1, so a C++ true must not be stored here.
        result->boolVal = VARIANT_TRUE;
        return S_OK;
    case DISPID_AMBIENT_UIDEAD:
    case DISPID_AMBIENT_SHOWHATCHING:
    case DISPID_AMBIENT_SHOWGRABHANDLES:
    case DISPID_AMBIENT_DISPLAYASDEFAULT:
    case DISPID_AMBIENT_MESSAGEREFLECT:
        result->vt = VT_BOOL;
        result->boolVal = VARIANT_FALSE;
        return S_OK;
    case DISPID_AMBIENT_LOCALEID:
        result->vt = VT_I4;
        result->lVal = static_cast<LONG>(GetUserDefaultLCID());
        return S_OK;
    // This status is how a control learns that an ambient property is not offered; the result
    // stays VT_EMPTY.
    default:
        return DISP_E_MEMBERNOTFOUND;
    }
}
