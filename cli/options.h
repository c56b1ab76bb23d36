// Command-line arguments of pdftext, parsed without touching any file.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace cli {

struct Options {
    std::string input;
    std::string output;      // empty: write to stdout
    int firstPage = 0;       // 1-based, inclusive; 0 means "from the first page"
    int lastPage = 0;        // 1-based, inclusive; 0 means "to the last page"
    bool help = false;
};

// Returns the options, or nothing with `error` set to a one-line reason.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

const char* usageText();

}  // namespace cli
