#include "copy/clipboard_text.h"

namespace reader {
namespace {

// Another process may hold the clipboard for a moment; try this often, this far apart.
constexpr int kOpenAttempts = 20;
constexpr DWORD kOpenRetryMs = 25;

// A movable global block until the clipboard takes it over.
class GlobalBlock {
public:
    explicit GlobalBlock(std::size_t bytes) : h_(GlobalAlloc(GMEM_MOVEABLE, bytes ? bytes : 1)) {}
    ~GlobalBlock() { if (h_) GlobalFree(h_); }
    GlobalBlock(const GlobalBlock&) = delete;
    GlobalBlock& operator=(const GlobalBlock&) = delete;
    bool fill(const void* data, std::size_t bytes) {
        if (!h_) return false;
        void* p = GlobalLock(h_);
        if (!p) return false;
        memcpy(p, data, bytes);
        GlobalUnlock(h_);
        return true;
    }
    HGLOBAL release() { HGLOBAL h = h_; h_ = nullptr; return h; }
private:
    HGLOBAL h_;
};

class OpenClipboardScope {
public:
    explicit OpenClipboardScope(HWND owner) {
        for (int i = 0; i < kOpenAttempts && !open_; ++i) {
            open_ = OpenClipboard(owner) != FALSE;
            if (!open_) Sleep(kOpenRetryMs);
        }
    }
    ~OpenClipboardScope() { if (open_) CloseClipboard(); }
    bool open() const { return open_; }
private:
    bool open_ = false;
};

bool put(UINT format, const void* data, std::size_t bytes) {
    GlobalBlock block(bytes);
    if (!block.fill(data, bytes)) return false;
    if (!SetClipboardData(format, block.release() /* owned by the clipboard from here */)) return false;
    return true;
}

}  // namespace

std::string toAnsi(const std::wstring& text, UINT codePage) {
    if (text.empty()) return {};
    const int len = int(text.size());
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
    OpenClipboardScope clip(owner);
    if (!clip.open()) return false;
    if (!EmptyClipboard()) return false;
    bool ok = put(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    ok = put(CF_TEXT, ansi.c_str(), ansi.size() + 1) && ok;
    return ok;
}

}  // namespace reader
