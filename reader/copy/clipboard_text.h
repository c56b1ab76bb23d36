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

// How a block is handed to the open clipboard: SetClipboardData, or a stand-in in tests.
using ClipboardSetter = HANDLE(WINAPI*)(UINT format, HANDLE block);
// Copies bytes into a new movable block and hands it over with set. The block is freed here
// unless set took it (returned non-null): the clipboard owns it from then on.
bool putClipboardBlock(UINT format, const void* data, std::size_t bytes, ClipboardSetter set = &SetClipboardData);

}  // namespace reader
