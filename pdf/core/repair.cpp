// Repair: when the cross-reference data is wrong or lost, scan the file for "n g obj" and
// trailers, rebuild the table (the last definition wins) and find the catalog.
#include <algorithm>
#include <cstring>

#include "core/file_impl.h"

namespace pdf {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isWs(char c) { return Parser::isSpace(static_cast<unsigned char>(c)); }

// Digits of an object or generation number; more than this is not one.
constexpr std::size_t kMaxNumberDigits = 10;
// Bytes of an object looked at for "/XRef" or "/ObjStm" before it is parsed.
constexpr std::size_t kHeadWindow = 4096;

// Given the offset of "obj", walks back over "num gen " and returns the offset of num.
bool objectHeaderBefore(std::string_view d, std::size_t objAt, std::size_t& numAt, int64_t& num) {
    std::size_t p = objAt;
    if (p == 0 || !isWs(d[p - 1])) return false;
    while (p > 0 && isWs(d[p - 1])) --p;
    std::size_t genEnd = p;
    while (p > 0 && isDigit(d[p - 1])) --p;
    if (p == genEnd || genEnd - p > kMaxNumberDigits || p == 0 || !isWs(d[p - 1])) return false;
    while (p > 0 && isWs(d[p - 1])) --p;
    std::size_t numEnd = p;
    while (p > 0 && isDigit(d[p - 1])) --p;
    if (p == numEnd || numEnd - p > kMaxNumberDigits) return false;
    if (p > 0 && Parser::isRegular(static_cast<unsigned char>(d[p - 1]))) return false;
    num = 0;
    for (std::size_t i = p; i < numEnd; ++i) num = num * 10 + (d[i] - '0');
    numAt = p;
    return num <= INT32_MAX;
}
}  // namespace

void PdfFile::Impl::scanObjects() {
    scanned = true;
    std::string_view d = data;
    for (std::size_t at = d.find("obj"); at != std::string_view::npos; at = d.find("obj", at + 3)) {
        if (at + 3 < d.size() && Parser::isRegular(static_cast<unsigned char>(d[at + 3]))) continue;
        std::size_t numAt;
        int64_t num;
        if (!objectHeaderBefore(d, at, numAt, num)) continue;
        found[static_cast<int>(num)] = numAt;  // later definitions replace earlier ones
        if (found.size() >= limits.maxObjects) break;
    }
    for (std::size_t at = d.find("trailer"); at != std::string_view::npos; at = d.find("trailer", at + 7))
        scanTrailers.push_back(at);
}

bool PdfFile::Impl::rebuildFromScan() {
    if (!scanned) scanObjects();
    warn("cross-reference data rebuilt by scanning the file");
    repaired = true;
    xref.clear();
    cache.clear();
    objectStreams.clear();
    Dict oldTrailer = trailer;
    trailer = Dict();
    for (const auto& f : found) {
        XrefEntry e;
        e.kind = XrefEntry::Kind::Offset;
        e.offset = f.second;
        if (static_cast<std::size_t>(f.first) >= maxObjectNumber()) continue;
        if (static_cast<std::size_t>(f.first) >= xref.size()) xref.resize(static_cast<std::size_t>(f.first) + 1);
        xref[static_cast<std::size_t>(f.first)] = e;
    }
    base = 0;  // scanned offsets are absolute

    // Trailers: the last one that names a Root wins; keys missing from it come from earlier ones.
    for (auto it = scanTrailers.rbegin(); it != scanTrailers.rend(); ++it) {
        Parser p(data, ParseMode::File, limits, warnFn());
        p.seek(*it + 7);
        Item item;
        if (!p.next(item) || !item.object.isDict()) continue;
        for (const auto& kv : item.object.dict().entries())
            if (!trailer.has(kv.first) && kv.first != "Prev" && kv.first != "XRefStm") trailer.set(kv.first, kv.second);
    }
    // Cross-reference streams carry the trailer keys in their dictionary.
    for (int num : newestFirst()) {
        if (!headLooksLike(num, "/XRef")) continue;
        Object o = load(num);
        if (!o.isStream() || !o["Type"].isName("XRef")) continue;
        for (const auto& kv : o.dict().entries())
            if (!trailer.has(kv.first) && (kv.first == "Root" || kv.first == "Info" || kv.first == "Encrypt" || kv.first == "ID"))
                trailer.set(kv.first, kv.second);
    }
    indexObjectStreams();
    for (const auto& kv : oldTrailer.entries())
        if (!trailer.has(kv.first)) trailer.set(kv.first, kv.second);
    return !found.empty();
}

