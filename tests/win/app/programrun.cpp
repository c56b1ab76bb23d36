/*
 * Runs the program as a separate process and observes it through its windows, its exit code and
 * the files in its working folder. Construction prepares that folder, Start launches the process
 * and fills pi_, and the waiting methods use the process id and handle kept there, so they need
 * Start first. The window handles they return go to AnswerBox or to the free helpers for classes,
 * captions and positions.
 */
#include "programrun.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#ifndef PDFTEXT_EXE
#error "PDFTEXT_EXE must name the program under test"
#endif
#ifndef APP_WORK_DIR
#error "APP_WORK_DIR must name a folder for the test runs"
#endif

namespace {

// How often the driver looks again while waiting for the program.
constexpr DWORD kPollMs = 50;

// Unix paths from the build become paths on Wine's drive for the root.
std::string WindowsPath(std::string p) {
    // For example, "/tmp/run" becomes "Z:\tmp\run", while a path that starts with a drive letter
    // only has its slashes turned.
    if (!p.empty() && p[0] == '/') p = "Z:" + p;
    for (char& c : p)
        if (c == '/') c = '\\';
    return p;
}

struct FindCtx {
    DWORD pid;
    const char* cls;
    HWND found;
};

// Returning FALSE ends the enumeration at the first match. The window travels back in ctx because
// EnumWindows itself reports no handle.
BOOL CALLBACK FindTop(HWND w, LPARAM lp) {
    auto* ctx = reinterpret_cast<FindCtx*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid == ctx->pid && IsWindowVisible(w) && ClassOf(w) == ctx->cls) {
        ctx->found = w;
        return FALSE;
    }
    return TRUE;
}

HWND FindTopWindow(DWORD pid, const char* cls) {
    FindCtx ctx{pid, cls, nullptr};
    EnumWindows(&FindTop, reinterpret_cast<LPARAM>(&ctx));
    return ctx.found;
}

}  // namespace

ProgramRun::ProgramRun(const std::string& caseName, const std::vector<std::pair<std::string, std::string>>& env)
    : folder_(WindowsPath(std::string(APP_WORK_DIR) + "/" + caseName)), env_(env) {
    // CreateDirectoryA makes one level, so the parent comes first; a folder that already exists
    // just makes the call fail, which is ignored. Files left by an earlier run are deleted next,
    // or a test could read an old log or output.
    CreateDirectoryA(WindowsPath(APP_WORK_DIR).c_str(), nullptr);
    CreateDirectoryA(folder_.c_str(), nullptr);
    DeleteFileA(FilePath("temp.txt").c_str());
    DeleteFileA(FilePath("testctl.log").c_str());
    WriteFile("1.pdf", "%PDF-1.4\n%%EOF\n");
}

ProgramRun::~ProgramRun() {
    if (pi_.hProcess) {
        if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(pi_.hProcess, 1);
        CloseHandle(pi_.hProcess);
        CloseHandle(pi_.hThread);
    }
}

void ProgramRun::Start() {
    // The child receives a copy of this process's environment when it is created, so the variables
    // must be set before CreateProcessA and can be removed right after it, which keeps a case's
    // settings out of later runs.
    SetEnvironmentVariableA("TESTCTL_LOG", FilePath("testctl.log").c_str());
    for (const auto& kv : env_) SetEnvironmentVariableA(kv.first.c_str(), kv.second.c_str());
    std::string exe = WindowsPath(PDFTEXT_EXE);
    std::string cmd = "\"" + exe + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    if (!CreateProcessA(exe.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, folder_.c_str(), &si, &pi_))
        throw std::runtime_error("cannot start " + exe);
    for (const auto& kv : env_) SetEnvironmentVariableA(kv.first.c_str(), nullptr);
    WaitForInputIdle(pi_.hProcess, 30000);
}

HWND ProgramRun::WaitForForm(DWORD timeoutMs) {
    for (DWORD waited = 0; waited < timeoutMs; waited += kPollMs) {
        if (HWND w = FindTopWindow(pi_.dwProcessId, "TFormWindow")) return w;
        // Waiting on the process handle is both the pause between looks and the way to give up
        // early when the program exits. At 50 ms a round, a limit of 60000 ms allows 1200 rounds.
        if (WaitForSingleObject(pi_.hProcess, kPollMs) == WAIT_OBJECT_0) return nullptr;
    }
    return nullptr;
}

HWND ProgramRun::WaitForBox(DWORD timeoutMs) {
    for (DWORD waited = 0; waited < timeoutMs; waited += kPollMs) {
        if (HWND w = FindTopWindow(pi_.dwProcessId, "#32770")) return w;
        if (WaitForSingleObject(pi_.hProcess, kPollMs) == WAIT_OBJECT_0) return nullptr;
    }
    return nullptr;
}

bool ProgramRun::AnyFormVisible() const { return FindTopWindow(pi_.dwProcessId, "TFormWindow") != nullptr; }

BoxSeen ProgramRun::AnswerBox(HWND box) {
    BoxSeen seen;
    char buf[2048] = {};
    GetWindowTextA(box, buf, sizeof buf);
    seen.caption = buf;
    buf[0] = 0;
    GetDlgItemTextA(box, 0xFFFF, buf, sizeof buf);
    seen.text = buf;
    SendMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    return seen;
}

long ProgramRun::WaitForExit(DWORD timeoutMs) {
    if (WaitForSingleObject(pi_.hProcess, timeoutMs) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(pi_.hProcess, &code);
    return static_cast<long>(code);
}

std::string ProgramRun::ReadFile(const std::string& name) const {
    // A file that cannot be opened reads as an empty string, just like an empty file. Binary mode
    // keeps \r\n as two bytes.
    std::ifstream in(FilePath(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ProgramRun::WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream out(FilePath(name), std::ios::binary | std::ios::trunc);
    out << bytes;
}


std::vector<HWND> ChildWindows(HWND parent) {
    std::vector<HWND> out;
    for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) out.push_back(w);
    return out;
}

std::string ClassOf(HWND w) {
    char cls[64] = {};
    GetClassNameA(w, cls, sizeof cls);
    return cls;
}

std::wstring TextOfW(HWND w) {
    wchar_t buf[256] = {};
    GetWindowTextW(w, buf, 256);
    return buf;
}

RECT RectInParent(HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void SetClipboardAnsi(const std::string& text) {
    if (!OpenClipboard(nullptr)) return;
    EmptyClipboard();
    if (!text.empty()) {
        // CF_TEXT data ends with a zero byte, hence the extra one. Once SetClipboardData succeeds
        // the system owns the block, so it is not freed here.
        HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
        memcpy(GlobalLock(mem), text.c_str(), text.size() + 1);
        GlobalUnlock(mem);
        SetClipboardData(CF_TEXT, mem);
    }
    CloseClipboard();
}
