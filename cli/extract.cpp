#include "extract.h"

#include "utf8.h"

namespace cli {

namespace {

// Joins pages as Document::textUtf8 does, so that a range covering the whole document gives the
// same bytes: pages separated by one empty line, a page without text adds nothing.
void appendPage(std::u32string& all, std::u32string page) {
    if (page.empty()) return;
    if (page.size() < 2 || page.compare(page.size() - 2, 2, U"\r\n") != 0) page += U"\r\n";
    if (!all.empty()) all += U"\r\n";
    all += page;
}

}  // namespace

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
    std::u32string text;
    const int total = last - first + 1;
    for (int p = first; p <= last; ++p) {
        appendPage(text, doc.pageText(p - 1));
        report(p - first + 1, total);
    }
    out.clear();
    appendUtf8(out, text);
    progress.erase();
    return true;
}

}  // namespace cli
