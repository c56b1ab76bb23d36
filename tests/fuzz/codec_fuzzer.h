// Shared by the two image codec fuzz targets: one input decoded with options taken from its
// first byte, and the promises of the codec's result checked.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "image/coded_samples.h"

namespace fuzz {

using Decoder = pdf::image::CodecResult (*)(const std::string&, const pdf::image::CodecRequest&,
                                           pdf::image::CodedSamples&, const pdf::image::CodecWarn&);

inline void require(bool cond) {
    if (!cond) __builtin_trap();
}

inline int decodeOne(Decoder decode, const uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const uint8_t flags = data[0];
    pdf::image::CodecRequest req;
    // Small enough that one input decodes in well under a second under the sanitizers.
    req.maxSamples = 4u << 20;
    req.maxDecodedSamples = (flags & 0x80) ? 1u << 20 : 4u << 20;
    req.maxPixels = 2u << 20;
    req.maxTileComponents = 1u << 12;
    req.maxScans = 100;
    req.reduce = flags & 3;
    req.wantAlpha = (flags & 4) != 0;
    req.rawValues = (flags & 8) != 0;
    req.colourComps = (flags >> 4) & 3;  // 0 = none given, else 1..3
    req.colourTransform = (flags & 0x40) ? int((flags >> 4) & 1) : -1;
    pdf::image::CodedSamples out;
    std::size_t warnings = 0;
    const auto result = decode(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), req, out,
                               [&](const std::string& m) { warnings += m.size(); });
    if (result != pdf::image::CodecResult::Decoded) {
        require(out.data.empty() && out.alpha.empty());
        return 0;
    }
    const std::size_t pixels = std::size_t(out.width) * std::size_t(out.height);
    require(out.width > 0 && out.height > 0 && out.comps > 0);
    require(pixels <= req.maxPixels);
    require(out.data.size() == pixels * std::size_t(out.comps));
    require(out.alpha.empty() || out.alpha.size() == pixels);
    volatile uint8_t touched = out.data.front() ^ out.data.back();
    (void)touched;
    return 0;
}

}  // namespace fuzz
