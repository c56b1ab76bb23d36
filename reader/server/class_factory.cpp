/*
 * Creates reader controls on COM's request and counts itself among the module's live objects, from
 * constructor to destructor, so the DLL stays loaded while a factory is held.
 */
#include "server/class_factory.h"

#include "control/reader_control.h"
#include "server/module.h"
#include "util/guard.h"

namespace reader {

ClassFactory::ClassFactory() { objectCreated(); }
ClassFactory::~ClassFactory() { objectDestroyed(); }

HRESULT ClassFactory::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
        *out = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG ClassFactory::AddRef() { return InterlockedIncrement(&refs_); }

ULONG ClassFactory::Release() {
    ULONG n = InterlockedDecrement(&refs_);
    if (n == 0) delete this;
    return n;
}

HRESULT ClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    return guarded([&] {
        auto* control = new ReaderControl();
        // The control is born with one reference. A successful query adds the caller's and Release
        // drops the first; after a failed query, Release drops the only one, so nothing leaks.
        HRESULT hr = control->QueryInterface(iid, out);
        control->Release();
        return hr;
    });
}

HRESULT ClassFactory::LockServer(BOOL lock) {
    lockServer(lock != FALSE);
    return S_OK;
}

}  // namespace reader
