/*
 * Creates the single application object during static initialisation, gives it a hidden zero-sized
 * window, and pumps the thread's messages until WM_QUIT sets terminated_. Forms have to be created
 * before Run, because Run returns at once without a main form. An exception thrown while a message
 * is handled ends in HandleException, after which the loop goes on. Teardown runs in the order
 * forms, application window, COM.
 */
#include "application.h"

#include <cstring>
#include <memory>

#include "comstartup.h"

void (*InitProc)() = &ComStartup;

namespace {

const char kAppClass[] = "TApplication";

LRESULT CALLBACK AppWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    return DefWindowProcA(w, msg, wp, lp);
}

// Disables the program's other top-level windows while the error box shows.
class TaskWindowsDisabled {
public:
    explicit TaskWindowsDisabled(HWND keep) : keep_(keep) {
        EnumThreadWindows(GetCurrentThreadId(), &Collect, reinterpret_cast<LPARAM>(this));
        for (HWND w : disabled_) EnableWindow(w, FALSE);
    }
    ~TaskWindowsDisabled() {
        // The message box runs its own message loop, so a collected window may be gone by now.
        for (HWND w : disabled_)
            if (IsWindow(w)) EnableWindow(w, TRUE);
    }
    TaskWindowsDisabled(const TaskWindowsDisabled&) = delete;
    TaskWindowsDisabled& operator=(const TaskWindowsDisabled&) = delete;

private:
    static BOOL CALLBACK Collect(HWND w, LPARAM lp) {
        auto* self = reinterpret_cast<TaskWindowsDisabled*>(lp);
        // Only windows that are visible and enabled at this moment are remembered, so one that was
        // already disabled stays disabled after the box closes.
        if (w != self->keep_ && IsWindowVisible(w) && IsWindowEnabled(w)) self->disabled_.push_back(w);
        return TRUE;
    }
    HWND keep_;
    std::vector<HWND> disabled_;
};

AnsiString ModuleFileName() {
    char path[MAX_PATH + 1] = {};
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return AnsiString(path, static_cast<int>(n));
}

// The VCL's application object exists before the entry runs and goes after it returns.
struct ApplicationHolder {
    ApplicationHolder() { Application = new TApplication(); }
    ~ApplicationHolder() {
        // The pointer is cleared only after the delete, because window procedures still call
        // Application->HandleException while the forms are being destroyed.
        delete Application;
        Application = nullptr;
    }
};

}  // namespace

TApplication* Application = nullptr;
static ApplicationHolder g_applicationHolder;

// For example, "C:\Tools\MyApp.v2.exe" becomes "MyApp.v2.exe", then "MyApp" at the first dot, then
// "Myapp".
AnsiString TitleFromExeName(const AnsiString& path) {
    std::string s = path.str();
    std::size_t slash = s.find_last_of("\\/:");
    if (slash != std::string::npos) s = s.substr(slash + 1);
    std::size_t dot = s.find('.');
    if (dot != std::string::npos) s.resize(dot);
    if (s.size() > 1) {
        // The first character keeps its case; it may be a double-byte one.
        std::size_t first = IsDBCSLeadByte(static_cast<BYTE>(s[0])) && s.size() > 1 ? 2 : 1;
        if (s.size() > first) CharLowerBuffA(&s[first], static_cast<DWORD>(s.size() - first));
    }
    return AnsiString(s);
}

// For example, "Disk full" gets a dot because 'l' (0x6C) is above '.' (0x2E), while "Done." and
// "Really!" stay as they are, '!' being 0x21. An empty message is returned unchanged.
AnsiString ErrorBoxText(const AnsiString& message) {
    const std::string& s = message.str();
    if (s.empty()) return message;
    std::size_t last = 0;
    // Walks from the start because a trail byte cannot be told from a single-byte character when
    // looking backwards.
    for (std::size_t i = 0; i < s.size();) {
        last = i;
        i += (IsDBCSLeadByte(static_cast<BYTE>(s[i])) && i + 1 < s.size()) ? 2 : 1;
    }
    // Compared with "." as a string, byte by byte, unsigned.
    const unsigned char* c = reinterpret_cast<const unsigned char*>(s.data() + last);
    std::size_t len = s.size() - last;
    bool greater = c[0] > '.' || (c[0] == '.' && len > 1);
    return greater ? message + "." : message;
}

