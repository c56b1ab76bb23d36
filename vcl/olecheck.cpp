/*
 * Puts failed statuses and broken expectations to the user and turns the answer into an exception,
 * a debugger break or plain continuation. OleHrCheck and OleAssertReport each format a report into
 * a stack buffer and pass it to OleQuestionBox, which adds the key hints in a buffer of its own.
 */
#include "olecheck.h"

#include <cstdio>

#include "oleexcept.h"

namespace {

// Task-modal, question-mark icon, Yes/No/Cancel.
constexpr UINT kQuestionBoxStyle = MB_TASKMODAL | MB_ICONQUESTION | MB_YESNOCANCEL;

// Language id "user default" for the system message table.
constexpr DWORD kUserDefaultLanguage = 0x400;

struct ReportBuffer {
    char text[kOleReportBufferSize] = {};
};

void CopyText(ReportBuffer& into, const char* from) {
    std::snprintf(into.text, sizeof into.text, "%s", from ? from : "");
}

}  // namespace

void OleBreakIfDebugged() {
    if (IsDebuggerPresent()) DebugBreak();
}

int OleQuestionBox(const char* caption, const char* message) {
    ReportBuffer box;
    std::snprintf(box.text, sizeof box.text,
                  "%s\nPress [Y]es to terminate, [N]o to continue and [C]ancel to Debug", message);
    return MessageBoxA(nullptr, box.text, caption, kQuestionBoxStyle);
}

HRESULT OleHrCheck(HRESULT hr, const char* callText, const char* sourceFile, int line) {
    // Failure is the sign bit, so S_FALSE (1) passes silently like S_OK.
    if (hr >= 0) return hr;
    ReportBuffer source;
    CopyText(source, sourceFile);

    ReportBuffer message;
    char* systemText = nullptr;
    // Inserts are ignored because no arguments are supplied for placeholders in system texts.
    // Windows allocates the text, which LocalFree has to release.
    DWORD len = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER |
                                   FORMAT_MESSAGE_IGNORE_INSERTS,
                               nullptr, static_cast<DWORD>(hr), kUserDefaultLanguage,
                               reinterpret_cast<char*>(&systemText), 0, nullptr);
    if (len != 0 && systemText) {
        std::snprintf(message.text, sizeof message.text, "'%s': %s @ %s/%d", callText, systemText,
                      source.text, line);
        LocalFree(systemText);
    } else {
        if (systemText) LocalFree(systemText);
        std::snprintf(message.text, sizeof message.text, "(%s) Error: %lX (%ld) @ %s/%d", callText,
                      static_cast<unsigned long>(hr), static_cast<long>(hr), source.text, line);
    }

    int answer = OleQuestionBox("HRCHECK: ", message.text);
    if (answer == IDYES) throw EOleException(message.text, hr, source.text, "", 0);
    // No and Cancel both reach the return with the failing status, so a caller that depends on
    // success must still test it.
    if (answer == IDCANCEL) OleBreakIfDebugged();
    return hr;
}

int OleAssertReport(const char* expression, const char* sourceFile, int line) {
    ReportBuffer message;
    std::snprintf(message.text, sizeof message.text, "%s @ %s/%d", expression, sourceFile, line);
    int answer = OleQuestionBox("_ASSERTE: ", message.text);
    if (answer == IDYES) {
        // The buffer is reused for the exception's wording: the box showed "x @ f/7", the
        // exception says "x failed - f/7".
        std::snprintf(message.text, sizeof message.text, "%s failed - %s/%d", expression,
                      sourceFile, line);
        ReportBuffer source;
        CopyText(source, sourceFile);
        throw EOleException(message.text, E_FAIL, source.text, "", 0);
    }
    return answer;
}
