#include "control/user_presence.h"

#include <olectl.h>

#include "util/com_ptr.h"

namespace reader {
namespace {

// An ambient property of the container as a boolean; `fallback` when it offers none.
bool ambientBool(IOleClientSite* site, DISPID id, bool fallback) {
    if (!site) return fallback;
    ComPtr<IDispatch> ambient;
    if (FAILED(site->QueryInterface(IID_IDispatch, ambient.putVoid())) || !ambient) return fallback;
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    VARIANT value;
    VariantInit(&value);
    HRESULT hr = ambient->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &value, nullptr,
                                 nullptr);
    bool result = fallback;
    if (SUCCEEDED(hr) && SUCCEEDED(VariantChangeType(&value, &value, 0, VT_BOOL))) result = value.boolVal != VARIANT_FALSE;
    VariantClear(&value);
    return result;
}

// A service's window station is not visible: nothing it shows reaches a person.
bool interactiveWindowStation() {
    USEROBJECTFLAGS flags = {};
    HWINSTA station = GetProcessWindowStation();
    if (!station || !GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, nullptr)) return false;
    return (flags.dwFlags & WSF_VISIBLE) != 0;
}

}  // namespace

bool canAskUser(HWND controlWindow, IOleClientSite* site) {
    if (!controlWindow || !IsWindow(controlWindow) || !IsWindowVisible(controlWindow)) return false;
    if (!interactiveWindowStation()) return false;
    // A container that does not say is running with a live user interface (the ambient defaults).
    return ambientBool(site, DISPID_AMBIENT_USERMODE, true) && !ambientBool(site, DISPID_AMBIENT_UIDEAD, false);
}

}  // namespace reader
