// zlib data that inflates to many MiB of one byte and then a tail, made without ever holding
// the inflated bytes: after a full flush every MiB compresses to the same block, so one block
// is repeated, and the checksum at the end is combined the same way.
#pragma once
#include <zlib.h>

#include <string>

namespace pdftest {

inline std::string deflateWhole(const std::string& in) {
    uLongf size = compressBound(static_cast<uLong>(in.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(in.data()),
              static_cast<uLong>(in.size()), 9);
    out.resize(size);
    return out;
}

inline std::string inflateBomb(char fill, std::size_t mib, const std::string& tail) {
    const std::string chunk(1u << 20, fill);
    z_stream zs{};
    deflateInit(&zs, 9);
    auto deflatePart = [&zs](const std::string& in, int flush) {
        std::string out(deflateBound(&zs, static_cast<uLong>(in.size())) + 64, '\0');
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
        zs.avail_in = static_cast<uInt>(in.size());
        zs.next_out = reinterpret_cast<Bytef*>(&out[0]);
        zs.avail_out = static_cast<uInt>(out.size());
        deflate(&zs, flush);
        out.resize(out.size() - zs.avail_out);
        return out;
    };
    std::string out = deflatePart(chunk, Z_FULL_FLUSH);  // with the zlib header
    const std::string block = deflatePart(chunk, Z_FULL_FLUSH);
    for (std::size_t i = 1; i < mib; ++i) out += block;
    out += deflatePart(tail, Z_FINISH);
    deflateEnd(&zs);
    uLong sum = adler32(0, nullptr, 0);
    const uLong chunkSum = adler32(sum, reinterpret_cast<const Bytef*>(chunk.data()), static_cast<uInt>(chunk.size()));
    for (std::size_t i = 0; i < mib; ++i) sum = adler32_combine(sum, chunkSum, static_cast<z_off_t>(chunk.size()));
    sum = adler32(sum, reinterpret_cast<const Bytef*>(tail.data()), static_cast<uInt>(tail.size()));
    for (int i = 0; i < 4; ++i) out[out.size() - 4 + i] = static_cast<char>(sum >> (24 - 8 * i));
    return out;
}

}  // namespace pdftest
