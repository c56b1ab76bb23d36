/*
 * Opens a link's address through the callback set from outside, or through the Windows shell when
 * there is none.
 */
#include "view/uri_opener.h"

#include <windows.h>
#include <shellapi.h>

namespace reader {
namespace {

class ShellUriOpener : public UriOpener {
public:
    void open(const std::wstring& uri) override {
        ShellExecuteW(nullptr, L"open", uri.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    }
};

class CallbackUriOpener : public UriOpener {
public:
    void (*callback)(void*, const wchar_t*) = nullptr;
    void* context = nullptr;
    void open(const std::wstring& uri) override { callback(context, uri.c_str()); }
};

ShellUriOpener g_shell;
CallbackUriOpener g_callback;

}  // namespace

// Chosen on each call, so a newly set callback serves from the next lookup.
UriOpener& uriOpener() {
    if (g_callback.callback) return g_callback;
    return g_shell;
}

}  // namespace reader

// A null open brings the shell back; context is passed unchanged to the callback.
extern "C" void ReaderSetUriOpener(void (*open)(void* context, const wchar_t* uri), void* context) {
    reader::g_callback.callback = open;
    reader::g_callback.context = context;
}
