// The in-process server: class factory, lifetime count and machine-wide registration under the
// reader control's class id.
#include <windows.h>

#include <string>

#include "config.h"
#include "control.h"

namespace testctl {
namespace {

// Serves the control to a COM host. DllGetClassObject hands out the one static Factory, whose
// CreateInstance builds a Control and returns the interface asked for. DllCanUnloadNow looks at
// the lock count kept here and at g_objects, and agrees to unload when both are zero. The
// registration exports write and remove the key below, and find the DLL's path through the module
// handle that DllMain stores at process attach.
constexpr wchar_t kClsidKey[] = L"CLSID\\{CA8A9780-280D-11CF-A24D-444553540000}";

HMODULE g_module = nullptr;
LONG g_locks = 0;

class Factory : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *ppv = this;
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The counts are constants because g_factory has static storage and is not deleted on release,
    // so QueryInterface can return the pointer without counting it.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        HRESULT fail = EnvStatus("TESTCTL_CREATE_HR", S_OK);
        if (FAILED(fail)) {
            Log("create refused");
            return fail;
        }
        Control* c = new Control;
        // A new Control starts with refs_ at 1, the creator's own reference. Dropping it after
        // Query leaves the returned interface as the holder on success, and no holder when Query
        // fails.
        HRESULT hr = c->Query(riid, ppv);
        c->ReleaseObj();
        return hr;
    }
    STDMETHODIMP LockServer(BOOL lock) override {
        if (lock)
            InterlockedIncrement(&g_locks);
        else
            InterlockedDecrement(&g_locks);
        return S_OK;
    }
};

Factory g_factory;

bool SetValue(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& value) {
    HKEY k = nullptr;
    if (RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr) !=
        ERROR_SUCCESS)
        return false;
    // The size is in bytes and includes the terminating null: "Apartment" has 9 characters, so 20
    // bytes are written.
    LONG rc = RegSetValueExW(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                             static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(k);
    return rc == ERROR_SUCCESS;
}

}  // namespace
}  // namespace testctl

using namespace testctl;

extern "C" BOOL WINAPI DllMain(HINSTANCE inst, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = inst;
        DisableThreadLibraryCalls(inst);
    }
    return TRUE;
}

extern "C" HRESULT __stdcall DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
    if (clsid != kClsid) return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(riid, ppv);
}

extern "C" HRESULT __stdcall DllCanUnloadNow() {
    return (g_objects == 0 && g_locks == 0) ? S_OK : S_FALSE;
}

extern "C" HRESULT __stdcall DllRegisterServer() {
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(g_module, path, MAX_PATH);
    // A result of MAX_PATH means the path was cut off, and a cut path must not be registered.
    if (n == 0 || n >= MAX_PATH) return SELFREG_E_CLASS;
    std::wstring key = kClsidKey;
    bool ok = SetValue(HKEY_CLASSES_ROOT, key, nullptr, L"Reader test control") &&
              SetValue(HKEY_CLASSES_ROOT, key + L"\\InprocServer32", nullptr, path) &&
              SetValue(HKEY_CLASSES_ROOT, key + L"\\InprocServer32", L"ThreadingModel", L"Apartment") &&
              SetValue(HKEY_CLASSES_ROOT, key + L"\\Control", nullptr, L"");
    return ok ? S_OK : SELFREG_E_CLASS;
}

extern "C" HRESULT __stdcall DllUnregisterServer() {
    LONG rc = RegDeleteTreeW(HKEY_CLASSES_ROOT, kClsidKey);
    // A key that is already gone counts as success, so unregistering twice works.
    return (rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND) ? S_OK : SELFREG_E_CLASS;
}
