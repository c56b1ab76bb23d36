// One input's text to one destination: opens the document (with the password), checks the
// page range, and hands the engine's text to a file or to standard output page by page.
#pragma once
#include <string>

#include "options.h"

namespace cli {

struct Outcome {
    int status = 0;       // exit_status.h
    std::string message;  // one line for stderr, naming the file; empty when done
};

// output empty: standard output. progress: show "page N/M" on a terminal.
Outcome convert(const Options& opt, const std::string& input, const std::string& output, bool progress);

}  // namespace cli
