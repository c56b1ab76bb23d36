// The expert glyph sets (small capitals, old-style and superior/inferior figures, fractions):
// MacExpertEncoding for simple fonts, and for CFF the standard strings of those glyphs, the
// predefined Expert encoding and the two predefined charsets built from them.
#pragma once
#include <cstddef>
#include <cstdint>

namespace pdf {

// Code -> glyph name, nullptr for the codes the encoding leaves unused.
const char* const* macExpertEncoding();

// CFF predefined encoding 1 (Expert): code -> glyph name, nullptr where unused.
const char* const* cffExpertEncoding();

// CFF standard strings 229..378 (the expert glyph names); nullptr outside that range.
const char* cffExpertString(uint32_t sid);

// CFF predefined charsets 1 (Expert) and 2 (ExpertSubset): glyph id -> SID, .notdef first.
struct CffCharsetTable {
    const uint16_t* sids;
    std::size_t count;
};
CffCharsetTable cffExpertCharset();
CffCharsetTable cffExpertSubsetCharset();

}  // namespace pdf
