/*
 * Ties one window to one object. create registers the class the first time its name is used, then
 * passes `this` to CreateWindowExW; hwnd_ is not set from the result but left to routeToOwner,
 * which windowProc hands the member to along with handle. Once hwnd_ is null, place and destroy do
 * nothing and create may run again.
 */
#include "view/child_window.h"

#include <set>
#include <string>

#include "server/module.h"
#include "view/window_routing.h"

namespace reader {
namespace {

std::set<std::wstring>& registeredClasses() {
    static std::set<std::wstring> names;
    return names;
}

}  // namespace

void unregisterChildClasses() {
    // UnregisterClassW fails while a window of the class still exists, so the windows must be
    // destroyed first.
    for (const std::wstring& name : registeredClasses()) UnregisterClassW(name.c_str(), moduleInstance());
    registeredClasses().clear();
}

bool ChildWindow::create(const wchar_t* className, HWND parent, const RECT& r, DWORD style) {
    if (hwnd_) return true;
    if (!registeredClasses().count(className)) {
        WNDCLASSEXW wc = {sizeof(wc)};
        wc.lpfnWndProc = &ChildWindow::windowProc;
        wc.hInstance = moduleInstance();
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = className;
        if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
        registeredClasses().insert(className);
    }
    CreateWindowExW(0, className, L"", WS_CHILD | WS_CLIPSIBLINGS | style, r.left, r.top, r.right - r.left,
                    r.bottom - r.top, parent, nullptr, moduleInstance(), this);
    return hwnd_ != nullptr;
}

void ChildWindow::destroy() {
    if (!hwnd_) return;
    HWND h = hwnd_;
    // Both links are cut before DestroyWindow, which sends messages while it runs: when the
    // destructor calls this, the derived class's handle is already gone.
    hwnd_ = nullptr;
    SetWindowLongPtrW(h, GWLP_USERDATA, 0);
    DestroyWindow(h);
}

void ChildWindow::place(const RECT& r, bool shown) {
    if (!hwnd_) return;
    SetWindowPos(hwnd_, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | (shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

LRESULT CALLBACK ChildWindow::windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return routeToOwner(hwnd, msg, wp, lp, &ChildWindow::hwnd_, &ChildWindow::handle);
}

}  // namespace reader
