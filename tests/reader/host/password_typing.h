// A person at the password dialog: while a call on this thread shows the dialog modally, another
// thread finds it, types each answer with real key input and presses Enter, or presses Escape.
// It records what every dialog showed; a dialog beyond the answers is recorded and escaped.
#pragma once
#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace readertest {

struct SeenDialog {
    HWND owner = nullptr;        // GW_OWNER of the dialog
    std::wstring prompt;         // the line naming the file
    bool masked = false;         // ES_PASSWORD style and a password character set
    unsigned limit = 0;          // EM_GETLIMITTEXT of the entry
    std::wstring entered;        // the entry's text after typing, read back before Enter
    bool focusedEntry = false;   // the entry had the keyboard focus when typing began
};

class PasswordTyping {
public:
    struct Answer {
        std::wstring text;
        bool cancel = false;
    };
    static Answer type(std::wstring text) { return Answer{std::move(text), false}; }
    static Answer escape() { return Answer{L"", true}; }

    explicit PasswordTyping(std::vector<Answer> answers);
    ~PasswordTyping();  // stops watching
    PasswordTyping(const PasswordTyping&) = delete;
    PasswordTyping& operator=(const PasswordTyping&) = delete;

    // What the dialogs showed so far, in order.
    std::vector<SeenDialog> seen();

private:
    void run();
    HWND findDialog() const;
    void answer(HWND dialog, const Answer& a);

    const DWORD thread_;  // whose dialogs are answered: the one that made this object
    std::vector<Answer> answers_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<SeenDialog> seen_;
    std::thread worker_;
};

}  // namespace readertest
