// Runs the engine over the pages asked for and returns their text as UTF-8.
#pragma once
#include <string>

#include "api/document.h"
#include "progress.h"

namespace cli {

struct PageRange {
    int first = 0, last = 0;  // 1-based, inclusive; 0 means open on that side
};

// Returns false with `error` set when the range lies outside the document.
bool extractText(pdf::Document& doc, PageRange range, ProgressLine& progress, std::string& out,
                 std::string& error);

}  // namespace cli
