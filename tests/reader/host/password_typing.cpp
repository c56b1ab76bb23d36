#include "host/password_typing.h"

#include "control/password_dialog.h"
#include "key_input.h"

namespace readertest {
namespace {

// How often the watcher looks for the dialog and its state, in milliseconds.
constexpr DWORD kPollMs = 10;
// How long the dialog may take to take input or to go away, in milliseconds.
constexpr DWORD kSettleMs = 5000;

BOOL CALLBACK findOnThread(HWND w, LPARAM lp) {
    wchar_t cls[16] = {}, title[32] = {};
    GetClassNameW(w, cls, 16);
    // Read without a message: the thread that owns the window may not be reading any.
    InternalGetWindowText(w, title, 32);
    if (IsWindowVisible(w) && wcscmp(cls, L"#32770") == 0 && wcscmp(title, reader::kPasswordDialogTitle) == 0) {
        *reinterpret_cast<HWND*>(lp) = w;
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

}  // namespace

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
    HWND found = nullptr;
    EnumThreadWindows(thread_, findOnThread, reinterpret_cast<LPARAM>(&found));
    return found;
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
    s.focusedEntry = waitForKeyFocus(dialog, entry, kSettleMs);
    if (!a.cancel) {
        typeText(a.text.c_str());
        waitFor([&] { return GetWindowTextLengthW(entry) >= int(a.text.size()); });
        wchar_t typed[256] = {};
        GetWindowTextW(entry, typed, 256);
        s.entered = typed;
    }
    {
        // Recorded before the last key: the call that showed the dialog may return right after it.
        std::lock_guard<std::mutex> lock(mutex_);
        seen_.push_back(s);
    }
    pressKey(a.cancel ? VK_ESCAPE : VK_RETURN);
}

}  // namespace readertest
