// pdftext: writes the text of PDFs as UTF-8, to a file, to standard output, or with -o into a
// folder, several files at once. Exit statuses: exit_status.h.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "batch.h"
#include "convert.h"
#include "exit_status.h"
#include "options.h"

namespace {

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

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto opt = cli::parseOptions(args, error);
    if (!opt) {
        std::fprintf(stderr, "pdftext: %s\n%s", error.c_str(), cli::usageText());
        return cli::kExitUsage;
    }
    if (opt->help) {
        std::fputs(cli::usageText(), stdout);
        return cli::kExitOk;
    }
    tuneAllocator();
#if defined(SIGXFSZ)
    // Past the file size limit a write fails like one to a full disk and is reported as such,
    // with the temporary removed, instead of the process being killed over it.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    if (!opt->outputDir.empty()) return cli::convertAll(*opt);
    const cli::Outcome outcome = cli::convert(*opt, opt->inputs.front(), opt->output, /*progress=*/true);
    if (!outcome.message.empty()) std::fprintf(stderr, "%s\n", outcome.message.c_str());
    return outcome.status;
}
