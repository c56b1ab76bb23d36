// Runs PdfText.exe in a working folder of its own and uses it as a person would: real clicks on
// its button windows, its message boxes read and answered.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace readere2e {

// The four commands, by the buttons' order from the top of the form.
enum class Command { Open = 0, CopyAll = 1, Save = 2, Convert = 3 };

class ProgramDriver {
public:
    // The build's program in a working folder of its own under the build tree.
    explicit ProgramDriver(const std::string& caseName);
    // Any copy of the program (an installed one), in the given working folder.
    ProgramDriver(std::string exe, std::string folder);
    ~ProgramDriver();
    ProgramDriver(const ProgramDriver&) = delete;
    ProgramDriver& operator=(const ProgramDriver&) = delete;

    const std::string& folder() const { return folder_; }
    std::string path(const char* name) const { return folder_ + "\\" + name; }
    void copyIn(const std::wstring& from, const char* name) const;
    std::string read(const char* name) const;  // empty if missing
    bool exists(const char* name) const;

    bool start(DWORD timeoutMs);  // true once the form is shown
    HWND form() const { return form_; }
    HWND button(Command c) const;
    // A mouse click at the button's centre, as the system delivers a person's click, once the
    // form is in front and has taken its activation in, as a person sees it before clicking.
    void click(Command c);
    // True once the form is the foreground window and its thread has made it active and given a
    // window the keyboard focus.
    bool waitActive(DWORD timeoutMs);
    // Waits until the program has handled everything queued (its thread idle again).
    bool waitIdle(DWORD timeoutMs);
    HWND waitForBox(DWORD timeoutMs);
    std::string boxText(HWND box) const;
    void answerBox(HWND box);
    // The reader control's password dialog (a dialog box titled "Password"), once it is shown.
    HWND waitForPasswordDialog(DWORD timeoutMs);
    std::string dialogPrompt(HWND dialog) const;  // the static line above the entry
    // Types `password` into its entry with real key input and presses Enter; null presses Escape.
    // False if the entry never got the keyboard focus.
    bool answerPasswordDialog(HWND dialog, const wchar_t* password);
    bool alive() const;
    long close(DWORD timeoutMs);  // exit code, -1 if it did not end
    // Which windows hold the foreground and the program's active window and keyboard focus, by
    // class: for failure messages when keys did not arrive where they were sent.
    std::string focusReport() const;

private:
    std::string exe_;
    std::string folder_;
    PROCESS_INFORMATION pi_{};
    HWND form_ = nullptr;
    POINT lastClick_{};
};

// Waits for the file to exist with content.
bool waitForFile(const std::string& file, DWORD timeoutMs);

}  // namespace readere2e
