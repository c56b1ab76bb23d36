#include "e2e/program_driver.h"

#include "key_input.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <utility>

namespace readere2e {
namespace {

constexpr DWORD kPollMs = 20;
// How long a shown dialog may take to give its entry the keyboard focus.
constexpr DWORD kKeyFocusMs = 10000;
// How long the form may take to become the foreground window after it is asked to: another
// process's request is carried out by the form's own thread, so it is not done on return.
constexpr DWORD kForegroundMs = 10000;
// How long a newly shown form is left before the first click.
constexpr DWORD kSettleMs = 500;

std::string describe(HWND w) {
    if (!w) return "none";
    char cls[64] = {};
    GetClassNameA(w, cls, sizeof cls);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    char text[128];
    wsprintfA(text, "%s (window %p, process %lu)", cls, static_cast<void*>(w), pid);
    return text;
}

// The caller sets pid and box; found stays null unless findTopLevel meets a match.
struct FindData {
    DWORD pid;
    HWND found;
    bool box;
};

// Returning FALSE ends the enumeration at the first match. EnumWindows then returns FALSE as well,
// so callers test found and not its result.
BOOL CALLBACK findTopLevel(HWND w, LPARAM lp) {
    auto* d = reinterpret_cast<FindData*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid != d->pid || !IsWindowVisible(w)) return TRUE;
    char cls[64] = {};
    GetClassNameA(w, cls, sizeof cls);
    // #32770 is the system's dialog class, which message boxes use too. With box false the same
    // test picks the program's main form instead.
    const bool isBox = strcmp(cls, "#32770") == 0;
    if (isBox == d->box) {
        d->found = w;
        return FALSE;
    }
    return TRUE;
}

// The form's own buttons: EnumChildWindows also walks into the reader control, whose find bar
// has buttons of its own.
struct ButtonSearch {
    HWND form;
    std::vector<HWND>* buttons;
};

BOOL CALLBACK collectButtons(HWND w, LPARAM lp) {
    auto* search = reinterpret_cast<ButtonSearch*>(lp);
    char cls[32] = {};
    GetClassNameA(w, cls, sizeof cls);
    if (_stricmp(cls, "Button") == 0 && GetAncestor(w, GA_PARENT) == search->form) search->buttons->push_back(w);
    return TRUE;
}

}  // namespace

// Drivers of another copy of the program (the installer's tests) have no build program or folder.
#if defined(PDFTEXT_EXE) && defined(E2E_WORK_DIR)
namespace {
// CreateDirectoryA makes one level only, so the parent is created here, before the delegated
// constructor creates the case folder. If it exists already, the call just fails and nothing
// changes.
std::string caseFolder(const std::string& caseName) {
    CreateDirectoryA(E2E_WORK_DIR, nullptr);
    return std::string(E2E_WORK_DIR) + "\\" + caseName;
}
}  // namespace

ProgramDriver::ProgramDriver(const std::string& caseName) : ProgramDriver(PDFTEXT_EXE, caseFolder(caseName)) {}
#endif

ProgramDriver::ProgramDriver(std::string exe, std::string folder) : exe_(std::move(exe)), folder_(std::move(folder)) {
    std::replace(folder_.begin(), folder_.end(), '/', '\\');
    CreateDirectoryA(folder_.c_str(), nullptr);
    // Files left by an earlier run would otherwise satisfy exists() or waitForFile() before the
    // program has done anything.
    DeleteFileA(path("1.pdf").c_str());
    DeleteFileA(path("temp.txt").c_str());
}

