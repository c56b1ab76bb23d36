// The status check and the assertion check on calls into a hosted control. Both ask the user in
// a task-modal question box: Yes raises EOleException, No goes on, Cancel breaks into an attached
// debugger and then goes on.
#pragma once
#include <windows.h>

#include <cstddef>

// Every report text is formatted into a buffer of this size; longer texts are cut short.
constexpr std::size_t kOleReportBufferSize = 520;

// Shows "<message>\nPress [Y]es ..." with the given caption (no owner, style 0x2023) and
// returns the button: IDYES, IDNO or IDCANCEL.
int OleQuestionBox(const char* caption, const char* message);

// A failing status shows the question box "HRCHECK: "; Yes raises EOleException. Success
// statuses pass silently. Returns the status unchanged.
HRESULT OleHrCheck(HRESULT hr, const char* callText, const char* sourceFile, int line);

// Reports a broken expectation in the question box "_ASSERTE: "; Yes raises EOleException with
// E_FAIL. Returns the answer; on IDCANCEL the caller asks for a break (OleBreakIfDebugged).
int OleAssertReport(const char* expression, const char* sourceFile, int line);

// A debugger break without a debugger ends the process, so break only when one is attached.
void OleBreakIfDebugged();
