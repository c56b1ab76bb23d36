// The window procedure of an object that owns its window: the object comes as CreateWindowEx's
// parameter, is kept in the window's user data, and forgets the handle when the window goes
// (destroyed with its parent rather than by the object). T befriends this and has hwnd_ and
// LRESULT handle(UINT, WPARAM, LPARAM).
#pragma once
#include <windows.h>

namespace reader {

template <class T>
LRESULT CALLBACK ownedWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    try {
        if (msg == WM_NCCREATE) {
            auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
            static_cast<T*>(cs->lpCreateParams)->hwnd_ = hwnd;
        }
        auto* self = reinterpret_cast<T*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self && self->hwnd_ == hwnd) {
            if (msg != WM_NCDESTROY) return self->handle(msg, wp, lp);
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            self->hwnd_ = nullptr;
        }
    } catch (...) {
        // Nothing may unwind into the system's frames; the message counts as handled.
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace reader
