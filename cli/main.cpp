// pdftext: writes the text of a PDF as UTF-8, to a file or to standard output.
//
// Exit status: 0 done, 1 the input could not be read as a PDF, 2 usage error, 3 the output
// could not be written, 4 the engine gave up on something it should have reported as damage.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "api/document.h"
#include "extract.h"
#include "options.h"
#include "output_file.h"
#include "progress.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitBadInput = 1;
constexpr int kExitUsage = 2;
constexpr int kExitWriteFailed = 3;
constexpr int kExitInternal = 4;

// Pages are extracted one after another, each freeing about what the next one takes again.
// Freed memory up to this much stays with the process instead of going back to the system,
// which otherwise costs a system call and a round of page faults per page; the peak is the same.
constexpr int kKeepFreedBytes = 64 << 20;
// The heap grows by at least this much at a time, for the same reason.
constexpr int kHeapGrowthStep = 1 << 20;
// Blocks below this size come from the heap and are reused; above it they are mapped and
// unmapped one by one (a page's glyphs cross the default threshold on dense pages).
constexpr int kMapBlocksFrom = 8 << 20;

void tuneAllocator() {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, kKeepFreedBytes);
    mallopt(M_TOP_PAD, kHeapGrowthStep);
    mallopt(M_MMAP_THRESHOLD, kMapBlocksFrom);
#endif
}

int run(const cli::Options& opt) {
    auto opened = pdf::Document::openFile(opt.input);
    if (!opened) {
        std::string message = pdf::describe(opened.error);
        if (!opened.detail.empty()) message += " (" + opened.detail + ")";
        std::fprintf(stderr, "pdftext: %s: %s\n", opt.input.c_str(), message.c_str());
        return kExitBadInput;
    }
    pdf::Document& doc = *opened.value;
    const cli::PageRange range{opt.firstPage, opt.lastPage};
    std::string error;
    if (!cli::checkRange(doc, range, error)) {
        std::fprintf(stderr, "pdftext: %s: %s\n", opt.input.c_str(), error.c_str());
        return kExitBadInput;
    }

    // Pages are written as they are extracted: a long document is never held whole.
    cli::ProgressLine progress;
    if (opt.output.empty()) {
        auto write = [](const std::string& bytes) {
            return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
        };
        if (!cli::extractText(doc, range, progress, write) || std::fflush(stdout) != 0) {
            progress.erase();
            std::perror("pdftext: standard output");
            return kExitWriteFailed;
        }
        return kExitOk;
    }
    cli::OutputFile out(opt.output);
    auto write = [&out](const std::string& bytes) { return out.write(bytes); };
    if (!cli::extractText(doc, range, progress, write) || !out.commit()) {
        progress.erase();
        std::fprintf(stderr, "pdftext: %s\n", out.error().c_str());
        return kExitWriteFailed;
    }
    return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto opt = cli::parseOptions(args, error);
    if (!opt) {
        std::fprintf(stderr, "pdftext: %s\n%s", error.c_str(), cli::usageText());
        return kExitUsage;
    }
    if (opt->help) {
        std::fputs(cli::usageText(), stdout);
        return kExitOk;
    }
    tuneAllocator();
    try {
        return run(*opt);
    } catch (const std::exception& e) {
        // The engine reports damage as warnings or typed errors; anything thrown is a fault.
        std::fprintf(stderr, "pdftext: %s: internal error: %s\n", opt->input.c_str(), e.what());
        return kExitInternal;
    }
}
