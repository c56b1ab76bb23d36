/*
 * Looks up a named resource in the running executable and returns a pointer to its bytes with
 * their size.
 */
#include "resource.h"

ResourceBytes FindResourceBytes(const char* name, LPCSTR type) {
    ResourceBytes out;
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC info = FindResourceA(module, name, type);
    if (!info) return out;
    HGLOBAL block = LoadResource(module, info);
    if (!block) return out;
    // The pointer leads into the loaded module itself, so the caller must not free it.
    out.data = static_cast<const std::uint8_t*>(LockResource(block));
    out.size = out.data ? SizeofResource(module, info) : 0;
    return out;
}
