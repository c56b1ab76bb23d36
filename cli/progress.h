// A "page 120/500" line on stderr while a long extraction runs, shown only to a person at a
// terminal and erased when the work ends, so redirected output and logs stay clean.
#pragma once
#include <chrono>

namespace cli {

class ProgressLine {
public:
    // wanted: the caller's choice (one file at a time); a terminal on stderr is needed as well.
    explicit ProgressLine(bool wanted = true);
    ~ProgressLine();  // erases the line if one was drawn
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void update(int done, int total);
    void erase();

private:
    using Clock = std::chrono::steady_clock;
    bool enabled_;
    bool shown_ = false;
    int lastDone_ = -1;
    Clock::time_point start_, lastDraw_;
};

}  // namespace cli
