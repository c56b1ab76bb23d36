// Tells the test control what to do (environment variables it reads at each use) and reads
// its call log back. Everything set is cleared again when the object goes.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class TestCtlSetup {
public:
    TestCtlSetup();
    ~TestCtlSetup();
    TestCtlSetup(const TestCtlSetup&) = delete;
    TestCtlSetup& operator=(const TestCtlSetup&) = delete;

    void Set(const std::string& name, const std::string& value);
    void SetW(const wchar_t* name, const wchar_t* value);
    void Unset(const std::string& name);
    // "slot <n> returns hr"
    void SlotStatus(int slot, HRESULT hr);

    std::vector<std::string> Log() const;
    // Log lines that begin with prefix.
    std::vector<std::string> LogLines(const std::string& prefix) const;
    int Count(const std::string& prefix) const { return static_cast<int>(LogLines(prefix).size()); }
    void ClearLog() const;

private:
    std::string logPath_;
    std::vector<std::string> names_;
};

// "%p" of a pointer, as the test control writes it.
std::string PtrText(const void* p);
// The system's message text for a status as the status check asks for it; empty when none.
std::string SystemText(HRESULT hr);
// Pumps this thread's messages through the application's loop until done() holds or the
// bound passes; returns done().
bool PumpUntil(const std::function<bool()>& done);
