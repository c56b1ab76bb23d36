// The clipboard, opened for one scope. Another process may hold it for a moment, so opening is
// tried a few times before giving up.
#pragma once
#include <windows.h>

namespace reader {

class ClipboardScope {
public:
    explicit ClipboardScope(HWND owner) {
        for (int i = 0; i < kOpenAttempts && !open_; ++i) {
            open_ = OpenClipboard(owner) != FALSE;
            if (!open_) Sleep(kOpenRetryMs);
        }
    }
    ~ClipboardScope() { if (open_) CloseClipboard(); }
    ClipboardScope(const ClipboardScope&) = delete;
    ClipboardScope& operator=(const ClipboardScope&) = delete;
    bool open() const { return open_; }

private:
    // Long enough for another program's paste or copy to finish: 20 tries, 25 ms apart.
    static constexpr int kOpenAttempts = 20;
    static constexpr DWORD kOpenRetryMs = 25;
    bool open_ = false;
};

}  // namespace reader
