// Self-registration. Keys go under HKEY_CLASSES_ROOT, i.e. machine-wide: Wine does not look at
// per-user class registrations, so a per-user control would not be found.
#include <windows.h>

#include <string>

#include "control/ids.h"
#include "server/module.h"
#include "util/guard.h"
#include "util/registry_key.h"

namespace reader {
namespace {

struct Entry {
    std::wstring key;
    const wchar_t* name;  // nullptr: the key's default value
    std::wstring value;
};

// RegCreateKeyExW opens a key that already exists and makes missing parents, so registering again
// overwrites the same values. A null name with an empty value asks for the bare key, as the
// Control entry does.
LONG write(const Entry& e) {
    RegistryKey k;
    LONG rc = k.create(HKEY_CLASSES_ROOT, e.key);
    if (rc == ERROR_SUCCESS && (e.name || !e.value.empty())) rc = k.set(e.name, e.value);
    return rc;
}

// GetModuleFileNameW returns the full buffer size when the path was cut short, so only a smaller
// count is accepted; otherwise the buffer doubles, from 260 to 520 characters and on. An empty
// result means the call failed, and DllRegisterServer then reads GetLastError.
std::wstring modulePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(moduleInstance(), &path[0], DWORD(path.size()));
        if (n == 0) return {};
        if (n < path.size()) { path.resize(n); return path; }
        path.resize(path.size() * 2);
    }
}

}  // namespace
}  // namespace reader

extern "C" HRESULT STDAPICALLTYPE DllRegisterServer() {
    using namespace reader;
    return guarded([] {
        const std::wstring clsid = std::wstring(L"CLSID\\") + kClsidText;
        const std::wstring path = modulePath();
        // Checked before the first write, so a failed lookup leaves the registry as it was.
        if (path.empty()) return HRESULT_FROM_WIN32(GetLastError());
        const Entry entries[] = {
            {clsid, nullptr, kUserTypeName},
            {clsid + L"\\InprocServer32", nullptr, path},
            {clsid + L"\\InprocServer32", L"ThreadingModel", L"Apartment"},
            {clsid + L"\\ProgID", nullptr, kProgId},
            {clsid + L"\\VersionIndependentProgID", nullptr, kVersionIndependentProgId},
            {clsid + L"\\Control", nullptr, L""},
            {clsid + L"\\MiscStatus", nullptr, L"0"},
            {clsid + L"\\MiscStatus\\1", nullptr, L"131473"},  // the same bits GetMiscStatus reports
            {std::wstring(kProgId), nullptr, kUserTypeName},
            {std::wstring(kProgId) + L"\\CLSID", nullptr, kClsidText},
            {std::wstring(kVersionIndependentProgId), nullptr, kUserTypeName},
            {std::wstring(kVersionIndependentProgId) + L"\\CLSID", nullptr, kClsidText},
            {std::wstring(kVersionIndependentProgId) + L"\\CurVer", nullptr, kProgId},
        };
        // The first failure ends the loop; entries already written stay.
        for (const Entry& e : entries) {
            LONG rc = write(e);
            if (rc != ERROR_SUCCESS) return HRESULT_FROM_WIN32(rc);
        }
        return S_OK;
    });
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer() {
    using namespace reader;
    return guarded([] {
        // These three roots cover each key registered above, since the whole tree under each goes;
        // an entry under a new root needs adding here too.
        const std::wstring keys[] = {std::wstring(L"CLSID\\") + kClsidText, kProgId, kVersionIndependentProgId};
        for (const std::wstring& k : keys) {
            LONG rc = RegDeleteTreeW(HKEY_CLASSES_ROOT, k.c_str());
            // A key that is already gone counts as removed, so unregistering twice succeeds.
            if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) return HRESULT_FROM_WIN32(rc);
        }
        return S_OK;
    });
}
