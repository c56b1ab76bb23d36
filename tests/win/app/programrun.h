// Starts PdfText.exe in a working folder of its own and drives it from outside, the way a
// person at the desktop would: find its window, click its buttons, answer its boxes.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

struct BoxSeen {
    std::string caption;
    std::string text;
};

class ProgramRun {
public:
    // A fresh working folder named after the case; variables are set for the program
    // (and the test control it hosts) before it starts.
    ProgramRun(const std::string& caseName, const std::vector<std::pair<std::string, std::string>>& env = {});
    ~ProgramRun();  // ends the program if it still runs
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    void Start();
    // The main form's window (visible, of this process), or null after the time is up.
    HWND WaitForForm(DWORD timeoutMs);
    // A message box of this process, or null after the time is up.
    HWND WaitForBox(DWORD timeoutMs);
    // Reads the box and presses its OK button.
    BoxSeen AnswerBox(HWND box);
    // Any visible top-level form window of the process (not the box).
    bool AnyFormVisible() const;
    // Exit code after waiting, or -1 if it did not end in time.
    long WaitForExit(DWORD timeoutMs);

    std::string Folder() const { return folder_; }
    std::string FilePath(const std::string& name) const { return folder_ + "\\" + name; }
    std::string ReadFile(const std::string& name) const;
    void WriteFile(const std::string& name, const std::string& bytes) const;
    std::string Log() const { return ReadFile("testctl.log"); }
    DWORD ProcessId() const { return pi_.dwProcessId; }
    DWORD ThreadId() const { return pi_.dwThreadId; }

private:
    std::string folder_;
    std::vector<std::pair<std::string, std::string>> env_;
    PROCESS_INFORMATION pi_{};
};

// Child windows of a window in window-list order.
std::vector<HWND> ChildWindows(HWND parent);
std::string ClassOf(HWND w);
std::wstring TextOfW(HWND w);
RECT RectInParent(HWND child);
// Empties the clipboard, or puts text on it.
void SetClipboardAnsi(const std::string& text);
