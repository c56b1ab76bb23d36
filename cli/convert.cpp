/*
 * Turns one input into an Outcome: open, check the page range, then let the engine push its text
 * through a write callback into stdout or an OutputFile. Expected failures return early with a
 * status and message, and convert turns standard exceptions into an internal error. Input and
 * range are checked before the output is set up, so a bad request never gets as far as the
 * destination.
 */
#include "convert.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

#include "api/document.h"
#include "exit_status.h"
#include "output_file.h"
#include "progress.h"

namespace cli {

namespace {

// The message has no line break; the callers add it when printing.
Outcome failed(int status, const std::string& subject, const std::string& what) {
    return {status, "pdftext: " + subject + ": " + what};
}

// The engine's page range for the 1-based, open-ended range of the options; an error when it
// starts past the end of the document.
bool pageRange(const Options& opt, pdf::Document& doc, pdf::TextOptions& text, std::string& error) {
    // With no range given, the engine's own defaults in text stay untouched.
    if (opt.firstPage == 0 && opt.lastPage == 0) return true;
    const int count = doc.pageCount();
    const int first = opt.firstPage == 0 ? 1 : opt.firstPage;
    if (first > count) {
        error = "page " + std::to_string(first) + " is past the end (the document has " + std::to_string(count) +
                (count == 1 ? " page)" : " pages)");
        return false;
    }
    // The engine counts pages from 0, so 2-10 becomes 1 and 9. With "5-" only firstPage is set, to
    // 4. An end beyond the last page is not rejected here.
    text.firstPage = first - 1;
    if (opt.lastPage != 0) text.lastPage = opt.lastPage - 1;
    return true;
}

Outcome run(const Options& opt, const std::string& input, const std::string& output, bool showProgress) {
    auto opened = pdf::Document::openFile(input, {}, opt.password);
    if (!opened) {
        std::string message = pdf::describe(opened.error);
        if (!opened.detail.empty()) message += " (" + opened.detail + ")";
        return failed(kExitBadInput, input, message);
    }
    pdf::Document& doc = *opened.value;
    pdf::TextOptions text;
    text.layout = opt.layout ? pdf::TextLayout::Physical : pdf::TextLayout::Reading;
    std::string error;
    if (!pageRange(opt, doc, text, error)) return failed(kExitBadInput, input, error);

    // Pages are written as they are extracted: a long document is never held whole.
    ProgressLine progress(showProgress);
    auto report = [&progress](int done, int total) {
        progress.update(done, total);
        return true;
    };
    if (output.empty()) {
        auto write = [](const std::string& bytes) {
            return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
        };
        // fwrite may only fill stdio's buffer, so a full disk can show up as late as the flush;
        // success needs both.
        const bool done = doc.writeTextUtf8(write, report, text) && std::fflush(stdout) == 0;
        progress.erase();
        if (!done) return failed(kExitWriteFailed, "standard output", std::strerror(errno));
        return {};
    }
    OutputFile out(output);
    auto write = [&out](const std::string& bytes) { return out.write(bytes); };
    // commit runs only when the whole text was written, so a failed extraction is never committed.
    const bool done = doc.writeTextUtf8(write, report, text) && out.commit();
    progress.erase();
    if (!done) return {kExitWriteFailed, "pdftext: " + out.error()};
    return {};
}

}  // namespace

Outcome convert(const Options& opt, const std::string& input, const std::string& output, bool progress) {
    // Catching here keeps one file's exception inside its own Outcome, so in a batch the other
    // files still get converted.
    try {
        return run(opt, input, output, progress);
    } catch (const std::exception& e) {
        // The engine reports damage as warnings or typed errors; anything thrown is a fault.
        return failed(kExitInternal, input, std::string("internal error: ") + e.what());
    }
}

}  // namespace cli
