// Text region decoding (T.88 6.4): symbol instances placed strip by strip, optionally refined,
// with arithmetic or Huffman coding. Symbol dictionaries with refinement/aggregation use it too.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "filters/jbig2/arith_int.h"
#include "filters/jbig2/bit_reader.h"
#include "filters/jbig2/huffman.h"
#include "filters/jbig2/regions.h"

namespace pdf {
namespace jbig2 {

// The arithmetic decoders a text region reads its numbers with; a symbol dictionary shares
// them between its own values and the text regions that build its aggregate symbols.
struct TextArith {
    explicit TextArith(int symbolCodeLength) : iaid(symbolCodeLength) {}
    ArithInt iadt, iafs, iads, iait, iari, iardw, iardh, iardx, iardy;
    ArithId iaid;
    Contexts refinement;
};

// Huffman tables of a text region (7.4.3.1.6), the symbol id table (7.4.3.1.7) included.
struct TextHuffman {
    const HuffmanTable *fs, *ds, *dt, *rdw, *rdh, *rdx, *rdy, *rsize;
    std::shared_ptr<HuffmanTable> ownIds;
    const HuffmanTable* ids = nullptr;
};

enum RefCorner { kBottomLeft = 0, kTopLeft = 1, kBottomRight = 2, kTopRight = 3 };

struct TextParams {
    int width = 0, height = 0;
    uint32_t instances = 0;
    int logStrips = 0;
    bool refine = false;
    int refCorner = kTopLeft;
    bool transposed = false;
    ComposeOp op = ComposeOp::Or;
    bool defaultPixel = false;
    int dsOffset = 0;
    int rtemplate = 0;
    int8_t rat[4] = {-1, -1, -1, -1};
    const Symbols* symbols = nullptr;
};

// Exactly one of `arith` (with `ad`) and `huff` (with `bits`) is given.
Bitmap decodeText(const TextParams& p, ArithDecoder* ad, TextArith* arith, BitReader* bits, const TextHuffman* huff,
                  PixelBudget& budget);

// ceil(log2(n)): bits of a symbol id among n symbols.
int symbolCodeLength(std::size_t n);

}  // namespace jbig2
}  // namespace pdf
