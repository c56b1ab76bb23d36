#include "view/find_bar.h"

#include <algorithm>

#include "server/module.h"
#include "view/window_routing.h"

namespace reader {
namespace {

constexpr wchar_t kFindBarClass[] = L"PdfReaderFindBar";
// Child ids, so that WM_COMMAND says which one spoke.
enum ChildId { kEditId = 1, kPreviousId, kNextId, kMatchCaseId, kStatusId, kCloseId };
// Children's widths and the space around and between them, in pixels. The text and the status
// take what is left of their rows, down to their least widths.
constexpr int kButtonWidth = 64;
constexpr int kNextWidth = 48;
constexpr int kCheckWidth = 84;
constexpr int kCloseWidth = 48;
constexpr int kMinEditWidth = 120;
constexpr int kMaxEditWidth = 240;
constexpr int kMinStatusWidth = 150;
constexpr int kMargin = 4;
// One row of the bar: a push button's height with the margin above and below.
constexpr int kRowHeight = 28;
// The least width that holds everything in one row.
constexpr int kOneRowWidth =
    kMinEditWidth + kButtonWidth + kNextWidth + kCheckWidth + kMinStatusWidth + kCloseWidth + 7 * kMargin;
// Old window procedure of a subclassed child, kept in its user data.
constexpr int kChildProcSlot = GWLP_USERDATA;

bool g_classRegistered = false;

bool shiftDown() { return GetKeyState(VK_SHIFT) < 0; }

}  // namespace

void unregisterFindBarClass() {
    if (g_classRegistered) UnregisterClassW(kFindBarClass, moduleInstance());
    g_classRegistered = false;
}

FindBar::~FindBar() {
    if (hwnd_) {
        HWND h = hwnd_;
        hwnd_ = nullptr;
        SetWindowLongPtrW(h, GWLP_USERDATA, 0);
        DestroyWindow(h);
    }
}

bool FindBar::create(HWND parent) {
    if (hwnd_) return true;
    if (!g_classRegistered) {
        WNDCLASSEXW wc = {sizeof(wc)};
        wc.lpfnWndProc = &FindBar::windowProc;
        wc.hInstance = moduleInstance();
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = kFindBarClass;
        if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
        g_classRegistered = true;
    }
    hwnd_ = CreateWindowExW(WS_EX_CONTROLPARENT, kFindBarClass, L"", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
                            0, kRowHeight, parent, nullptr, moduleInstance(), this);
    if (!hwnd_) return false;
    edit_ = addChild(L"EDIT", L"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, kEditId);
    previous_ = addChild(L"BUTTON", L"Previous", WS_TABSTOP | BS_PUSHBUTTON, kPreviousId);
    next_ = addChild(L"BUTTON", L"Next", WS_TABSTOP | BS_PUSHBUTTON, kNextId);
    matchCase_ = addChild(L"BUTTON", L"Match case", WS_TABSTOP | BS_AUTOCHECKBOX, kMatchCaseId);
    status_ = addChild(L"STATIC", L"", SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX, kStatusId);
    close_ = addChild(L"BUTTON", L"Close", WS_TABSTOP | BS_PUSHBUTTON, kCloseId);
    return edit_ && previous_ && next_ && matchCase_ && status_ && close_;
}

HWND FindBar::addChild(const wchar_t* cls, const wchar_t* text, DWORD style, int id) {
    HWND w = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, hwnd_,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), moduleInstance(), nullptr);
    if (!w) return nullptr;
    SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    // The bar's keys work wherever its focus is, so each child is subclassed; the status has none.
    if (id != kStatusId)
        SetWindowLongPtrW(w, kChildProcSlot,
                          SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FindBar::childProc)));
    return w;
}

void FindBar::open() {
    if (!hwnd_) return;
    ShowWindow(hwnd_, SW_SHOW);
    SetFocus(edit_);
    SendMessageW(edit_, EM_SETSEL, 0, -1);
}

void FindBar::close() {
    if (!shown()) return;
    ShowWindow(hwnd_, SW_HIDE);
    listener_.findClosed();
}

int FindBar::heightFor(int width) { return width >= kOneRowWidth ? kRowHeight : 2 * kRowHeight; }

void FindBar::placeIn(const RECT& client) {
    if (!hwnd_) return;
    const int w = client.right - client.left, h = heightFor(w);
    MoveWindow(hwnd_, client.left, std::max(client.top, client.bottom - h), w, h, TRUE);
    layOutChildren();
}

