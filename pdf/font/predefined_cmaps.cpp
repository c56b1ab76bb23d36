/*
 * Looks CMaps up by name in a sorted compiled table, decodes each one's packed blob on first
 * request and keeps the result for the life of the process. predefinedCMap answers the identity
 * names from statics, then takes the mutex and tries load, then transcoding, which layers UTF-8
 * and UTF-32 forms over a UTF-16 CMap. One mutex guards both caches, so the inner functions must
 * run with it held. collectionToUnicode only picks a name and goes through the public entry.
 */
#include "font/predefined_cmaps.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "font/cmap_data.h"

namespace pdf {

namespace {

// Predefined usecmap chains are one level deep (V uses H); this bounds a damaged table.
constexpr int kMaxUseDepth = 4;

// A forward-only cursor over the packed bytes. A failed read is remembered in ok_ and never reset,
// so loops can test ok() once per round instead of after each read.
class BlobReader {
public:
    BlobReader(const char* p, std::size_t n) : p_(reinterpret_cast<const unsigned char*>(p)), n_(n) {}
    // Seven bits per byte, lowest first, with the high bit meaning that more follow. The bytes AC
    // 02 give 44 + (2 << 7) = 300. Running out of bytes, or still continuing after ten, fails and
    // returns 0.
    uint64_t num() {
        uint64_t v = 0;
        for (int shift = 0; i_ < n_ && shift < 64; shift += 7) {
            unsigned char b = p_[i_++];
            v |= static_cast<uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        ok_ = false;
        return 0;
    }
    // The sign sits in the lowest bit so that small negative steps stay short: 0, 1, 2, 3 decode
    // to 0, -1, 1, -2.
    int64_t signedNum() {
        uint64_t z = num();
        return (z & 1) ? -static_cast<int64_t>(z >> 1) - 1 : static_cast<int64_t>(z >> 1);
    }
    std::string str() {
        uint64_t len = num();
        // Compared with what remains rather than added to i_, so a huge length cannot wrap around.
        if (len > n_ - i_) { ok_ = false; return {}; }
        std::string s(reinterpret_cast<const char*>(p_ + i_), static_cast<std::size_t>(len));
        i_ += static_cast<std::size_t>(len);
        return s;
    }
    bool ok() const { return ok_ && i_ <= n_; }

private:
    const unsigned char* p_;
    std::size_t n_, i_ = 0;
    bool ok_ = true;
};

// Declared ahead because load and decodeBlob call each other when one CMap builds on another.
std::shared_ptr<const CMap> load(const std::string& name, int depth);

// The blob has no field tags, so the order of reads is the format: writing mode, parent name,
// registry, ordering, supplement, codespaces, CID ranges, notdef ranges, then Unicode entries.
// Skipping or swapping a read shifts everything after it.
std::shared_ptr<CMap> decodeBlob(const cmapdata::Entry& e, int depth) {
    auto cm = std::make_shared<CMap>();
    BlobReader r(e.blob, e.size);
    cm->setName(e.name);
    if (isUnicodeCMapName(e.name)) cm->setCodeForm(CodeForm::Utf16);
    cm->setWMode(static_cast<int>(r.num()));
    std::string use = r.str();
    std::string registry = r.str();
    std::string ordering = r.str();
    cm->setSystemInfo(registry, ordering, static_cast<int>(r.num()));
    if (!use.empty() && depth < kMaxUseDepth) cm->setParent(load(use, depth + 1));
    // Testing ok() as well as the count stops the loop soon after the data runs out, however large
    // the count claims to be.
    for (uint64_t n = r.num(); n-- && r.ok();) {
        // Read into separate variables because C++ does not fix the order in which call arguments
        // are evaluated.
        int len = static_cast<int>(r.num());
        uint32_t lo = static_cast<uint32_t>(r.num());
        uint32_t hi = static_cast<uint32_t>(r.num());
        cm->addCodespace(len, lo, hi);
    }
    for (int section = 0; section < 2; ++section) {  // CID ranges, then notdef ranges
        for (uint64_t groups = r.num(); groups-- && r.ok();) {
            int len = static_cast<int>(r.num());
            // Within a group, lo and cid are running sums of steps from the previous range's
            // start, not its end. Steps (0x20, span 5, +1) and (0x10, span 0, +6) give 20-25 from
            // CID 1, then 30 at CID 7. Both restart at zero for each group.
            uint64_t lo = 0;
            int64_t cid = 0;
            for (uint64_t n = r.num(); n-- && r.ok();) {
                lo += r.num();
                uint64_t span = r.num();
                cid += r.signedNum();
                if (section == 0) cm->addCidRange(len, static_cast<uint32_t>(lo), static_cast<uint32_t>(lo + span), static_cast<uint32_t>(cid));
                else cm->addNotdefRange(len, static_cast<uint32_t>(lo), static_cast<uint32_t>(lo + span), static_cast<uint32_t>(cid));
            }
        }
    }
    for (uint64_t groups = r.num(); groups-- && r.ok();) {
        r.num();  // code length: Unicode maps are keyed by value
        uint64_t lo = 0;
        int64_t cp = 0;
        for (uint64_t n = r.num(); n-- && r.ok();) {
            lo += r.num();
            uint64_t span = r.num();
            uint64_t count = r.num();
            // A single character is stored as a step from the last single one and covers the whole
            // span. Any other count is followed by absolute code points, belongs to lo alone and
            // leaves cp as it was.
            if (count == 1) {
                cp += r.signedNum();
                cm->addUnicodeRange(static_cast<uint32_t>(lo), static_cast<uint32_t>(lo + span), static_cast<char32_t>(cp));
            } else {
                std::u32string s;
                for (uint64_t k = 0; k < count && r.ok(); ++k) s.push_back(static_cast<char32_t>(r.num()));
                cm->addUnicodeString(static_cast<uint32_t>(lo), std::move(s));
            }
        }
    }
    cm->freeze();
    return cm;
}

std::mutex& cacheMutex() {
    static std::mutex m;
    return m;
}

// Slots run parallel to kEntries and stay null until their CMap is first asked for.
std::vector<std::shared_ptr<const CMap>>& cache() {
    static std::vector<std::shared_ptr<const CMap>> c(cmapdata::kEntryCount);
    return c;
}

// Called with the cache mutex held (recursive use goes through here, never through the public entry).
std::shared_ptr<const CMap> load(const std::string& name, int depth) {
    const cmapdata::Entry* begin = cmapdata::kEntries;
    const cmapdata::Entry* end = begin + cmapdata::kEntryCount;
    auto it = std::lower_bound(begin, end, name,
                               [](const cmapdata::Entry& e, const std::string& n) { return std::strcmp(e.name, n.c_str()) < 0; });
    if (it == end || name != it->name) return nullptr;
    // The reference stays valid through the nested load that decodeBlob may make for a parent,
    // since the vector gets its full size at once and never grows.
    auto& slot = cache()[static_cast<std::size_t>(it - begin)];
    if (!slot) slot = decodeBlob(*it, depth);
    return slot;
}

// The UTF-8 and UTF-32 CMaps of a collection are not compiled in: they read their codes as
// characters and find CIDs through the UTF16 CMap of the same name. Called with the cache mutex held.
std::shared_ptr<const CMap> transcoding(const std::string& name) {
    // Only successes are remembered; an unknown name is worked out again on each call.
    static std::map<std::string, std::shared_ptr<const CMap>> made;  // at most one per UTF16 CMap
    auto found = made.find(name);
    if (found != made.end()) return found->second;
    struct Form { const char* infix; CodeForm form; };
    static const Form kForms[] = {{"-UTF8-", CodeForm::Utf8}, {"-UTF32-", CodeForm::Utf32}};
    for (const Form& f : kForms) {
        const std::size_t at = name.find(f.infix);
        if (at == std::string::npos || name.compare(0, 3, "Uni") != 0) continue;
        // UniGB-UTF8-H becomes UniGB-UTF16-H: the text before and after the infix is kept.
        const std::string sibling = name.substr(0, at) + "-UTF16-" + name.substr(at + std::strlen(f.infix));
        std::shared_ptr<const CMap> utf16 = load(sibling, 0);
        if (!utf16) return nullptr;
        auto cm = std::make_shared<CMap>();
        cm->setName(name);
        cm->setWMode(utf16->wmode());
        cm->setSystemInfo(utf16->registry(), utf16->ordering(), utf16->supplement());
        cm->setCodeForm(f.form);
        if (f.form == CodeForm::Utf8) {
            // One to four bytes by the lead byte, continuation bytes 80-BF.
            cm->addCodespace(1, 0x00, 0x7F);
            cm->addCodespace(2, 0xC080, 0xDFBF);
            cm->addCodespace(3, 0xE08080, 0xEFBFBF);
            cm->addCodespace(4, 0xF0808080, 0xF7BFBFBF);
        } else {
            cm->addCodespace(4, 0x00000000, 0x0010FFFF);
        }
        cm->setParent(utf16);
        cm->freeze();
        made[name] = cm;
        return cm;
    }
    return nullptr;
}

// Every two-byte code is covered. The vertical form differs only in name and writing mode.
std::shared_ptr<const CMap> identity(bool vertical) {
    auto cm = std::make_shared<CMap>();
    cm->setName(vertical ? "Identity-V" : "Identity-H");
    cm->setWMode(vertical ? 1 : 0);
    cm->setIdentity(true);
    cm->setSystemInfo("", "Identity", 0);
    cm->addCodespace(2, 0x0000, 0xFFFF);
    cm->freeze();
    return cm;
}

}  // namespace

std::shared_ptr<const CMap> predefinedCMap(const std::string& name) {
    static const std::shared_ptr<const CMap> idH = identity(false), idV = identity(true);
    if (name == "Identity-H") return idH;
    if (name == "Identity-V") return idV;
    // Held across both calls, as each may fill a cache. The mutex is not recursive, so nothing
    // beneath may call predefinedCMap again.
    std::lock_guard<std::mutex> lock(cacheMutex());
    if (auto cm = load(name, 0)) return cm;
    return transcoding(name);
}

std::shared_ptr<const CMap> collectionToUnicode(const std::string& ordering) {
    if (ordering != "CNS1" && ordering != "GB1" && ordering != "Japan1" && ordering != "Korea1") return nullptr;
    // The collection's CID -> Unicode table is the one compiled-in CMap named <registry>-<ordering>-UCS2.
    const std::string suffix = "-" + ordering + "-UCS2";
    for (std::size_t i = 0; i < cmapdata::kEntryCount; ++i) {
        const char* name = cmapdata::kEntries[i].name;
        std::size_t len = std::strlen(name);
        // The length test comes first so that the pointer arithmetic never starts before the name.
        // No lock is held here, which lets predefinedCMap take it.
        if (len > suffix.size() && suffix.compare(0, suffix.size(), name + len - suffix.size()) == 0) return predefinedCMap(name);
    }
    return nullptr;
}

bool isUnicodeCMapName(const std::string& name) {
    // The dash after UCS2 matters: a collection table's name ends in "-UCS2" and so does not
    // match.
    return name.compare(0, 3, "Uni") == 0 &&
           (name.find("-UCS2-") != std::string::npos || name.find("-UTF16-") != std::string::npos);
}

}  // namespace pdf
