// A child window of one of the view's own classes whose messages go to an object: the window
// procedure, the class registered once per module, and the handle forgotten when the parent
// destroys the window first.
#pragma once
#include <windows.h>

namespace reader {

class ChildWindow {
public:
    ChildWindow() = default;
    virtual ~ChildWindow() { destroy(); }
    ChildWindow(const ChildWindow&) = delete;
    ChildWindow& operator=(const ChildWindow&) = delete;

    // className: the class to register (once) and create; `style` is added to WS_CHILD.
    bool create(const wchar_t* className, HWND parent, const RECT& r, DWORD style);
    void destroy();
    HWND hwnd() const { return hwnd_; }
    // Moves and shows (or hides) the window.
    void place(const RECT& r, bool shown);

protected:
    // Messages of the window while it is alive; DefWindowProc for those not handled.
    virtual LRESULT handle(UINT msg, WPARAM wp, LPARAM lp) = 0;

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    HWND hwnd_ = nullptr;
};

// Forgets the classes registered by ChildWindow::create (the module is being unloaded).
void unregisterChildClasses();

}  // namespace reader
