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
    // Entries of one page's /Annots looked at for links: a dense index page has a few hundred;
    // each may resolve a destination, so a hostile array must not cost minutes.
    std::size_t maxAnnotationsPerPage = 4096;
    // Quadrilaterals one link's /QuadPoints may give: a link over a long paragraph has one per
    // line, a few dozen; more is damage, and the link is then active over its whole /Rect.
    std::size_t maxLinkQuads = 1024;
    int maxFilterChain = 8;                     // filters applied to one stream
    // Image pixels one page's drawing decodes: a form that draws a large image thousands of
    // times must not take minutes; beyond it images are shown as placeholder boxes.
    uint64_t maxImagePixelsPerPage = 64u << 20;
    // Functions (ISO 32000-1 7.10) and shadings (8.7.4.5). Values of one sampled function's
    // table: 4 Mi floats (16 MB) covers a 3-input 100^3 RGB cube with room to spare.
    std::size_t maxFunctionSamples = 4u << 20;
    int maxFunctionDepth = 8;                   // stitching functions inside each other
    std::size_t maxCalculatorOps = 64u << 10;   // operators and operands in one PostScript function
    // Triangles one mesh shading keeps (patches count as the triangles they are cut into): at
    // about 40 bytes each, 1 Mi is 40 MB, more than any real mesh needs on one page.
    std::size_t maxMeshTriangles = 1u << 20;
    // Tiles one fill with a tiling pattern replays; past it the fill gets a flat stand-in colour.
    // Each tile runs the pattern's content again, so this bounds the page's work per fill.
    std::size_t maxTilesPerFill = 4096;
    // JBIG2 symbols one dictionary defines, exports or takes in, and one text region may use:
    // a scanned book page has a few thousand; each costs decoding work even when it is empty.
    std::size_t maxJbig2Symbols = 1u << 16;
    // Symbol instances one JBIG2 text region places: a dense page of small print has some
    // ten thousand; each decodes several numbers even when the data has run out.
    std::size_t maxJbig2Instances = 1u << 18;
    // Samples (pixels times components, at full size) of one JPEG or JPEG 2000 image: the codecs
    // hold 2 to 12 bytes per sample while decoding, which must stay well inside a 32-bit process.
    uint64_t maxCodedImageSamples = 24u << 20;
    // Tiles of one JPEG 2000 image: the codec keeps coding parameters for each tile and each
    // component (kilobytes each) from the header on, before any pixel is decoded.
    uint64_t maxCodedImageTileComponents = 16u << 10;
    // Scans of one progressive JPEG: each rereads the whole coefficient buffer, so a stream of
    // tiny scans costs minutes; real encoders write about ten.
    int maxJpegScans = 500;
    // Document outline (bookmarks): levels followed below the top (real outlines have a handful;
    // the walk recurses, so the stack bounds it), and entries read in all: a large reference
    // manual has some thousands; each costs a title and a destination look-up.
    int maxOutlineDepth = 64;
    std::size_t maxOutlineItems = 1u << 16;
    // Warnings kept from one source (a parser, one page's content, the file itself): damage
    // repeats itself, so more tell nothing new, and a garbage stream must not flood memory.
    std::size_t maxWarnings = 100;
    // Bytes of embedded font programs the drawing pass keeps decoded, all fonts of the document
    // together (a full CJK font is about 20 MB; a page of text uses a few programs of tens of
    // kilobytes). The least recently drawn are dropped past it and read again when needed; a
    // larger program alone is drawn in a similar system font.
    std::size_t maxFontProgramBytes = 64u << 20;
};

}  // namespace pdf
