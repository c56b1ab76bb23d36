/*
 * Drives the test control through environment variables and reads back what it logged. The
 * constructor makes a temporary log file and names it in TESTCTL_LOG; Set and SetW remember each
 * name so the destructor can remove them all and delete the file. Count and LogLines read the file
 * afresh through Log, so they see lines written since the last call. The free functions format
 * pointers and system messages and pump input.
 */
#include "testctlsetup.h"

#include <cstdio>
#include <fstream>

#include "application.h"

namespace {
// Every switch the test control reads begins with this.
constexpr char kPrefix[] = "TESTCTL_";
// How long to wait for queued input to arrive before giving up: generous, it only bounds a
// failing case.
constexpr DWORD kPumpBoundMs = 5000;
}  // namespace

TestCtlSetup::TestCtlSetup() {
    char dir[MAX_PATH], file[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    // A zero third argument makes the system pick an unused name and create the file.
    GetTempFileNameA(dir, "tcl", 0, file);
    logPath_ = file;
    ClearLog();
    Set("TESTCTL_LOG", logPath_);
}

TestCtlSetup::~TestCtlSetup() {
    // A name may be listed twice or be unset already; removing it again does no harm.
    for (const std::string& n : names_) SetEnvironmentVariableA(n.c_str(), nullptr);
    DeleteFileA(logPath_.c_str());
}

void TestCtlSetup::Set(const std::string& name, const std::string& value) {
    SetEnvironmentVariableA(name.c_str(), value.c_str());
    names_.push_back(name);
}

void TestCtlSetup::SetW(const wchar_t* name, const wchar_t* value) {
    SetEnvironmentVariableW(name, value);
    std::string n;
    // Cutting each character to a byte keeps the name intact as long as it is ASCII.
    for (const wchar_t* p = name; *p; ++p) n += static_cast<char>(*p);
    names_.push_back(n);
}

void TestCtlSetup::Unset(const std::string& name) { SetEnvironmentVariableA(name.c_str(), nullptr); }

// For example, slot 7 with E_FAIL sets TESTCTL_HR_7 to 80004005, which the control reads as hex.
void TestCtlSetup::SlotStatus(int slot, HRESULT hr) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08lx", static_cast<unsigned long>(hr));
    Set(std::string(kPrefix) + "HR_" + std::to_string(slot), buf);
}

std::vector<std::string> TestCtlSetup::Log() const {
    std::vector<std::string> lines;
    std::ifstream in(logPath_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> TestCtlSetup::LogLines(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& l : Log())
        if (l.compare(0, prefix.size(), prefix) == 0) out.push_back(l);
    return out;
}

void TestCtlSetup::ClearLog() const {
    std::ofstream(logPath_, std::ios::trunc);
}

std::string PtrText(const void* p) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%p", p);
    return buf;
}

std::string SystemText(HRESULT hr) {
    char* text = nullptr;
    DWORD len = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER |
                                   FORMAT_MESSAGE_IGNORE_INSERTS,
                               nullptr, static_cast<DWORD>(hr), 0x400,
                               reinterpret_cast<char*>(&text), 0, nullptr);
    std::string s = (len && text) ? std::string(text, len) : std::string();
    if (text) LocalFree(text);
    return s;
}

bool PumpUntil(const std::function<bool()>& done) {
    DWORD end = GetTickCount() + kPumpBoundMs;
    // The signed difference stays right when the tick count wraps: an end of 0x100 and a present
    // 0xFFFFFF00 leave 0x200, or 512 ms.
    while (!done() && static_cast<LONG>(end - GetTickCount()) > 0) {
        Application->ProcessMessages();
        Sleep(5);
    }
    return done();
}
