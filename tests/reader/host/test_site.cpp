/*
 * Hands the control its pointers to the site and frame, and describes the form it is placed on.
 */
#include "host/test_site.h"

namespace readertest {

HRESULT TestSite::QueryInterface(REFIID iid, void** out) {
    // Each base has its own vtable, so the cast must match the interface asked for. IOleWindow
    // goes through the in-place site because the frame derives from it too.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleClientSite)) *out = static_cast<IOleClientSite*>(this);
    else if (IsEqualIID(iid, IID_IOleWindow) || IsEqualIID(iid, IID_IOleInPlaceSite))
        *out = static_cast<IOleInPlaceSite*>(this);
    else if (IsEqualIID(iid, IID_IOleInPlaceFrame) || IsEqualIID(iid, IID_IOleInPlaceUIWindow))
        *out = static_cast<IOleInPlaceFrame*>(this);
    else { *out = nullptr; return E_NOINTERFACE; }
    AddRef();
    return S_OK;
}

HRESULT TestSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc, LPRECT pos, LPRECT clip,
                                   LPOLEINPLACEFRAMEINFO info) {
    *frame = this;
    // The control receives a counted frame pointer and releases it itself. A null doc means the
    // frame is also the document window.
    AddRef();
    *doc = nullptr;
    *pos = pos_;
    *clip = pos_;
    info->fMDIApp = FALSE;
    info->hwndFrame = form_;
    info->haccel = nullptr;
    info->cAccelEntries = 0;
    return S_OK;
}

}  // namespace readertest
