/*
 * Hooks the messages of the current thread so that a message box is recorded and answered without
 * a user. The constructor passes the answer and the record list to the static hook procedure
 * through file-level variables, and the destructor unhooks before it clears them. Those variables
 * hold one watch, so one BoxWatch may live at a time.
 */
#include "boxwatch.h"

#include <vector>

namespace {
BoxWatch* g_watch = nullptr;
int g_answer = IDOK;
std::vector<ShownBox>* g_boxes = nullptr;
// Id of the static text control and of the icon in a message box.
constexpr int kBoxTextId = 0xFFFF;
constexpr int kBoxIconId = 1088;  // the static control that shows the box's icon
}  // namespace

BoxWatch::BoxWatch(int answer) : answer_(answer) {
    g_watch = this;
    g_answer = answer;
    g_boxes = &boxes_;
    // This hook type runs after the window procedure has handled a message. Naming a thread of
    // this process lets the module handle be null.
    hook_ = SetWindowsHookExA(WH_CALLWNDPROCRET, &BoxWatch::Hook, nullptr, GetCurrentThreadId());
}

BoxWatch::~BoxWatch() {
    UnhookWindowsHookEx(hook_);
    g_watch = nullptr;
    g_boxes = nullptr;
}

namespace {
std::vector<char> BitmapBits(HBITMAP h) {
    BITMAP bm{};
    // A null bitmap gives an empty vector, so two icons without a colour bitmap compare equal in
    // that part.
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
    // GetIconInfo creates new bitmaps that the caller must delete; hbmColor is null for a
    // monochrome icon.
    for (HBITMAP h : {ia.hbmColor, ia.hbmMask, ib.hbmColor, ib.hbmMask})
        if (h) DeleteObject(h);
    return same;
}
}  // namespace

LRESULT CALLBACK BoxWatch::Hook(int code, WPARAM wp, LPARAM lp) {
    if (code == HC_ACTION && g_boxes) {
        auto* m = reinterpret_cast<CWPRETSTRUCT*>(lp);
        char cls[16] = {};
        // "#32770" is the system's dialog class.
        if (m->message == WM_INITDIALOG && GetClassNameA(m->hwnd, cls, sizeof cls) &&
            std::string(cls) == "#32770") {
            ShownBox box;
            char buf[2048] = {};
            GetWindowTextA(m->hwnd, buf, sizeof buf);
            box.caption = buf;
            buf[0] = 0;
            GetDlgItemTextA(m->hwnd, kBoxTextId, buf, sizeof buf);
            box.text = buf;
            for (int id : {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO})
                if (GetDlgItem(m->hwnd, id)) box.buttons.push_back(id);
            HWND icon = GetDlgItem(m->hwnd, kBoxIconId);
            if (icon) {
                HICON shown = reinterpret_cast<HICON>(SendMessageA(icon, STM_GETICON, 0, 0));
                box.stopIcon = SameIcon(shown, LoadIcon(nullptr, IDI_HAND));
            }
            g_boxes->push_back(box);
            // Posted, not sent: the box is still initializing, and its own message loop handles
            // the click afterwards.
            PostMessageA(m->hwnd, WM_COMMAND, MAKEWPARAM(g_answer, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(m->hwnd, g_answer)));
        }
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}
