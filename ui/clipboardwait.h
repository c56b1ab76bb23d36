// Waiting, with the message loop running, for the clipboard to change.
#pragma once
#include <windows.h>

// How long a command waits for queued keystrokes to reach the clipboard: far more than a
// copy takes, short enough that a control that copies nothing does not hang the window.
constexpr DWORD kClipboardWaitMs = 10000;

// Handles messages until GetClipboardSequenceNumber differs from before, the time is up,
// or the application is terminating. True when the clipboard changed.
bool WaitForClipboardChange(DWORD before, DWORD timeoutMs = kClipboardWaitMs);
