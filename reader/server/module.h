// Lifetime of the DLL: its instance handle, and the counts that say whether it may be unloaded.
#pragma once
#include <windows.h>

namespace reader {

HINSTANCE moduleInstance();

// Live objects (controls, factories) and explicit LockServer locks.
void objectCreated();
void objectDestroyed();
void lockServer(bool lock);
bool canUnload();

}  // namespace reader
