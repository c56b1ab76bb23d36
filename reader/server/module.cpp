/*
 * Keeps the DLL's instance handle and its interlocked object and lock counts, and answers COM's
 * class and unload requests. Unloading is agreed to while both counts are zero.
 */
#include "server/module.h"

#include "control/ids.h"
#include "server/class_factory.h"
#include "util/guard.h"
#include "view/child_window.h"
#include "view/view_window.h"

namespace reader {
namespace {
HINSTANCE g_instance = nullptr;
LONG g_objects = 0;
LONG g_locks = 0;
}  // namespace

HINSTANCE moduleInstance() { return g_instance; }
void objectCreated() { InterlockedIncrement(&g_objects); }
void objectDestroyed() { InterlockedDecrement(&g_objects); }
void lockServer(bool lock) { lock ? InterlockedIncrement(&g_locks) : InterlockedDecrement(&g_locks); }
bool canUnload() { return g_objects == 0 && g_locks == 0; }

}  // namespace reader

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        reader::g_instance = instance;
        DisableThreadLibraryCalls(instance);
    } else if (reason == DLL_PROCESS_DETACH) {
        // Windows does not unregister a DLL's window classes when it unloads, so a class left
        // registered would keep a window procedure in unmapped code.
        reader::unregisterViewClass();
        reader::unregisterChildClasses();
        reader::unregisterFindBarClass();
    }
    return TRUE;
}

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!IsEqualCLSID(clsid, CLSID_AcroPDF)) return CLASS_E_CLASSNOTAVAILABLE;
    // A failed allocation of the factory comes back as E_OUTOFMEMORY.
    return reader::guarded([&] {
        auto* factory = new reader::ClassFactory();
        HRESULT hr = factory->QueryInterface(iid, out);
        // Drops the creating reference: on success the one QueryInterface took keeps the factory
        // alive, otherwise it is destroyed here.
        factory->Release();
        return hr;
    });
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() { return reader::canUnload() ? S_OK : S_FALSE; }
