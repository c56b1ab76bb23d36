// A global memory block (GlobalAlloc): freed here unless ownership is handed on, as the
// clipboard takes it over once SetClipboardData has succeeded.
#pragma once
#include <windows.h>

#include <cstring>

namespace reader {

class GlobalMemory {
public:
    explicit GlobalMemory(HGLOBAL h = nullptr) : h_(h) {}
    ~GlobalMemory() { if (h_) GlobalFree(h_); }
    GlobalMemory(const GlobalMemory&) = delete;
    GlobalMemory& operator=(const GlobalMemory&) = delete;

    HGLOBAL get() const { return h_; }
    // Copies bytes to the start of the block; false if there is none or it cannot be locked.
    bool fill(const void* data, std::size_t bytes) {
        if (!h_) return false;
        void* p = GlobalLock(h_);
        if (!p) return false;
        std::memcpy(p, data, bytes);
        GlobalUnlock(h_);
        return true;
    }
    // Gives the block up to whoever took it over.
    HGLOBAL release() {
        HGLOBAL h = h_;
        h_ = nullptr;
        return h;
    }

private:
    HGLOBAL h_;
};

}  // namespace reader
