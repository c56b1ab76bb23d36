// Cross-reference streams: binary entries of /W field widths over the /Index ranges.
#include "core/file_impl.h"

namespace pdf {

namespace {
// Field widths beyond 8 bytes cannot hold a 64-bit value.
constexpr int64_t kMaxFieldWidth = 8;
}

// Returns false only when the stream or its /W is unusable. Once entries are being read it returns
// true even if the data runs out, and the entries already set stand.
bool PdfFile::Impl::parseXrefStream(const Object& stream) {
    if (!stream.isStream()) return false;
    const Dict& d = stream.dict();
    const Array& w = d.get("W").array();
    if (w.size() < 3) {
        warn("cross-reference stream without /W");
        return false;
    }
    int64_t width[3];
    for (int i = 0; i < 3; ++i) {
        width[i] = w[static_cast<std::size_t>(i)].integer();
        if (width[i] < 0 || width[i] > kMaxFieldWidth) {
            warn("cross-reference stream: bad /W");
            return false;
        }
    }
    const std::size_t entrySize = static_cast<std::size_t>(width[0] + width[1] + width[2]);
    if (entrySize == 0) return false;
    std::string table = decodeStream(stream, nullptr);
    std::vector<std::pair<int64_t, int64_t>> ranges;
    const Array& index = d.get("Index").array();
    // /Index holds pairs of first object number and count; an odd number left at the end is
    // ignored.
    for (std::size_t i = 0; i + 1 < index.size(); i += 2) ranges.emplace_back(index[i].integer(), index[i + 1].integer());
    if (ranges.empty()) ranges.emplace_back(0, d.get("Size").integer());

    std::size_t pos = 0;
    // Reads one big-endian field and moves pos past it. A zero-width field takes no bytes and
    // yields def, so entries without a type field count as type 1.
    auto field = [&](int k, int64_t def) -> uint64_t {
        if (width[k] == 0) return static_cast<uint64_t>(def);
        uint64_t v = 0;
        for (int64_t i = 0; i < width[k]; ++i) v = (v << 8) | static_cast<uint8_t>(table[pos++]);
        return v;
    };
    for (const auto& r : ranges) {
        if (r.first < 0 || r.second < 0) continue;
        for (int64_t i = 0; i < r.second; ++i) {
            // field() does not check bounds itself, so the whole entry must fit before its first
            // byte is read.
            if (pos + entrySize > table.size()) {
                if (i < r.second) warn("cross-reference stream shorter than its /Index");
                return true;
            }
            // The order matters, as each call advances pos. With widths 1, 2, 1 the bytes 01 01 2C
            // 00 give type 1, offset 300, generation 0.
            uint64_t type = field(0, 1), f2 = field(1, 0), f3 = field(2, 0);
            int64_t num = r.first + i;
            // Tested before the cast to int below; it ends the whole parse, later ranges included.
            if (num > INT32_MAX) return true;
            XrefEntry e;
            // All three fields are already consumed, so skipping an unknown type leaves pos at the
            // next entry.
            switch (type) {
                case 0: e.kind = XrefEntry::Kind::Free; break;
                case 1:
                    e.kind = XrefEntry::Kind::Offset;
                    e.offset = f2;
                    e.gen = static_cast<int>(f3 & 0xffff);
                    break;
                case 2:
                    e.kind = XrefEntry::Kind::Compressed;
                    e.offset = f2;
                    e.index = static_cast<uint32_t>(f3);
                    break;
                default: continue;  // unknown types are references to the null object
            }
            setEntry(static_cast<int>(num), e);
        }
    }
    return true;
}

}  // namespace pdf
