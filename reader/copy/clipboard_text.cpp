/*
 * Converts text to the ANSI code page and hands both forms to the clipboard as separate memory
 * blocks. putClipboardText converts first, then opens and empties the clipboard, and lets
 * putClipboardBlock allocate, fill and pass on each block. Line ends are taken as they come, so
 * the caller supplies CR LF.
 */
#include "copy/clipboard_text.h"

#include "util/clipboard_scope.h"
#include "util/global_memory.h"

namespace reader {

std::string toAnsi(const std::wstring& text, UINT codePage) {
    if (text.empty()) return {};
    const int len = int(text.size());
    // The length is passed explicitly, so n counts no terminator.
    int n = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data(), len, nullptr, 0, nullptr, nullptr);
    DWORD flags = WC_NO_BEST_FIT_CHARS;
    if (n <= 0) {  // some code pages take no flags
        flags = 0;
        n = WideCharToMultiByte(codePage, 0, text.data(), len, nullptr, 0, nullptr, nullptr);
    }
    if (n <= 0) return {};
    std::string out(std::size_t(n), '\0');
    WideCharToMultiByte(codePage, flags, text.data(), len, &out[0], n, nullptr, nullptr);
    return out;
}

bool putClipboardText(HWND owner, const std::wstring& text) {
    const std::string ansi = toAnsi(text);
    ClipboardScope clip(owner);
    if (!clip.open()) return false;
    if (!EmptyClipboard()) return false;
    bool ok = putClipboardBlock(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    // The call stands before && so that CF_TEXT is still offered when the Unicode block failed.
    ok = putClipboardBlock(CF_TEXT, ansi.c_str(), ansi.size() + 1) && ok;
    return ok;
}

bool putClipboardBlock(UINT format, const void* data, std::size_t bytes, ClipboardSetter set) {
    // Zero bytes would give a discarded block, so at least one is requested.
    GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, bytes ? bytes : 1));
    if (!block.fill(data, bytes)) return false;
    // Still ours if the hand-over failed, and freed on return; the clipboard's once it took it.
    if (!set(format, block.get())) return false;
    block.release();
    return true;
}

}  // namespace reader
