// What the test asks of the test control, read from the environment at each use, and the call
// log the test reads back.
//   TESTCTL_LOG          file that every call is appended to, one line each
//   TESTCTL_CREATE_HR    the class factory fails creation with this status (hex)
//   TESTCTL_NO_SHIM      "1": the object does not offer the reader interface
//   TESTCTL_ACTIVATE_HR  in-place activation (DoVerb) fails with this status (hex)
//   TESTCTL_NO_WINDOW    "1": IOleInPlaceObject::GetWindow gives no window
//   TESTCTL_HR_<slot>    the reader interface's slot returns this status (hex)
//   TESTCTL_LOADFILE_OUT value LoadFile writes through its out-parameter (decimal)
//   TESTCTL_SRC          value of the src property
//   TESTCTL_FIRE         comma-separated event dispatch ids fired during each slot call
//   TESTCTL_CLIP         text put on the clipboard for Ctrl+C and WM_COPY
#pragma once
#include <windows.h>

#include <string>

namespace testctl {

std::string Env(const char* name);
std::wstring EnvW(const wchar_t* name);
bool EnvFlag(const char* name);
// The status in a hex variable, or fallback when it is not set.
HRESULT EnvStatus(const char* name, HRESULT fallback);
// Appends one line to the log file, if one is named.
void Log(const std::string& line);

}  // namespace testctl
