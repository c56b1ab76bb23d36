/*
 * Turns a failing HRESULT into readable text and, through OleCheck, into an exception carrying
 * both.
 */
#include "oleexcept.h"

#include <cstdio>

AnsiString OleErrorMessage(HRESULT hr) {
    char* text = nullptr;
    // The system allocates the buffer and writes its address into text, hence the cast, and
    // LocalFree must release it. Inserts such as %1 stay as they are, because no arguments are
    // passed.
    DWORD len = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER |
                                   FORMAT_MESSAGE_IGNORE_INSERTS,
                               nullptr, static_cast<DWORD>(hr), 0,
                               reinterpret_cast<char*>(&text), 0, nullptr);
    if (len != 0 && text) {
        // The error box adds its own full stop; drop the system's line break and stop.
        while (len > 0 && (static_cast<unsigned char>(text[len - 1]) <= ' ' || text[len - 1] == '.'))
            --len;
        AnsiString message(text, static_cast<int>(len));
        LocalFree(text);
        if (!message.IsEmpty()) return message;
    } else if (text) {
        LocalFree(text);
    }
    // Also reached when trimming leaves nothing; E_FAIL would give "OLE error 80004005".
    char buf[32];
    std::snprintf(buf, sizeof buf, "OLE error %.8lx", static_cast<unsigned long>(hr));
    return AnsiString(buf);
}

HRESULT OleCheck(HRESULT hr) {
    if (FAILED(hr)) throw EOleSysError(OleErrorMessage(hr), hr);
    return hr;
}