// hProcess is null if start() was not called or could not create the process. A running program
// gets ten seconds to end, after WM_CLOSE if its form was found, and is then terminated so that it
// can't outlive the test.
ProgramDriver::~ProgramDriver() {
    if (pi_.hProcess) {
        if (alive()) {
            if (form_) PostMessageA(form_, WM_CLOSE, 0, 0);
            if (WaitForSingleObject(pi_.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(pi_.hProcess, 1);
        }
        CloseHandle(pi_.hProcess);
        CloseHandle(pi_.hThread);
    }
}

void ProgramDriver::copyIn(const std::wstring& from, const char* name) const {
    const std::string target = path(name);
    const std::wstring to(target.begin(), target.end());  // the folder's name is ASCII
    CopyFileW(from.c_str(), to.c_str(), FALSE);
}

std::string ProgramDriver::read(const char* name) const {
    // Binary mode keeps carriage returns, so callers see the exact bytes on disk.
    std::ifstream in(path(name), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool ProgramDriver::exists(const char* name) const { return GetFileAttributesA(path(name).c_str()) != INVALID_FILE_ATTRIBUTES; }

bool ProgramDriver::start(DWORD timeoutMs) {
    STARTUPINFOA si = {sizeof(si)};
    std::string cmd = "\"" + exe_ + "\"";
    if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, folder_.c_str(), &si, &pi_))
        return false;
    WaitForInputIdle(pi_.hProcess, timeoutMs);
    const DWORD t0 = GetTickCount();
    while (GetTickCount() - t0 < timeoutMs) {
        FindData d{pi_.dwProcessId, nullptr, false};
        EnumWindows(findTopLevel, reinterpret_cast<LPARAM>(&d));
        if (d.found) {
            std::vector<HWND> buttons;
            ButtonSearch search{d.found, &buttons};
            EnumChildWindows(d.found, collectButtons, reinterpret_cast<LPARAM>(&search));
            if (buttons.size() == 4) {
                form_ = d.found;
                // A person clicks a window that has been on the screen a moment, not one still
                // being shown: a click that lands in its first instants may be lost.
                const bool active = waitActive(timeoutMs);
                Sleep(kSettleMs);
                return active;
            }
        }
        if (!alive()) return false;
        Sleep(kPollMs);
    }
    return false;
}

HWND ProgramDriver::button(Command c) const {
    std::vector<HWND> buttons;
    ButtonSearch search{form_, &buttons};
    EnumChildWindows(form_, collectButtons, reinterpret_cast<LPARAM>(&search));
    std::sort(buttons.begin(), buttons.end(), [](HWND a, HWND b) {
        RECT ra, rb;
        GetWindowRect(a, &ra);
        GetWindowRect(b, &rb);
        return ra.top < rb.top;
    });
    const std::size_t i = std::size_t(c);
    return i < buttons.size() ? buttons[i] : nullptr;
}

void ProgramDriver::click(Command c) {
    HWND b = button(c);
    RECT r;
    GetWindowRect(b, &r);
    SetForegroundWindow(form_);
    waitActive(kForegroundMs);
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    INPUT in[3] = {};
    for (INPUT& i : in) {
        i.type = INPUT_MOUSE;
        i.mi.dx = ((r.left + r.right) / 2) * 65535 / (sw - 1);
        i.mi.dy = ((r.top + r.bottom) / 2) * 65535 / (sh - 1);
    }
    in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
    in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
    SendInput(3, in, sizeof(INPUT));
    lastClick_ = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

bool ProgramDriver::waitActive(DWORD timeoutMs) {
    // The system makes the form the foreground window at once, but its thread takes the
    // activation in later (active window, then the focus moved to its active control). A button
    // pressed before that loses the focus, and with it the press, when the activation arrives.
    const DWORD t0 = GetTickCount();
    for (;;) {
        GUITHREADINFO info = {sizeof(info)};
        if (GetForegroundWindow() == form_ && GetGUIThreadInfo(pi_.dwThreadId, &info) && info.hwndActive == form_ &&
            info.hwndFocus)
            break;
        if (GetTickCount() - t0 > timeoutMs) return false;
        Sleep(kPollMs);
    }
    DWORD_PTR result = 0;  // returns once the thread is done with the activation's messages
    return SendMessageTimeoutA(form_, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &result) != 0;
}

bool ProgramDriver::waitIdle(DWORD timeoutMs) {
    // A message sent to the form returns only once the thread reads messages again, i.e. after
    // the click handler; WaitForInputIdle then covers the queued keys that follow.
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(form_, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &result)) return false;
    // The pause lets the thread begin on input queued behind the first probe, and the second probe
    // then waits for that handler. A message box runs a message loop of its own, so true can also
    // mean that a box is open.
    Sleep(50);
    return SendMessageTimeoutA(form_, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &result) != 0;
}

HWND ProgramDriver::waitForBox(DWORD timeoutMs) {
    const DWORD t0 = GetTickCount();
    while (GetTickCount() - t0 < timeoutMs) {
        FindData d{pi_.dwProcessId, nullptr, true};
        EnumWindows(findTopLevel, reinterpret_cast<LPARAM>(&d));
        if (d.found) return d.found;
        Sleep(kPollMs);
    }
    return nullptr;
}

std::string ProgramDriver::boxText(HWND box) const {
    char text[1024] = {};
    // In a system message box the text is a static control with id 0xFFFF. Text beyond 1023
    // characters is cut.
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    return text;
}

void ProgramDriver::answerBox(HWND box) { SendMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0); }

HWND ProgramDriver::waitForPasswordDialog(DWORD timeoutMs) {
    const DWORD t0 = GetTickCount();
    while (GetTickCount() - t0 < timeoutMs) {
        FindData d{pi_.dwProcessId, nullptr, true};
        EnumWindows(findTopLevel, reinterpret_cast<LPARAM>(&d));
        char title[32] = {};
        if (d.found && GetWindowTextA(d.found, title, sizeof title) && strcmp(title, "Password") == 0) return d.found;
        Sleep(kPollMs);
    }
    return nullptr;
}

std::string ProgramDriver::dialogPrompt(HWND dialog) const {
    HWND label = FindWindowExA(dialog, nullptr, "Static", nullptr);
    char text[512] = {};
    if (label) GetWindowTextA(label, text, sizeof text);
    return text;
}

bool ProgramDriver::answerPasswordDialog(HWND dialog, const wchar_t* password) {
    const bool focused = readertest::waitForKeyFocus(dialog, FindWindowExA(dialog, nullptr, "Edit", nullptr), kKeyFocusMs);
    if (password) readertest::typeText(password);
    readertest::pressKey(password ? VK_RETURN : VK_ESCAPE);
    return focused;
}

bool ProgramDriver::alive() const {
    // A zero timeout only polls: WAIT_TIMEOUT means the process has not ended.
    return pi_.hProcess && WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT;
}

long ProgramDriver::close(DWORD timeoutMs) {
    PostMessageA(form_, WM_CLOSE, 0, 0);
    // The handles stay open for the destructor to close, also after a timeout.
    if (WaitForSingleObject(pi_.hProcess, timeoutMs) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(pi_.hProcess, &code);
    return long(code);
}

namespace {
struct TopLevels {
    DWORD pid;
    std::string list;
};

BOOL CALLBACK listTopLevel(HWND w, LPARAM lp) {
    auto* t = reinterpret_cast<TopLevels*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid != t->pid) return TRUE;
    char title[64] = {};
    GetWindowTextA(w, title, sizeof title);
    t->list += "\n  " + describe(w) + " \"" + title + "\"" + (IsWindowVisible(w) ? " visible" : " hidden") +
               (IsWindowEnabled(w) ? "" : " disabled");
    return TRUE;
}
}  // namespace

std::string ProgramDriver::focusReport() const {
    GUITHREADINFO info = {sizeof(info)};
    const bool known = GetGUIThreadInfo(pi_.dwThreadId, &info) != FALSE;
    TopLevels t{pi_.dwProcessId, {}};
    EnumWindows(listTopLevel, reinterpret_cast<LPARAM>(&t));
    POINT cursor = {};
    GetCursorPos(&cursor);
    char where[64];
    wsprintfA(where, "; cursor at %ld,%ld, last click aimed at %ld,%ld", cursor.x, cursor.y, lastClick_.x, lastClick_.y);
    DWORD_PTR result = 0;
    const bool answers = SendMessageTimeoutA(form_, WM_NULL, 0, 0, SMTO_NORMAL, 2000, &result) != 0;
    return std::string(answers ? "the program answers messages" : "the program does not answer messages (busy)") +
           "; foreground: " + describe(GetForegroundWindow()) + "; the program's active window: " +
           (known ? describe(info.hwndActive) : "unknown") + ", keyboard focus: " +
           (known ? describe(info.hwndFocus) : "unknown") + ", capture: " + (known ? describe(info.hwndCapture) : "unknown") +
           where + "; temp.txt " + (exists("temp.txt") ? "written" : "not written") + "; its windows:" + t.list;
}

bool waitForFile(const std::string& file, DWORD timeoutMs) {
    // Only the attributes are read: opening the file could make the program's own create fail.
    // The program writes the text with one write, so a non-empty size means all of it is there.
    const DWORD t0 = GetTickCount();
    while (GetTickCount() - t0 < timeoutMs) {
        WIN32_FILE_ATTRIBUTE_DATA a;
        // A file that was just created has size 0 and keeps the loop going. The high half counts
        // too, since a file of exactly 4 GiB has a low half of 0.
        if (GetFileAttributesExA(file.c_str(), GetFileExInfoStandard, &a) && (a.nFileSizeLow || a.nFileSizeHigh))
            return true;
        Sleep(kPollMs);
    }
    return false;
}

}  // namespace readere2e
