#include "extract.h"

#include "utf8.h"

namespace cli {

bool extractText(pdf::Document& doc, PageRange range, ProgressLine& progress, std::string& out,
                 std::string& error) {
    auto report = [&progress](int done, int total) {
        progress.update(done, total);
        return true;
    };
    if (range.first == 0 && range.last == 0) {
        // The whole document goes through the engine's own serialiser, exactly as the control copies it.
        out = doc.textUtf8(report);
        progress.erase();
        return true;
    }
    const int count = doc.pageCount();
    const int first = range.first == 0 ? 1 : range.first;
    const int last = range.last == 0 || range.last > count ? count : range.last;
    if (first > count) {
        error = "page " + std::to_string(first) + " is past the end (the document has " +
                std::to_string(count) + (count == 1 ? " page)" : " pages)");
        return false;
    }
    out.clear();
    const int total = last - first + 1;
    for (int p = first; p <= last; ++p) {
        // Each page's text ends its own lines with CR LF, so pages simply follow one another.
        appendUtf8(out, doc.pageText(p - 1));
        report(p - first + 1, total);
    }
    progress.erase();
    return true;
}

}  // namespace cli
