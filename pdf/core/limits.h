// One object that bounds every walk and allocation in the engine. Tests and the fuzz
// target tighten it; the defaults are sized for real documents on a desktop machine.
#pragma once
#include <cstddef>
#include <cstdint>

namespace pdf {

struct Limits {
    int maxNesting = 256;                       // arrays/dicts inside each other while parsing
    int maxRefDepth = 64;                       // chained indirect references followed by resolve()
    int maxFormDepth = 24;                      // Form XObjects / Type3 procs inside each other
    std::size_t maxDecodedStream = 256u << 20;  // bytes one decoded stream may grow to
    std::size_t maxTotalDecoded = 2048u << 20;  // bytes all decoded streams of one document together
    std::size_t maxObjects = 8u << 20;          // entries in the cross-reference table
    std::size_t maxOperatorsPerPage = 20u << 20;// content operators interpreted per page
    std::size_t maxGlyphsPerPage = 4u << 20;    // glyph records kept per page
    int maxPages = 1 << 20;                     // pages collected from the page tree
    int maxFilterChain = 8;                     // filters applied to one stream
};

}  // namespace pdf
