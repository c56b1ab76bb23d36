// Real key input, as a person's keyboard gives it (SendInput), for the container and the end-to-end
// tests: a key, a character, and waiting until a dialog's entry has the keyboard focus.
#pragma once
#include <windows.h>

namespace readertest {

inline void pressKey(WORD vk) {
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
}

// The character's key, with Shift where the layout needs it; a character without a key of its own
// (or one that needs Ctrl or Alt) is sent as itself (VK_PACKET), as an input method does.
inline void typeCharacter(wchar_t c) {
    INPUT in[4] = {};
    UINT n = 0;
    auto key = [&](WORD vk, WORD scan, DWORD flags) {
        in[n].type = INPUT_KEYBOARD;
        in[n].ki.wVk = vk;
        in[n].ki.wScan = scan;
        in[n].ki.dwFlags = flags;
        ++n;
    };
    const SHORT scan = VkKeyScanW(c);
    if (scan != -1 && (HIBYTE(scan) & ~1) == 0) {
        const bool shift = HIBYTE(scan) & 1;
        if (shift) key(VK_SHIFT, 0, 0);
        key(LOBYTE(scan), 0, 0);
        key(LOBYTE(scan), 0, KEYEVENTF_KEYUP);
        if (shift) key(VK_SHIFT, 0, KEYEVENTF_KEYUP);
    } else {
        key(0, c, KEYEVENTF_UNICODE);
        key(0, c, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP);
    }
    SendInput(n, in, sizeof(INPUT));
}

inline void typeText(const wchar_t* text) {
    for (; *text; ++text) typeCharacter(*text);
}

// Keys reach the focused window of the foreground thread: true once that is `entry` of `dialog`.
inline bool waitForKeyFocus(HWND dialog, HWND entry, DWORD timeoutMs) {
    const DWORD t0 = GetTickCount();
    for (;;) {
        GUITHREADINFO info = {sizeof(info)};
        if (GetForegroundWindow() == dialog && GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info) &&
            info.hwndFocus == entry)
            return true;
        if (GetTickCount() - t0 > timeoutMs) return false;
        Sleep(10);
    }
}

}  // namespace readertest
