// Failures on hosted controls and COM calls. EOleException is what the status and assertion
// reports raise; EOleSysError carries a failing status with the system's text for it.
#pragma once
#include <windows.h>

#include "sysutils.h"

class EOleError : public Exception {
public:
    using Exception::Exception;
};

class EOleSysError : public EOleError {
public:
    EOleSysError(AnsiString message, HRESULT errorCode, int helpContext = 0)
        : EOleError(std::move(message)), errorCode_(errorCode), helpContext_(helpContext) {}
    HRESULT ErrorCode() const { return errorCode_; }
    int HelpContext() const { return helpContext_; }

private:
    HRESULT errorCode_;
    int helpContext_;
};

class EOleException : public EOleSysError {
public:
    EOleException(AnsiString message, HRESULT errorCode, AnsiString source, AnsiString helpFile,
                  int helpContext)
        : EOleSysError(std::move(message), errorCode, helpContext),
          source_(std::move(source)), helpFile_(std::move(helpFile)) {}
    const AnsiString& Source() const { return source_; }
    const AnsiString& HelpFile() const { return helpFile_; }

private:
    AnsiString source_;
    AnsiString helpFile_;
};

// The message for a failing status: the system's text for it, trimmed of its trailing line
// break and full stop, or "OLE error %.8x" when the system has none.
AnsiString OleErrorMessage(HRESULT hr);

// Raises EOleSysError for a failing status; returns a success status unchanged.
HRESULT OleCheck(HRESULT hr);
