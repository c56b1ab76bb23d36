// What every window of the control does alike: messages routed to the object that made the
// window, and painting off screen first.
#pragma once
#include <windows.h>

#include <algorithm>

#include "view/gdi.h"

namespace reader {

// The body of a window procedure: the object comes with the creation data (CreateWindowEx's last
// argument) and is kept in GWLP_USERDATA; its `handle` member gets the messages, its `window`
// member is cleared when the window is destroyed under it (with its parent), and nothing
// unwinds into the system's frames.
template <class Owner>
LRESULT routeToOwner(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, HWND Owner::*window,
                     LRESULT (Owner::*handle)(UINT, WPARAM, LPARAM)) {
    try {
        if (msg == WM_NCCREATE) {
            auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
            static_cast<Owner*>(cs->lpCreateParams)->*window = hwnd;
        }
        auto* self = reinterpret_cast<Owner*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self && self->*window == hwnd) {
            if (msg != WM_NCDESTROY) return (self->*handle)(msg, wp, lp);
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            self->*window = nullptr;
        }
    } catch (...) {
        // The message counts as handled.
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// Answers WM_PAINT: `paint(dc, client)` draws into a bitmap that is then copied to the window at
// once, so that scrolling does not flicker (straight onto the window when no bitmap can be made).
template <class Paint>
void paintOffScreen(HWND hwnd, Paint paint) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT c;
    GetClientRect(hwnd, &c);
    OwnedDc mem(CreateCompatibleDC(dc));
    GdiObject<HBITMAP> bmp(CreateCompatibleBitmap(dc, std::max(1L, c.right), std::max(1L, c.bottom)));
    if (mem.get() && bmp) {
        Selected sel(mem.get(), bmp.get());
        paint(mem.get(), c);
        BitBlt(dc, 0, 0, c.right, c.bottom, mem.get(), 0, 0, SRCCOPY);
    } else {
        paint(dc, c);
    }
    EndPaint(hwnd, &ps);
}

}  // namespace reader
