// CCITT fax decoding for callers other than the filter chain (the filter stage itself is
// declared in filters/filters.h with the other stages).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace pdf {

// Largest bitmap decodeMmrBitmap allocates, in bytes; larger sizes come from damage.
constexpr std::size_t kMaxMmrBitmapBytes = std::size_t(256) << 20;

// T.6 two-dimensional coding of a whole bitmap, as JBIG2's MMR coding uses it: no EOLs, optional EOFB.
// Rows are (width + 7) / 8 bytes, MSB first, 1 = black. Rows that cannot be decoded stay white and set
// *damaged. *consumed is the number of input bytes used (a partly used last byte counts).
// A size outside 1..1<<20 pixels wide, or a bitmap beyond kMaxMmrBitmapBytes, gives an empty result
// and sets *damaged.
std::vector<uint8_t> decodeMmrBitmap(std::string_view data, int width, int height,
                                     std::size_t* consumed, bool* damaged);

}  // namespace pdf
