/*
 * Answers message boxes without a user. The constructor hooks the calling thread. Once a dialog
 * there has handled WM_INITDIALOG, the hook stores its caption, text and buttons in seen_, takes
 * the next answer and posts that button's click. The hook is a static function, so it reaches its
 * object through current_, which the last constructed object holds and a destructor clears.
 */
#include "boxanswerer.h"

BoxAnswerer* BoxAnswerer::current_ = nullptr;

namespace {
// The static control that holds a message box's text.
constexpr int kBoxTextId = 0xFFFF;
}  // namespace

BoxAnswerer::BoxAnswerer(std::deque<int> answers) : answers_(std::move(answers)) {
    current_ = this;
    hook_ = SetWindowsHookExA(WH_CALLWNDPROCRET, &BoxAnswerer::Hook, nullptr, GetCurrentThreadId());
}

BoxAnswerer::~BoxAnswerer() {
    if (hook_) UnhookWindowsHookEx(hook_);
    current_ = nullptr;
}

LRESULT CALLBACK BoxAnswerer::Hook(int code, WPARAM wp, LPARAM lp) {
    auto* m = reinterpret_cast<CWPRETSTRUCT*>(lp);
    if (code == HC_ACTION && current_ && m->message == WM_INITDIALOG) {
        char cls[32] = {};
        GetClassNameA(m->hwnd, cls, sizeof cls);
        // "#32770" is the system's dialog class; dialogs of other classes pass through unrecorded.
        if (std::string(cls) == "#32770") {
            HWND dlg = m->hwnd;
            SeenBox box;
            char buf[2048] = {};
            GetWindowTextA(dlg, buf, sizeof buf);
            box.caption = buf;
            buf[0] = 0;
            GetDlgItemTextA(dlg, kBoxTextId, buf, sizeof buf);
            box.text = buf;
            box.hasYes = GetDlgItem(dlg, IDYES) != nullptr;
            box.hasNo = GetDlgItem(dlg, IDNO) != nullptr;
            box.hasCancel = GetDlgItem(dlg, IDCANCEL) != nullptr;
            box.hasOk = GetDlgItem(dlg, IDOK) != nullptr;
            int id = box.hasNo ? IDNO : IDOK;
            if (!current_->answers_.empty()) {
                id = current_->answers_.front();
                current_->answers_.pop_front();
            }
            current_->seen_.push_back(box);
            // Posted rather than sent, so the click is handled after initialization, in the box's
            // own message loop.
            PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
        }
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}
