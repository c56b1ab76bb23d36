/*
 * Plans every output name first, on the calling thread, and only then starts the workers.
 * convertAll checks the folder, marks inputs whose output names clash as refused, and passes the
 * rest to convert. Each input has its own Outcome slot, which supplies both its message and its
 * share of the final status.
 */
#include "batch.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "convert.h"
#include "exit_status.h"
#include "parallel.h"

namespace cli {

namespace {

namespace fs = std::filesystem;

// DIR/NAME.txt for IN.pdf (any case of the extension); other names keep theirs: a.x gives a.x.txt.
std::string outputName(const std::string& dir, const std::string& input) {
    fs::path name = fs::path(input).filename();
    std::string ext = name.extension().string();
    // tolower is defined only for EOF and values an unsigned char can hold, hence the lambda's
    // parameter type.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".pdf") name.replace_extension();
    return (fs::path(dir) / name).string() + ".txt";
}

}  // namespace

int convertAll(const Options& opt) {
    std::error_code ec;
    if (!fs::is_directory(opt.outputDir, ec)) {
        std::fprintf(stderr, "pdftext: %s: %s\n", opt.outputDir.c_str(),
                     fs::exists(opt.outputDir, ec) ? "not a folder" : "no such folder");
        return kExitWriteFailed;
    }
    const std::size_t count = opt.inputs.size();
    std::vector<std::string> outputs(count);
    std::vector<Outcome> outcomes(count);
    std::map<std::string, std::size_t> firstWriter;
    for (std::size_t i = 0; i < count; ++i) {
        outputs[i] = outputName(opt.outputDir, opt.inputs[i]);
        // With x/a.pdf and y/a.pdf both giving out/a.txt, emplace keeps the first index, so
        // it->second names the input that owns the file.
        auto [it, fresh] = firstWriter.emplace(outputs[i], i);
        if (!fresh)  // two inputs of one name from different folders: the later one is refused
            outcomes[i] = {kExitWriteFailed, "pdftext: " + opt.inputs[i] + ": its text would replace that of " +
                                                 opt.inputs[it->second] + " in " + outputs[i]};
    }

    std::mutex reportLock;
    auto work = [&](std::size_t i) {
        // A refused input already has a nonzero status and only gets its message printed. Each
        // call writes slot i alone, so the lock covers just stderr.
        if (outcomes[i].status == kExitOk) outcomes[i] = convert(opt, opt.inputs[i], outputs[i], false);
        if (!outcomes[i].message.empty()) {
            std::lock_guard<std::mutex> lock(reportLock);
            std::fprintf(stderr, "%s\n", outcomes[i].message.c_str());
        }
    };
    const unsigned threads = opt.jobs > 0 ? static_cast<unsigned>(opt.jobs) : processorCount();
    forEachParallel(count, threads, work);

    int status = kExitOk;
    for (const Outcome& o : outcomes) status = std::max(status, o.status);
    return status;
}

}  // namespace cli
