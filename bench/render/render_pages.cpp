// Paints the pages of PDF files with the reader control's own page painter and writes each as a
// binary PPM, for comparing the control's drawing with a reference renderer
// (bench/render_compare.py). One process serves many documents: a Wine process start costs
// seconds.
//
//   render_pages [--dpi N] [--pages A-B] IN.pdf OUTDIR
//   render_pages [--dpi N] [--pages A-B] --list JOBS.txt     (lines "IN.pdf<TAB>OUTDIR", UTF-8)
//
// Pages go to OUTDIR\page-NNNN.ppm (1-based). Standard output gets one line per event, tab
// separated and flushed at once, so that a caller can tell how far a run came if the process dies:
//   ready                                  (the arguments are good; work starts)
//   doc  JOB  open|open-failed  PAGES
//   page JOB  PAGE  drawn|too-large|failed|write-failed  WIDTH  HEIGHT
//   end  JOB
// Exit status: 0 done, 2 usage error.
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "page_raster.h"
#include "util/wide.h"

namespace {

// Resolution when none is given: 50 dpi keeps a Letter page at 425 x 550 pixels, enough to
// show a misplaced glyph line or a missing image while a whole corpus renders in minutes.
constexpr float kDefaultDpi = 50;
// Accepted resolutions, pixels per inch.
constexpr float kMinDpi = 1, kMaxDpi = 1200;

struct Job {
    std::wstring input, outDir;
};

void say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// Unix paths (from the caller's shell) become paths on Wine's Z: drive, which maps the root.
std::wstring hostPath(const std::wstring& p) { return !p.empty() && p[0] == L'/' ? L"Z:" + p : p; }

std::wstring fromUtf8(const std::string& s) {
    if (s.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), nullptr, 0);
    std::wstring out(n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), &out[0], n);
    return out;
}

bool readJobs(const std::wstring& path, std::vector<Job>& jobs) {
    std::ifstream in(path.c_str(), std::ios::binary);  // mingw's libstdc++ takes a wide name
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        jobs.push_back({hostPath(fromUtf8(line.substr(0, tab))), hostPath(fromUtf8(line.substr(tab + 1)))});
    }
    return true;
}

void renderJob(std::size_t id, const Job& job, float dpi, int first, int last) {
    const std::string tag = std::to_string(id);
    reader::LoadError error;
    std::unique_ptr<reader::LoadedDocument> doc = reader::LoadedDocument::open(job.input, error);
    if (!doc) {
        say("doc\t" + tag + "\topen-failed\t0");
        say("end\t" + tag);
        return;
    }
    const int count = doc->pageCount();
    say("doc\t" + tag + "\topen\t" + std::to_string(count));
    CreateDirectoryW(job.outDir.c_str(), nullptr);  // an existing folder is fine
    for (int i = std::max(first, 1) - 1; i < std::min(last, count); ++i) {
        renderbench::Raster r;
        const renderbench::RasterResult res = renderbench::rasterise(*doc, i, dpi, r);
        std::string status = res == renderbench::RasterResult::Drawn      ? "drawn"
                             : res == renderbench::RasterResult::TooLarge ? "too-large"
                                                                          : "failed";
        if (res == renderbench::RasterResult::Drawn) {
            wchar_t name[32];
            swprintf(name, 32, L"\\page-%04d.ppm", i + 1);
            if (!renderbench::writePpm(job.outDir + name, r)) status = "write-failed";
        }
        say("page\t" + tag + "\t" + std::to_string(i + 1) + "\t" + status + "\t" + std::to_string(r.width) + "\t" +
            std::to_string(r.height));
    }
    say("end\t" + tag);
}

int usage() {
    std::fputs("usage: render_pages [--dpi N] [--pages A-B] IN.pdf OUTDIR\n"
               "       render_pages [--dpi N] [--pages A-B] --list JOBS.txt\n", stderr);
    return 2;
}

}  // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv) return usage();
    std::vector<std::wstring> args(argv + 1, argv + argc);
    LocalFree(argv);

    float dpi = kDefaultDpi;
    int first = 1, last = INT_MAX;
    std::vector<Job> jobs;
    std::vector<std::wstring> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::wstring& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == L"--dpi" && hasValue) {
            dpi = std::wcstof(args[++i].c_str(), nullptr);
            if (!(dpi >= kMinDpi && dpi <= kMaxDpi)) return usage();
        } else if (a == L"--pages" && hasValue) {
            if (std::swscanf(args[++i].c_str(), L"%d-%d", &first, &last) != 2 || first < 1 || last < first)
                return usage();
        } else if (a == L"--list" && hasValue) {
            if (!readJobs(hostPath(args[++i]), jobs)) {
                std::fputs("render_pages: cannot read the job list\n", stderr);
                return 2;
            }
        } else if (!a.empty() && a[0] == L'-') {
            return usage();
        } else {
            positional.push_back(hostPath(a));
        }
    }
    if (positional.size() == 2) jobs.push_back({positional[0], positional[1]});
    else if (!positional.empty() || jobs.empty()) return usage();

    say("ready");
    for (std::size_t i = 0; i < jobs.size(); ++i) renderJob(i, jobs[i], dpi, first, last);
    return 0;
}
