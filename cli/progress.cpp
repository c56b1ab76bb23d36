#include "progress.h"

#include <unistd.h>

#include <cstdio>

namespace cli {

namespace {
// Short runs finish before a person would wonder; show nothing for them.
constexpr auto kShowAfter = std::chrono::seconds(1);
// Documents this long are worth a progress line from the first page on.
constexpr int kShowFromPages = 50;
// Redraw at most this often; writing to a slow terminal per page costs more than the page.
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);
}  // namespace

ProgressLine::ProgressLine(bool wanted) : enabled_(wanted && isatty(STDERR_FILENO) == 1), start_(Clock::now()) {}

ProgressLine::~ProgressLine() { erase(); }

void ProgressLine::update(int done, int total) {
    if (!enabled_ || done == lastDone_) return;
    auto now = Clock::now();
    if (total <= kShowFromPages && now - start_ < kShowAfter) return;
    if (shown_ && now - lastDraw_ < kRedrawEvery && done != total) return;
    std::fprintf(stderr, "\rpage %d/%d", done, total);
    std::fflush(stderr);
    shown_ = true;
    lastDone_ = done;
    lastDraw_ = now;
}

void ProgressLine::erase() {
    if (!shown_) return;
    // Carriage return, then clear to the end of the line.
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    shown_ = false;
}

}  // namespace cli
