// Runs the engine over the pages asked for and hands their text on as UTF-8, page by page.
#pragma once
#include <functional>
#include <string>

#include "api/document.h"
#include "progress.h"

namespace cli {

struct PageRange {
    int first = 0, last = 0;  // 1-based, inclusive; 0 means open on that side
};

// Checks the range against the document before any output is made; false with `error` set
// when it lies outside.
bool checkRange(pdf::Document& doc, PageRange range, std::string& error);

// Writes the text of the range (whole document when open on both sides) through write, which
// returns false to stop; false when it stopped. The text is never held whole, so memory stays
// bounded by one page however long the document is.
bool extractText(pdf::Document& doc, PageRange range, ProgressLine& progress,
                 const std::function<bool(const std::string&)>& write);

}  // namespace cli
