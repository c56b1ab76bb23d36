// C++ exceptions cannot unwind through COM or Win32 frames on this platform (DWARF-2 unwinding
// across foreign frames ends in terminate), so every entry point catches everything here.
#pragma once
#include <windows.h>

#include <new>

namespace reader {

// Runs f() and turns any escaping exception into a failure status.
template <class F>
HRESULT guarded(F&& f) noexcept {
    try {
        return f();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

}  // namespace reader
