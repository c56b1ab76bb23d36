// Generic region decoding (T.88 6.2): a bitmap coded pixel by pixel with the arithmetic
// decoder over one of four context templates, typical prediction and adaptive pixels.
#pragma once
#include <cstdint>

#include "filters/jbig2/arith_decoder.h"
#include "filters/jbig2/bitmap.h"

namespace pdf {
namespace jbig2 {

struct GenericParams {
    int width = 0, height = 0;
    int templ = 0;       // GBTEMPLATE 0..3
    bool tpgdon = false; // typical prediction: a flag per row says "same as the row above"
    int at[8] = {};      // adaptive pixels as x, y pairs: four for template 0, one otherwise
    const Bitmap* skip = nullptr;  // pixels set here are 0 and not decoded (halftone HSKIP)
};

// Contexts a template uses (2^bits of its context).
std::size_t genericContextCount(int templ);

// Decodes into a new bitmap with `cx` sized by genericContextCount(); the contexts carry over
// between calls that share them (symbol dictionaries, gray-scale planes).
Bitmap decodeGeneric(const GenericParams& p, ArithDecoder& ad, Contexts& cx, PixelBudget& budget);

}  // namespace jbig2
}  // namespace pdf
