#include "host/password_typing.h"

#include "control/password_dialog.h"

namespace readertest {
namespace {

// How often the watcher looks for the dialog and its state, in milliseconds.
constexpr DWORD kPollMs = 10;
// How long the dialog may take to take input or to go away, in milliseconds.
constexpr DWORD kSettleMs = 5000;

struct Search {
    DWORD thread;
    HWND found;
};

BOOL CALLBACK findOnThread(HWND w, LPARAM lp) {
    auto* s = reinterpret_cast<Search*>(lp);
    wchar_t cls[16] = {}, title[32] = {};
    GetClassNameW(w, cls, 16);
    GetWindowTextW(w, title, 32);
    if (IsWindowVisible(w) && wcscmp(cls, L"#32770") == 0 && wcscmp(title, reader::kPasswordDialogTitle) == 0) {
        s->found = w;
        return FALSE;
    }
    return TRUE;
}

template <class Done>
bool waitFor(Done done) {
    const DWORD t0 = GetTickCount();
    while (!done()) {
        if (GetTickCount() - t0 > kSettleMs) return false;
        Sleep(kPollMs);
    }
    return true;
}

void send(INPUT* in, UINT n) { SendInput(n, in, sizeof(INPUT)); }

}  // namespace

void pressKey(WORD vk) {
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    send(in, 2);
}

void typeCharacter(wchar_t c) {
    const SHORT scan = VkKeyScanW(c);
    const bool onKey = scan != -1 && (HIBYTE(scan) & ~1) == 0;  // plain or shifted, no Ctrl/Alt
    if (onKey) {
        INPUT in[4] = {};
        UINT n = 0;
        auto key = [&](WORD vk, DWORD flags) {
            in[n].type = INPUT_KEYBOARD;
            in[n].ki.wVk = vk;
            in[n].ki.dwFlags = flags;
            ++n;
        };
        const bool shift = HIBYTE(scan) & 1;
        if (shift) key(VK_SHIFT, 0);
        key(LOBYTE(scan), 0);
        key(LOBYTE(scan), KEYEVENTF_KEYUP);
        if (shift) key(VK_SHIFT, KEYEVENTF_KEYUP);
        send(in, n);
        return;
    }
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wScan = in[1].ki.wScan = c;
    in[0].ki.dwFlags = KEYEVENTF_UNICODE;
    in[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
    send(in, 2);
}

PasswordTyping::PasswordTyping(std::vector<Answer> answers)
    : thread_(GetCurrentThreadId()), answers_(std::move(answers)), worker_([this] { run(); }) {}

PasswordTyping::~PasswordTyping() {
    stop_ = true;
    worker_.join();
}

std::vector<SeenDialog> PasswordTyping::seen() {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
}

HWND PasswordTyping::findDialog() const {
    Search s{thread_, nullptr};
    EnumThreadWindows(thread_, findOnThread, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

void PasswordTyping::run() {
    std::size_t next = 0;
    while (!stop_) {
        HWND dialog = findDialog();
        if (!dialog) {
            Sleep(kPollMs);
            continue;
        }
        answer(dialog, next < answers_.size() ? answers_[next] : escape());
        ++next;
        waitFor([&] { return !IsWindow(dialog); });
    }
}

void PasswordTyping::answer(HWND dialog, const Answer& a) {
    HWND entry = GetDlgItem(dialog, reader::kPasswordEntryId);
    SeenDialog s;
    s.owner = GetWindow(dialog, GW_OWNER);
    wchar_t prompt[512] = {};
    GetDlgItemTextW(dialog, reader::kPasswordPromptId, prompt, 512);
    s.prompt = prompt;
    s.masked = (GetWindowLongW(entry, GWL_STYLE) & ES_PASSWORD) && SendMessageW(entry, EM_GETPASSWORDCHAR, 0, 0) != 0;
    s.limit = unsigned(SendMessageW(entry, EM_GETLIMITTEXT, 0, 0));
    // Keys go to the focused window of the foreground thread: wait until that is the entry.
    s.focusedEntry = waitFor([&] {
        GUITHREADINFO info = {sizeof(info)};
        return GetForegroundWindow() == dialog && GetGUIThreadInfo(thread_, &info) && info.hwndFocus == entry;
    });
    if (a.cancel) {
        pressKey(VK_ESCAPE);
    } else {
        for (wchar_t c : a.text) typeCharacter(c);
        waitFor([&] { return GetWindowTextLengthW(entry) >= int(a.text.size()); });
        wchar_t typed[256] = {};
        GetWindowTextW(entry, typed, 256);
        s.entered = typed;
        pressKey(VK_RETURN);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    seen_.push_back(s);
}

}  // namespace readertest
