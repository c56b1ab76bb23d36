/*
 * Reads the test's switches from the process environment at every call, so a test can change them
 * between two calls on a live control, and appends the control's log lines to the file TESTCTL_LOG
 * names. An unset variable gives an empty string, false or the caller's fallback.
 */
#include "config.h"

#include <cstdlib>
#include <vector>

namespace testctl {

std::string Env(const char* name) {
    char buf[2048];
    DWORD n = GetEnvironmentVariableA(name, buf, sizeof buf);
    // On success n leaves out the terminator; for a value too long it is the size needed, and the
    // value counts as unset.
    if (n == 0 || n >= sizeof buf) return std::string();
    return std::string(buf, n);
}

std::wstring EnvW(const wchar_t* name) {
    // This size includes the terminator, the second call's result does not: 3, then 2, for "ab".
    DWORD n = GetEnvironmentVariableW(name, nullptr, 0);
    if (n == 0) return std::wstring();
    std::vector<wchar_t> buf(n);
    DWORD got = GetEnvironmentVariableW(name, buf.data(), n);
    return std::wstring(buf.data(), got);
}

bool EnvFlag(const char* name) { return Env(name) == "1"; }

HRESULT EnvStatus(const char* name, HRESULT fallback) {
    std::string v = Env(name);
    if (v.empty()) return fallback;
    return static_cast<HRESULT>(std::strtoul(v.c_str(), nullptr, 16));
}

void Log(const std::string& line) {
    std::string path = Env("TESTCTL_LOG");
    if (path.empty()) return;
    // Opened and closed for each line, so the test can read it at once.
    HANDLE f = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return;
    std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(f);
}

}  // namespace testctl
