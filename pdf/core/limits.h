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
    std::size_t maxDecodedStream = 256u << 20;  // bytes one stream decoded whole may grow to
    // Bytes a page's content holds in memory at once: content streams are parsed as they decode,
    // through read-ahead windows (the page's, and its forms' and glyph procedures') that share this.
    std::size_t maxContentBuffered = 64u << 20;
    std::size_t maxTotalDecoded = 2048u << 20;  // bytes all decoded streams of one document together
    std::size_t maxObjects = 8u << 20;          // entries in the cross-reference table
    std::size_t maxOperatorsPerPage = 20u << 20;// content operators interpreted per page
    std::size_t maxGlyphsPerPage = 4u << 20;    // glyph records kept per page
    int maxPages = 1 << 20;                     // pages collected from the page tree
    int maxFilterChain = 8;                     // filters applied to one stream
    // Image pixels one page's drawing decodes: a form that draws a large image thousands of
    // times must not take minutes; beyond it images are shown as placeholder boxes.
    uint64_t maxImagePixelsPerPage = 64u << 20;
    // Samples (pixels times components, at full size) of one JPEG or JPEG 2000 image: the codecs
    // hold 2 to 12 bytes per sample while decoding, which must stay well inside a 32-bit process.
    uint64_t maxCodedImageSamples = 24u << 20;
    // Tiles of one JPEG 2000 image: the codec keeps coding parameters for each tile and each
    // component (kilobytes each) from the header on, before any pixel is decoded.
    uint64_t maxCodedImageTileComponents = 16u << 10;
    // Scans of one progressive JPEG: each rereads the whole coefficient buffer, so a stream of
    // tiny scans costs minutes; real encoders write about ten.
    int maxJpegScans = 500;
    // Warnings kept from one source (a parser, one page's content, the file itself): damage
    // repeats itself, so more tell nothing new, and a garbage stream must not flood memory.
    std::size_t maxWarnings = 100;
};

}  // namespace pdf
