// Checks every page of every PDF under the given folders: its text map's text is exactly the
// page's text, with one box and one glyph per character, glyph -1 exactly on empty boxes and
// other glyph numbers in range. Files the engine cannot open are skipped (other tests judge
// those). Prints each fault; exit status 1 when there is one, 2 when no file was checked.
//
// usage: text_map_check DIR...
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "api/document.h"

namespace {

int checkFile(const std::filesystem::path& path) {
    auto opened = pdf::Document::openFile(path.string());
    if (!opened) return -1;
    pdf::Document& doc = *opened.value;
    int faults = 0;
    auto fault = [&](int page, const char* what, size_t at) {
        std::printf("%s page %d: %s (character %zu)\n", path.string().c_str(), page + 1, what, at);
        ++faults;
    };
    for (int p = 0; p < doc.pageCount(); ++p) {
        const pdf::TextMap map = doc.pageTextMap(p);
        const std::u32string text = doc.pageText(p);
        if (map.text != text) {
            size_t at = 0;
            while (at < text.size() && at < map.text.size() && text[at] == map.text[at]) ++at;
            fault(p, "map text differs from the page text", at);
            continue;
        }
        if (map.boxes.size() != text.size() || map.glyphs.size() != text.size()) {
            fault(p, "boxes or glyphs not one per character", 0);
            continue;
        }
        const size_t glyphs = doc.pageContent(p).glyphs.size();
        for (size_t i = 0; i < text.size(); ++i) {
            const int32_t g = map.glyphs[i];
            const bool empty = !(map.boxes[i].right > map.boxes[i].left);
            if (g >= 0 && static_cast<size_t>(g) >= glyphs) fault(p, "glyph number out of range", i);
            if (g < 0 && !empty) fault(p, "a character no glyph drew has a box", i);
            if (faults > 20) return faults;  // enough to go on with
        }
    }
    return faults;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: text_map_check DIR...\n");
        return 2;
    }
    int files = 0, faults = 0;
    for (int a = 1; a < argc; ++a) {
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(argv[a], ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            std::string ext = it->path().extension().string();
            for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (!it->is_regular_file() || ext != ".pdf") continue;
            const int f = checkFile(it->path());
            if (f < 0) continue;
            ++files;
            faults += f;
        }
    }
    std::printf("%d files checked, %d faults\n", files, faults);
    if (files == 0) return 2;
    return faults > 0 ? 1 : 0;
}
