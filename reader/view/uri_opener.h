// Where an accepted URI goes: the shell, unless a harness that hosts the control replaced it
// (the container tests record URIs instead of starting a browser).
#pragma once
#include <string>

namespace reader {

class UriOpener {
public:
    virtual ~UriOpener() = default;
    virtual void open(const std::wstring& uri) = 0;
};

// The opener in use: the shell's "open" verb by default.
UriOpener& uriOpener();

}  // namespace reader

// Exported from the DLL (not in the COM interface): open(context, uri) is called instead of the
// shell from now on; a null open puts the shell back. Called on the control's thread.
extern "C" void ReaderSetUriOpener(void (*open)(void* context, const wchar_t* uri), void* context);
