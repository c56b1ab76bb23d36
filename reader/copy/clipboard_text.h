// Puts text on the clipboard the way a multi-line edit control pastes it: CF_UNICODETEXT, and
// CF_TEXT in the system's ANSI code page, both with CR LF line ends.
#pragma once
#include <windows.h>

#include <string>

namespace reader {

// The ANSI form: characters the code page lacks become its default character; no best-fit
// look-alikes, so nothing else changes.
std::string toAnsi(const std::wstring& text, UINT codePage = CP_ACP);

// Replaces the clipboard's contents. Returns false if the clipboard could not be opened.
bool putClipboardText(HWND owner, const std::wstring& text);

}  // namespace reader
