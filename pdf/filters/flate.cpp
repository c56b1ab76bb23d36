// FlateDecode over zlib: zlib-wrapped data first, raw deflate when the header is bad.
#include <zlib.h>

#include <algorithm>

#include "filters/filters.h"

namespace pdf {

namespace {
// Output is produced in chunks of this size so the limit is checked as it grows.
constexpr std::size_t kChunk = 64 * 1024;

// RAII over one z_stream.
class Inflater {
public:
    explicit Inflater(int windowBits) { ok_ = inflateInit2(&zs_, windowBits) == Z_OK; }
    ~Inflater() {
        if (ok_) inflateEnd(&zs_);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    bool ok() const { return ok_; }
    z_stream& z() { return zs_; }

private:
    z_stream zs_{};
    bool ok_ = false;
};

enum class Run { Done, Damaged, Truncated };

Run inflateAll(std::string_view in, int windowBits, std::size_t limit, std::string& out, std::size_t* consumed) {
    Inflater inf(windowBits);
    *consumed = 0;
    if (!inf.ok()) return Run::Damaged;
    z_stream& zs = inf.z();
    // zlib counts in uInt; a stream beyond 4 GiB is fed in slices.
    std::size_t fed = 0;
    unsigned char buf[kChunk];
    for (;;) {
        if (zs.avail_in == 0 && fed < in.size()) {
            std::size_t n = std::min<std::size_t>(in.size() - fed, 1u << 30);
            zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data() + fed));
            zs.avail_in = static_cast<uInt>(n);
            fed += n;
        }
        zs.next_out = buf;
        zs.avail_out = sizeof buf;
        int rc = inflate(&zs, Z_NO_FLUSH);
        std::size_t got = sizeof buf - zs.avail_out;
        *consumed = fed - zs.avail_in;
        if (got) {
            if (out.size() + got > limit) {
                out.append(reinterpret_cast<char*>(buf), limit - out.size());
                return Run::Truncated;
            }
            out.append(reinterpret_cast<char*>(buf), got);
        }
        if (rc == Z_STREAM_END) return Run::Done;
        if (rc == Z_BUF_ERROR && zs.avail_in == 0 && fed >= in.size()) return Run::Damaged;  // cut short
        if (rc != Z_OK && rc != Z_BUF_ERROR) return Run::Damaged;
        if (rc == Z_BUF_ERROR && got == 0 && zs.avail_in != 0) return Run::Damaged;
    }
}
}  // namespace

FilterStatus flateDecode(std::string_view in, std::size_t limit, std::string& out, std::string& warning) {
    const std::size_t start = out.size();
    std::size_t consumed = 0;
    Run r = inflateAll(in, MAX_WBITS, limit, out, &consumed);
    if (r == Run::Damaged && out.size() == start) {
        // Some writers emit raw deflate without the zlib header, or a broken header.
        std::size_t skip = in.size() >= 2 ? 2 : 0;
        for (std::size_t off : {std::size_t{0}, skip}) {
            out.resize(start);
            r = inflateAll(in.substr(off), -MAX_WBITS, limit, out, &consumed);
            if (r != Run::Damaged || out.size() > start) break;
        }
    }
    if (r == Run::Truncated) {
        warning = "FlateDecode: output limit reached, stream truncated";
        return FilterStatus::Truncated;
    }
    if (r == Run::Damaged) {
        warning = "FlateDecode: corrupt data, kept " + std::to_string(out.size() - start) + " bytes";
        return FilterStatus::Damaged;
    }
    return FilterStatus::Ok;
}

}  // namespace pdf
