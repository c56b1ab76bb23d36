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
    // Long enough for another program's paste or copy to finish, or a clipboard sync (a remote
    // session's, or Wine's with the X selection) on a loaded machine: 40 tries, 50 ms apart.
    static constexpr int kOpenAttempts = 40;
    static constexpr DWORD kOpenRetryMs = 50;
    bool open_ = false;
};

}  // namespace reader
