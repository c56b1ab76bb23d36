#include "hostwindow.h"

namespace {
constexpr char kClass[] = "OleTestHost";
// Big enough for the reader control's stored 345 x 393 pixels.
constexpr int kWidth = 640, kHeight = 480;
}  // namespace

HostWindow::HostWindow() {
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = kClass;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        RegisterClassA(&wc);
        registered = true;
    }
    hwnd_ = CreateWindowExA(0, kClass, "ole test host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                            kWidth, kHeight, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    SetForegroundWindow(hwnd_);
}

HostWindow::~HostWindow() {
    if (hwnd_) DestroyWindow(hwnd_);
}