TApplication::TApplication() : TComponent(nullptr) {
    HINSTANCE inst = GetModuleHandleA(nullptr);
    title_ = TitleFromExeName(ModuleFileName());
    icon_ = LoadIconA(inst, "MAINICON");
    if (!icon_) icon_ = LoadIcon(nullptr, IDI_APPLICATION);

    WNDCLASSA wc{};
    wc.lpfnWndProc = AppWndProc;
    wc.hInstance = inst;
    wc.hIcon = icon_;
    wc.lpszClassName = kAppClass;
    RegisterClassA(&wc);
    // Hidden owner of the forms and of the error box; its text is the task-bar title.
    handle_ = CreateWindowExA(0, kAppClass, title_.c_str(),
                              WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0, 0,
                              nullptr, nullptr, inst, nullptr);
}

TApplication::~TApplication() {
    // Forms first, while COM is still up: a hosted control releases its object there.
    DestroyComponents();
    if (handle_) DestroyWindow(handle_);
    ComShutdown();
}

// A null hook is skipped. If a replacement hook does not call ComStartup, ComShutdown later has
// nothing to release.
void TApplication::Initialize() {
    if (InitProc) InitProc();
}

void TApplication::FormCreated(TCustomForm* form) {
    if (!mainForm_) {
        mainForm_ = form;
        form->HandleNeeded();
    }
}

// Only posts the request: terminated_ changes when ProcessMessage takes WM_QUIT off the queue, so
// messages posted earlier are still handled.
void TApplication::Terminate() {
    if (!terminated_) PostQuitMessage(0);
}

// Returns true when a message was taken, WM_QUIT included, and false when the queue was empty.
bool TApplication::ProcessMessage(MSG& msg) {
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
    if (msg.message == WM_QUIT) {
        // Kept in a member because a ProcessMessages call inside a handler may be the one that
        // takes WM_QUIT, and Run must still stop.
        terminated_ = true;
        return true;
    }
    try {
        bool consumed = false;
        if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
            // Offer key messages to the focused control and its parents (a hosted control
            // gets its accelerators this way).
            for (HWND w = msg.hwnd; w && !consumed; w = (GetWindowLongA(w, GWL_STYLE) & WS_CHILD) ? GetParent(w) : nullptr)
                if (TWinControl* c = TWinControl::FromHandle(w)) consumed = c->PreTranslateMessage(msg);
        }
        if (!consumed) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    } catch (...) {
        HandleException(this);
    }
    return true;
}

void TApplication::ProcessMessages() {
    MSG msg;
    while (ProcessMessage(msg)) {
    }
}

void TApplication::Run() {
    if (!mainForm_) return;
    STARTUPINFOA si{};
    si.cb = sizeof(si);
    GetStartupInfoA(&si);
    int show = SW_SHOWNORMAL;
    // Only a maximised or minimised start is honoured; other requests, such as SW_HIDE, show the
    // form normally.
    if (si.dwFlags & STARTF_USESHOWWINDOW) {
        if (si.wShowWindow == SW_SHOWMAXIMIZED) show = SW_SHOWMAXIMIZED;
        else if (si.wShowWindow == SW_SHOWMINNOACTIVE) show = SW_SHOWMINNOACTIVE;
    }
    mainForm_->Show(show);
    while (!terminated_) {
        MSG msg;
        // PeekMessage can run sent messages whose handlers take WM_QUIT, so the flag is tested
        // again before a wait that might otherwise never end.
        if (!ProcessMessage(msg) && !terminated_) WaitMessage();
    }
}

void TApplication::HandleException(TObject* Sender) {
    if (HWND capture = GetCapture()) SendMessageA(capture, WM_CANCELMODE, 0, 0);
    try {
        // Rethrows the exception in flight so that the clauses below can sort it by type; the
        // first match wins, so EAbort has to come first.
        throw;
    } catch (const EAbort&) {
        // The silent abort.
    } catch (const Exception& e) {
        if (OnException) OnException(Sender, e);
        else ShowException(e);
    } catch (const std::exception& e) {
        Exception wrapped(e.what());
        if (OnException) OnException(Sender, wrapped);
        else ShowException(wrapped);
    } catch (...) {
        Exception wrapped("");
        if (OnException) OnException(Sender, wrapped);
        else ShowException(wrapped);
    }
}

void TApplication::ShowException(const Exception& e) {
    AnsiString text = ErrorBoxText(e.Message());
    // Both are read before the windows are disabled, since disabling and the box itself move
    // activation and focus.
    HWND active = GetActiveWindow();
    HWND focus = GetFocus();
    {
        // The inner scope re-enables the windows before focus is restored, because a disabled
        // window cannot take it.
        TaskWindowsDisabled disabled(handle_);
        MessageBoxA(handle_, text.c_str(), title_.c_str(), MB_ICONERROR);
    }
    // Activation comes first because it can move the focus; the exact control is then focused
    // last.
    if (active && IsWindow(active)) SetActiveWindow(active);
    if (focus && IsWindow(focus)) ::SetFocus(focus);
}