std::vector<int> PdfFile::Impl::newestFirst() {
    std::vector<std::pair<std::size_t, int>> byOffset;
    for (const auto& f : found) byOffset.emplace_back(f.second, f.first);
    std::sort(byOffset.rbegin(), byOffset.rend());
    std::vector<int> nums;
    for (const auto& b : byOffset) nums.push_back(b.second);
    return nums;
}

bool PdfFile::Impl::headLooksLike(int num, std::string_view marker) {
    // Cheap test on the text of the object's dictionary before parsing it.
    auto f = found.find(num);
    if (f == found.end()) return false;
    std::size_t at = f->second;
    std::size_t end = data.find("endobj", at);
    std::size_t len = std::min<std::size_t>(end == std::string_view::npos ? data.size() - at : end - at, kHeadWindow);
    return data.substr(at, len).find(marker) != std::string_view::npos;
}

void PdfFile::Impl::indexObjectStreams() {
    // Objects stored in object streams found by the scan fill the numbers the scan left empty.
    // Runs again once decryption is set up, since object streams are encrypted streams.
    for (int num : newestFirst()) {
        if (!headLooksLike(num, "/ObjStm")) continue;
        Object o = load(num);
        if (!o.isStream() || !o["Type"].isName("ObjStm")) continue;
        Object dummy;
        loadCompressed(num, 0, -1, dummy);  // decodes and indexes the stream
        auto os = objectStreams[num];
        if (!os) continue;
        for (std::size_t i = 0; i < os->entries.size(); ++i) {
            int n = os->entries[i].first;
            if (static_cast<std::size_t>(n) >= maxObjectNumber()) continue;
            if (static_cast<std::size_t>(n) >= xref.size()) xref.resize(static_cast<std::size_t>(n) + 1);
            if (xref[static_cast<std::size_t>(n)].kind != XrefEntry::Kind::Unset) continue;
            XrefEntry e;
            e.kind = XrefEntry::Kind::Compressed;
            e.offset = static_cast<uint64_t>(num);
            e.index = static_cast<uint32_t>(i);
            xref[static_cast<std::size_t>(n)] = e;
        }
    }
}

bool PdfFile::Impl::findCatalog() {
    // Prefer the last catalog in the file (incremental updates append).
    Object pagesRef;
    int catalogNum = -1;
    for (std::size_t n = 0; n < xref.size(); ++n) {
        if (xref[n].kind == XrefEntry::Kind::Unset || xref[n].kind == XrefEntry::Kind::Free) continue;
        Object o = load(static_cast<int>(n));
        if (!o.isDict()) continue;
        if (o["Type"].isName("Catalog") && resolve(o["Pages"]).isDict()) catalogNum = static_cast<int>(n);
        else if (o["Type"].isName("Pages") && !o.dict().has("Parent") && pagesRef.isNull())
            pagesRef = Object::ref(Ref{static_cast<int>(n), xref[n].gen});
    }
    if (catalogNum >= 0) {
        trailer.set("Root", Object::ref(Ref{catalogNum, xref[static_cast<std::size_t>(catalogNum)].gen}));
        warn("catalog found by scanning the objects");
        return true;
    }
    if (!pagesRef.isNull()) {
        // No catalog at all, but a page tree: stand one in for it.
        Dict cat;
        cat.set("Type", Object::name("Catalog"));
        cat.set("Pages", pagesRef);
        trailer.set("Root", Object::dict(std::move(cat)));
        warn("no catalog; using the page tree found by scanning");
        return true;
    }
    return false;
}

}  // namespace pdf
