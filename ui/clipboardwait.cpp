/*
 * Runs the message loop in short steps until the clipboard's sequence number differs from the
 * given one.
 */
#include "clipboardwait.h"

#include "application.h"

namespace {
// Longest sleep between two looks at the clipboard when no message arrives.
constexpr DWORD kPollMs = 20;
}  // namespace

bool WaitForClipboardChange(DWORD before, DWORD timeoutMs) {
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        Application->ProcessMessages();
        if (GetClipboardSequenceNumber() != before) return true;
        if (Application->Terminated()) return false;
        ULONGLONG elapsed = GetTickCount64() - start;
        if (elapsed >= timeoutMs) return false;
        // Cannot go below zero after the check above. With 5 ms left the wait is 5, not 20.
        DWORD left = static_cast<DWORD>(timeoutMs - elapsed);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, left < kPollMs ? left : kPollMs, QS_ALLINPUT);
    }
}
