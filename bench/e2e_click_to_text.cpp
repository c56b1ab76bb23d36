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
}

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: e2e_click_bench DOCUMENT.pdf\n");
        return 2;
    }
    ProgramDriver run("bench");
    std::string src = argv[1];
    run.copyIn(std::wstring(src.begin(), src.end()), "1.pdf");
    LARGE_INTEGER freq, t0, t1, t2;
    QueryPerformanceFrequency(&freq);
    QueryPerformanceCounter(&t0);
    if (!run.start(kLimitMs)) { std::fprintf(stderr, "the program did not start\n"); return 1; }
    QueryPerformanceCounter(&t1);
    run.click(Command::Convert);
    if (!waitForFile(run.path("temp.txt"), kLimitMs)) { std::fprintf(stderr, "no temp.txt\n"); return 1; }
    QueryPerformanceCounter(&t2);
    run.waitIdle(kLimitMs);
    const std::string text = run.read("temp.txt");
    auto ms = [&](LARGE_INTEGER a, LARGE_INTEGER b) { return double(b.QuadPart - a.QuadPart) * 1000.0 / freq.QuadPart; };
    std::printf("program start: %.0f ms\n", ms(t0, t1));
    std::printf("click to temp.txt: %.0f ms (%zu bytes)\n", ms(t1, t2), text.size());
    run.close(60000);
    return text.empty() ? 1 : 0;
}
