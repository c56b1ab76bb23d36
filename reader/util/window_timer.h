// A window's timer (SetTimer with a window and an id): stopped when its owner goes, so that no
// WM_TIMER reaches a window whose state has moved on.
#pragma once
#include <windows.h>

namespace reader {

class WindowTimer {
public:
    WindowTimer(UINT_PTR id, UINT intervalMs) : id_(id), intervalMs_(intervalMs) {}
    ~WindowTimer() { stop(); }
    WindowTimer(const WindowTimer&) = delete;
    WindowTimer& operator=(const WindowTimer&) = delete;

    UINT_PTR id() const { return id_; }
    bool running() const { return window_ != nullptr; }
    // Starts it on `window` unless it already runs there.
    void start(HWND window) {
        if (window_ == window) return;
        stop();
        if (window && SetTimer(window, id_, intervalMs_, nullptr)) window_ = window;
    }
    void stop() {
        if (window_) KillTimer(window_, id_);
        window_ = nullptr;
    }

private:
    const UINT_PTR id_;
    const UINT intervalMs_;
    HWND window_ = nullptr;
};

}  // namespace reader
