// Finds startxref and follows the chain of cross-reference sections (tables, streams, hybrids).
#include <set>

#include "core/file_impl.h"

namespace pdf {

namespace {
// Sections in one /Prev chain; more than this is a loop the offset set did not catch or junk.
constexpr std::size_t kMaxSections = 4096;
// How far from the end "startxref" is looked for before the whole file is searched.
constexpr std::size_t kTailWindow = 4096;

bool readOffset(std::string_view d, std::size_t p, uint64_t& v) {
    while (p < d.size() && Parser::isSpace(static_cast<unsigned char>(d[p]))) ++p;
    std::size_t s = p;
    v = 0;
    while (p < d.size() && d[p] >= '0' && d[p] <= '9' && p - s < 18) v = v * 10 + static_cast<uint64_t>(d[p++] - '0');
    return p > s;
}

void mergeTrailer(Dict& into, const Dict& from) {
    for (const auto& kv : from.entries()) {
        if (kv.first == "Prev" || kv.first == "XRefStm") continue;
        if (!into.has(kv.first)) into.set(kv.first, kv.second);
    }
}
}  // namespace

bool PdfFile::Impl::loadXrefChain() {
    std::size_t tail = data.size() > kTailWindow ? data.size() - kTailWindow : 0;
    std::size_t sx = data.rfind("startxref");
    if (sx == std::string_view::npos) return false;
    if (sx < tail) warn("startxref far from the end of the file");
    uint64_t start = 0;
    if (!readOffset(data, sx + 9, start)) return false;

    // Reads one section at a written offset (tried with and without the header shift).
    auto readSection = [&](uint64_t off, Dict& tr) -> bool {
        for (std::size_t shift : {base, std::size_t{0}}) {
            if (off + shift >= data.size()) continue;
            std::size_t at = static_cast<std::size_t>(off) + shift;
            std::size_t p = at;
            while (p < data.size() && Parser::isSpace(static_cast<unsigned char>(data[p]))) ++p;
            if (data.compare(p, 4, "xref") == 0) {
                if (parseXrefTable(p, tr)) return true;
            } else {
                Object s;
                if (readObjectAt(at, -1, s, nullptr, false) && s.isStream() && parseXrefStream(s)) {
                    tr = s.dict();
                    return true;
                }
            }
            if (!base) break;
        }
        return false;
    };

    std::set<uint64_t> visited;
    uint64_t off = start;
    bool first = true;
    for (;;) {
        if (!visited.insert(off).second) {
            warn("cross-reference /Prev chain loops");
            break;
        }
        if (visited.size() > kMaxSections) break;
        Dict tr;
        ++section;
        if (!readSection(off, tr)) {
            if (first) return false;
            warn("unreadable earlier cross-reference section");
            break;
        }
        first = false;
        mergeTrailer(trailer, tr);
        // Hybrid file: the stream named by XRefStm comes after the table it belongs to.
        const Object& xs = tr.get("XRefStm");
        if (xs.isInt() && xs.integer() >= 0 && !visited.count(static_cast<uint64_t>(xs.integer()))) {
            Dict ignored;
            hybridStream = true;
            if (!readSection(static_cast<uint64_t>(xs.integer()), ignored)) warn("unreadable /XRefStm stream");
            hybridStream = false;
        }
        const Object& prev = tr.get("Prev");
        if (!prev.isNumber() || prev.integer() < 0) break;
        off = static_cast<uint64_t>(prev.integer());
    }
    return true;
}

}  // namespace pdf