void FindBar::layOutChildren() {
    RECT c;
    GetClientRect(hwnd_, &c);
    const int width = c.right, h = kRowHeight - 2 * kMargin;
    const bool oneRow = heightFor(width) == kRowHeight;
    int x = kMargin, y = kMargin;
    const auto place = [&](HWND w, int cx) {
        MoveWindow(w, x, y, std::max(0, cx), h, TRUE);
        x += cx + kMargin;
    };
    // Text, Previous, Next; then Match case, the status and Close (at the right end), on the
    // same row or the next one.
    const int firstRowFixed = kButtonWidth + kNextWidth + 4 * kMargin;
    const int editWidth = oneRow ? std::clamp(width - kOneRowWidth + kMinEditWidth, kMinEditWidth, kMaxEditWidth)
                                 : std::max(kMinEditWidth / 2, width - firstRowFixed);
    place(edit_, editWidth);
    place(previous_, kButtonWidth);
    place(next_, kNextWidth);
    if (!oneRow) {
        x = kMargin;
        y += kRowHeight;
    }
    place(matchCase_, kCheckWidth);
    const int closeLeft = std::max(x, width - kMargin - kCloseWidth);
    place(status_, closeLeft - kMargin - x);
    x = closeLeft;
    place(close_, kCloseWidth);
}

std::wstring FindBar::text() const {
    if (!edit_) return {};
    std::wstring s(std::size_t(GetWindowTextLengthW(edit_)) + 1, L'\0');
    s.resize(std::size_t(GetWindowTextW(edit_, s.data(), int(s.size()))));
    return s;
}

bool FindBar::matchCase() const {
    return matchCase_ && SendMessageW(matchCase_, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void FindBar::setStatus(const wchar_t* status) {
    if (status_) SetWindowTextW(status_, status);
}

bool FindBar::onKey(WPARAM key) {
    switch (key) {
    case VK_RETURN:
    case VK_F3: listener_.findRequested(!shiftDown()); return true;
    case VK_ESCAPE: close(); return true;
    case 'F':
        if (GetKeyState(VK_CONTROL) >= 0) return false;
        SetFocus(edit_);
        SendMessageW(edit_, EM_SETSEL, 0, -1);
        return true;
    case VK_TAB:
        if (HWND next = GetNextDlgTabItem(hwnd_, GetFocus(), shiftDown())) SetFocus(next);
        return true;
    default: return false;
    }
}

LRESULT CALLBACK FindBar::childProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    const auto old = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, kChildProcSlot));
    try {
        auto* bar = reinterpret_cast<FindBar*>(GetWindowLongPtrW(GetParent(hwnd), GWLP_USERDATA));
        switch (msg) {
        case WM_GETDLGCODE:
            // A host's dialog manager must leave Enter, Escape and Tab to the bar.
            return CallWindowProcW(old, hwnd, msg, wp, lp) | DLGC_WANTALLKEYS;
        case WM_KEYDOWN:
            if (bar && bar->onKey(wp)) return 0;
            break;
        case WM_CHAR:
            // The characters of the keys handled above would beep in an edit box.
            if (wp == L'\r' || wp == 27 || wp == L'\t' || wp == 6 /* Ctrl+F */) return 0;
            break;
        default: break;
        }
    } catch (...) {
        // Nothing may unwind into the system's frames; the message counts as handled.
        return 0;
    }
    return CallWindowProcW(old, hwnd, msg, wp, lp);
}

LRESULT CALLBACK FindBar::windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return routeToOwner(hwnd, msg, wp, lp, &FindBar::hwnd_, &FindBar::handle);
}

LRESULT FindBar::handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_SIZE: layOutChildren(); return 0;
    case WM_COMMAND: {
        const int id = LOWORD(wp), code = HIWORD(wp);
        if (id == kEditId && code == EN_CHANGE) listener_.findChanged();
        if (code != BN_CLICKED) return 0;
        switch (id) {
        case kPreviousId:
        case kNextId:
            SetFocus(edit_);  // typing goes on in the text after a click
            listener_.findRequested(id == kNextId);
            break;
        case kMatchCaseId: listener_.findChanged(); break;
        case kCloseId: close(); break;
        default: break;
        }
        return 0;
    }
    default: break;
    }
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

}  // namespace reader
