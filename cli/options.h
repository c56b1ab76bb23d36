// Command-line arguments of pdftext, parsed without touching any file.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace cli {

struct Options {
    std::vector<std::string> inputs;
    std::string output;      // one input: the text file, empty for stdout
    std::string outputDir;   // -o DIR: each input's text goes to DIR/NAME.txt
    int firstPage = 0;       // 1-based, inclusive; 0 means "from the first page"
    int lastPage = 0;        // 1-based, inclusive; 0 means "to the last page"
    std::string password;    // user or owner password, as typed (UTF-8)
    bool layout = false;     // physical layout instead of reading order
    int jobs = 0;            // files converted at once; 0: one per core
    bool help = false;
};

// Returns the options, or nothing with `error` set to a one-line reason.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

const char* usageText();

}  // namespace cli
