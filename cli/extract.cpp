#include "extract.h"

#include "utf8.h"

namespace cli {

bool checkRange(pdf::Document& doc, PageRange range, std::string& error) {
    if (range.first == 0 && range.last == 0) return true;
    const int count = doc.pageCount();
    const int first = range.first == 0 ? 1 : range.first;
    if (first <= count) return true;
    error = "page " + std::to_string(first) + " is past the end (the document has " + std::to_string(count) +
            (count == 1 ? " page)" : " pages)");
    return false;
}

bool extractText(pdf::Document& doc, PageRange range, ProgressLine& progress,
                 const std::function<bool(const std::string&)>& write) {
    auto report = [&progress](int done, int total) {
        progress.update(done, total);
        return true;
    };
    if (range.first == 0 && range.last == 0) {
        // The whole document goes through the engine's own serialiser, exactly as the control copies it.
        const bool done = doc.writeTextUtf8(write, report);
        progress.erase();
        return done;
    }
    // Pages joined as Document::writeTextUtf8 does, so that a range covering the whole document
    // gives the same bytes: pages separated by one empty line, a page without text adds nothing.
    const int count = doc.pageCount();
    const int first = range.first == 0 ? 1 : range.first;
    const int last = range.last == 0 || range.last > count ? count : range.last;
    const int total = last - first + 1;
    bool any = false;
    std::string bytes;
    for (int p = first; p <= last; ++p) {
        std::u32string page = doc.pageText(p - 1);
        if (!page.empty()) {
            if (page.size() < 2 || page.compare(page.size() - 2, 2, U"\r\n") != 0) page += U"\r\n";
            bytes.assign(any ? "\r\n" : "");
            any = true;
            appendUtf8(bytes, page);
            if (!write(bytes)) return false;
        }
        report(p - first + 1, total);
    }
    progress.erase();
    return true;
}

}  // namespace cli
