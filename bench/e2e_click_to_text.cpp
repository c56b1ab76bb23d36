// Times PdfText.exe with the reader control: from a click on the one-step button to a complete
// temp.txt. Run under Wine by e2e_click_to_text.sh, which also times the engine's command line.
#include <windows.h>

#include <cstdio>
#include <string>

#include "e2e/program_driver.h"

using namespace readere2e;

namespace {
// A 500-page document under an emulator takes long; this only stops a hung run.
constexpr DWORD kLimitMs = 30 * 60 * 1000;

// The program's temporary memo as the system sees it: a word-wrapping multi-line edit window of
// the default size with the form's font and no text limit.
constexpr int kMemoWidth = 185, kMemoHeight = 89;
constexpr int kFormFontHeight = -11;
constexpr char kFormFontName[] = "MS Sans Serif";

double elapsedMs(LARGE_INTEGER a, LARGE_INTEGER b) {
    LARGE_INTEGER freq;
    QueryPerformanceFrequency(&freq);
    return double(b.QuadPart - a.QuadPart) * 1000.0 / double(freq.QuadPart);
}

// Time the system's own edit window takes to paste `text`: the share of the click that belongs
// to the platform's control rather than to the program or the reader control.
double timeSystemEditPaste(const std::string& text) {
    HWND top = CreateWindowExA(0, "STATIC", "paste", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300,
                               nullptr, nullptr, nullptr, nullptr);
    HWND edit = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "",
                                WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | ES_LEFT, 0, 0,
                                kMemoWidth, kMemoHeight, top, nullptr, nullptr, nullptr);
    HFONT font = CreateFontA(kFormFontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, kFormFontName);
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    SendMessageA(edit, EM_LIMITTEXT, 0, 0);
    double ms = -1;
    if (OpenClipboard(top)) {
        EmptyClipboard();
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
        if (block) {
            memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
            GlobalUnlock(block);
            if (!SetClipboardData(CF_TEXT, block)) GlobalFree(block);
        }
        CloseClipboard();
        LARGE_INTEGER t0, t1;
        QueryPerformanceCounter(&t0);
        SendMessageA(edit, WM_PASTE, 0, 0);
        QueryPerformanceCounter(&t1);
        if (SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0) > 0) ms = elapsedMs(t0, t1);
    }
    DestroyWindow(top);
    DeleteObject(font);
    return ms;
}
}

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: e2e_click_bench DOCUMENT.pdf\n");
        return 2;
    }
    ProgramDriver run("bench");
    std::string src = argv[1];
    run.copyIn(std::wstring(src.begin(), src.end()), "1.pdf");
    LARGE_INTEGER t0, t1, t2;
    QueryPerformanceCounter(&t0);
    if (!run.start(kLimitMs)) { std::fprintf(stderr, "the program did not start\n"); return 1; }
    QueryPerformanceCounter(&t1);
    run.click(Command::Convert);
    if (!waitForFile(run.path("temp.txt"), kLimitMs)) { std::fprintf(stderr, "no temp.txt\n"); return 1; }
    QueryPerformanceCounter(&t2);
    run.waitIdle(kLimitMs);
    const std::string text = run.read("temp.txt");
    const double clickMs = elapsedMs(t1, t2);
    std::printf("program start: %.0f ms\n", elapsedMs(t0, t1));
    std::printf("click to temp.txt: %.0f ms (%zu bytes)\n", clickMs, text.size());
    run.close(60000);
    const double pasteMs = timeSystemEditPaste(text);
    if (pasteMs >= 0) {
        std::printf("the same text pasted into a bare system edit window like the memo: %.0f ms\n", pasteMs);
        std::printf("click to temp.txt less that paste: %.0f ms\n", clickMs - pasteMs);
    }
    return text.empty() ? 1 : 0;
}
