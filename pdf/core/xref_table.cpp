// Classic cross-reference tables: "xref", subsections of 20-byte entries, then "trailer <<...>>".
#include <algorithm>

#include "core/file_impl.h"

namespace pdf {

namespace {
// Object numbers always allowed, whatever the file size.
constexpr std::size_t kMinObjectNumberCap = 1u << 20;
// Generation number that marks the head of the free list in entry 0.
constexpr int64_t kFreeHeadGen = 65535;

bool isWs(char c) { return Parser::isSpace(static_cast<unsigned char>(c)); }

// Reads an unsigned decimal; false if there is none. Bounded to 18 digits.
bool readUint(std::string_view d, std::size_t& p, int64_t& v) {
    while (p < d.size() && isWs(d[p])) ++p;
    std::size_t s = p;
    v = 0;
    while (p < d.size() && d[p] >= '0' && d[p] <= '9' && p - s < 18) v = v * 10 + (d[p++] - '0');
    return p > s;
}
}  // namespace

// Object numbers a file of this size may use: a hostile table naming object 8 million in a
// tiny file must not make the table that large. Real files stay far below one per byte.
std::size_t PdfFile::Impl::maxObjectNumber() const {
    return std::min(limits.maxObjects, std::max(kMinObjectNumberCap, data.size()));
}

void PdfFile::Impl::setEntry(int num, const XrefEntry& e) {
    if (num < 0 || static_cast<std::size_t>(num) >= maxObjectNumber()) return;
    if (static_cast<std::size_t>(num) >= xref.size()) xref.resize(static_cast<std::size_t>(num) + 1);
    // Sections are read newest first: an entry already set belongs to a later update. In a
    // hybrid file the table marks objects stored in object streams as free for old readers;
    // its own XRefStm then says where they really are.
    XrefEntry& cur = xref[static_cast<std::size_t>(num)];
    if (cur.kind == XrefEntry::Kind::Unset ||
        (hybridStream && cur.kind == XrefEntry::Kind::Free && cur.section == section && e.kind != XrefEntry::Kind::Free)) {
        cur = e;
        cur.section = section;
    }
}

bool PdfFile::Impl::parseXrefTable(std::size_t offset, Dict& sectionTrailer) {
    std::string_view d = data;
    std::size_t p = offset;
    while (p < d.size() && isWs(d[p])) ++p;
    if (d.compare(p, 4, "xref") != 0) return false;
    p += 4;
    for (;;) {
        while (p < d.size() && isWs(d[p])) ++p;
        if (p >= d.size()) {
            warn("cross-reference table without trailer");
            return true;
        }
        if (d.compare(p, 7, "trailer") == 0) {
            Parser parser(d, ParseMode::File, limits, warnFn());
            parser.seek(p + 7);
            Item it;
            if (parser.next(it) && it.object.isDict()) sectionTrailer = it.object.dict();
            else warn("unreadable trailer dictionary");
            return true;
        }
        int64_t start = 0, count = 0;
        if (!readUint(d, p, start) || !readUint(d, p, count)) {
            warn("bad cross-reference subsection header");
            // Look for the trailer further on; the entries read so far stand.
            std::size_t t = d.find("trailer", p);
            if (t == std::string_view::npos) return !xref.empty();
            p = t;
            continue;
        }
        bool firstEntry = true;
        for (int64_t i = 0; i < count; ++i) {
            int64_t off = 0, gen = 0;
            std::size_t save = p;
            if (!readUint(d, p, off) || !readUint(d, p, gen)) {
                p = save;
                warn("cross-reference subsection shorter than its count");
                break;
            }
            while (p < d.size() && isWs(d[p])) ++p;
            if (p >= d.size() || (d[p] != 'n' && d[p] != 'f')) {
                p = save;
                warn("bad cross-reference entry");
                break;
            }
            char kind = d[p++];
            // A table that starts at 1 but whose first entry is the free-list head is off by one.
            if (firstEntry && start == 1 && kind == 'f' && gen == kFreeHeadGen) start = 0;
            firstEntry = false;
            int64_t num = start + i;
            if (num > INT32_MAX) break;
            XrefEntry e;
            e.gen = static_cast<int>(gen > INT32_MAX ? 0 : gen);
            if (kind == 'n' && off > 0) {
                e.kind = XrefEntry::Kind::Offset;
                e.offset = static_cast<uint64_t>(off);
            } else {
                e.kind = XrefEntry::Kind::Free;
            }
            setEntry(static_cast<int>(num), e);
        }
    }
}

}  // namespace pdf
