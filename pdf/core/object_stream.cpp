// Objects stored inside object streams: each stream is decoded and indexed once, then cached.
#include <algorithm>

#include "core/file_impl.h"

namespace pdf {

namespace {
// Objects one object stream may declare; more is damage (real writers use a few hundred).
constexpr int64_t kMaxObjectsPerStream = 1 << 20;
}  // namespace

bool PdfFile::Impl::loadCompressed(int streamNum, uint32_t index, int num, Object& out) {
    std::shared_ptr<ObjectStream> os;
    auto it = objectStreams.find(streamNum);
    if (it != objectStreams.end()) {
        os = it->second;
    } else {
        if (streamNum == num) return false;
        Object s = load(streamNum);
        if (!s.isStream()) {
            warn("object stream " + std::to_string(streamNum) + " is missing");
            objectStreams[streamNum] = nullptr;
            return false;
        }
        os = std::make_shared<ObjectStream>();
        os->data = decodeStream(s, nullptr);
        int64_t n = s["N"].integer(), first = s["First"].integer();
        if (n < 0 || n > kMaxObjectsPerStream || first < 0 || static_cast<uint64_t>(first) > os->data.size()) {
            warn("object stream " + std::to_string(streamNum) + ": bad /N or /First");
            n = std::max<int64_t>(0, std::min<int64_t>(n, kMaxObjectsPerStream));
            first = std::max<int64_t>(0, std::min<int64_t>(first, static_cast<int64_t>(os->data.size())));
        }
        // The header is pairs "objnum offset" before /First.
        Parser p(std::string_view(os->data).substr(0, static_cast<std::size_t>(first)), ParseMode::Content, limits);
        Item a, b;
        for (int64_t i = 0; i < n; ++i) {
            if (!p.next(a) || !p.next(b) || !a.object.isInt() || !b.object.isInt()) break;
            int64_t on = a.object.integer(), off = b.object.integer();
            if (on < 0 || on > INT32_MAX || off < 0 || static_cast<uint64_t>(first + off) > os->data.size()) continue;
            os->entries.emplace_back(static_cast<int>(on), static_cast<std::size_t>(first + off));
        }
        objectStreams[streamNum] = os;
    }
    if (!os) return false;
    // The index from the cross-reference entry is a hint; the header's object number decides.
    std::size_t at = std::string_view::npos;
    if (index < os->entries.size() && os->entries[index].first == num) {
        at = os->entries[index].second;
    } else {
        for (const auto& e : os->entries)
            if (e.first == num) at = e.second;
    }
    if (at == std::string_view::npos) return false;
    Parser p(os->data, ParseMode::File, limits, warnFn());
    p.seek(at);
    Item item;
    if (!p.next(item) || item.kind != Item::Kind::Object) {
        out = Object();
        return true;
    }
    out = std::move(item.object);
    return true;
}

}  // namespace pdf
