/*
 * Lets a test run code that shows modal message boxes with nobody there to press a button. The
 * constructor hooks the current thread; when a standard dialog has finished WM_INITDIALOG, the
 * hook reads it into a ShownBox, takes the next answer and posts the matching button press. The
 * static hook finds its object through current_, so one BoxWatch must be gone before the next is
 * made.
 */
#include "boxwatch.h"

BoxWatch* BoxWatch::current_ = nullptr;

namespace {
// Ids of the static text control and of the icon in a message box.
constexpr int kBoxTextId = 0xFFFF;
constexpr int kBoxIconId = 1088;

std::vector<char> BitmapBits(HBITMAP h) {
    BITMAP bm{};
    // A null handle gives an empty result, so two icons that both lack a colour bitmap still
    // compare equal on that part.
    if (!h || !GetObject(h, sizeof bm, &bm)) return {};
    std::vector<char> v(static_cast<size_t>(bm.bmWidthBytes) * bm.bmHeight);
    GetBitmapBits(h, static_cast<LONG>(v.size()), v.data());
    return v;
}

// The same handle, or (where the box loaded its own copy of a system icon) the same image.
bool SameIcon(HICON a, HICON b) {
    if (!a || !b) return false;
    if (a == b) return true;
    ICONINFO ia{}, ib{};
    if (!GetIconInfo(a, &ia)) return false;
    if (!GetIconInfo(b, &ib)) { DeleteObject(ia.hbmColor); DeleteObject(ia.hbmMask); return false; }
    const bool same = BitmapBits(ia.hbmColor) == BitmapBits(ib.hbmColor) &&
                      BitmapBits(ia.hbmMask) == BitmapBits(ib.hbmMask);
    // GetIconInfo creates new bitmaps for its caller, who has to delete them.
    for (HBITMAP h : {ia.hbmColor, ia.hbmMask, ib.hbmColor, ib.hbmMask})
        if (h) DeleteObject(h);
    return same;
}

ShownBox ReadBox(HWND dlg) {
    ShownBox box;
    char buf[2048] = {};
    GetWindowTextA(dlg, buf, sizeof buf);
    box.caption = buf;
    buf[0] = 0;
    GetDlgItemTextA(dlg, kBoxTextId, buf, sizeof buf);
    box.text = buf;
    for (int id : {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO})
        if (GetDlgItem(dlg, id)) box.buttons.push_back(id);
    if (HWND icon = GetDlgItem(dlg, kBoxIconId)) {
        HICON shown = reinterpret_cast<HICON>(SendMessageA(icon, STM_GETICON, 0, 0));
        box.stopIcon = SameIcon(shown, LoadIcon(nullptr, IDI_HAND));
    }
    return box;
}
}  // namespace

BoxWatch::BoxWatch(std::deque<int> answers) : answers_(std::move(answers)) {
    current_ = this;
    hook_ = SetWindowsHookExA(WH_CALLWNDPROCRET, &BoxWatch::Hook, nullptr, GetCurrentThreadId());
}

BoxWatch::~BoxWatch() {
    if (hook_) UnhookWindowsHookEx(hook_);
    current_ = nullptr;
}

LRESULT CALLBACK BoxWatch::Hook(int code, WPARAM wp, LPARAM lp) {
    auto* m = reinterpret_cast<CWPRETSTRUCT*>(lp);
    char cls[32] = {};
    if (code == HC_ACTION && current_ && m->message == WM_INITDIALOG &&
        GetClassNameA(m->hwnd, cls, sizeof cls) && std::string(cls) == "#32770") {
        ShownBox box = ReadBox(m->hwnd);
        int id = box.has(IDNO) ? IDNO : IDOK;
        if (!current_->answers_.empty()) {
            id = current_->answers_.front();
            current_->answers_.pop_front();
        }
        current_->boxes_.push_back(box);
        // Posted and not sent, because the box is still being set up at this point; its own
        // message loop handles the press afterwards.
        PostMessageA(m->hwnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(m->hwnd, id)));
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}
