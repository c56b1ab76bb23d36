// JBIG2 (ITU-T T.88) decoding of the embedded streams PDF's JBIG2Decode filter holds
// (ISO 32000-1 7.4.7): the page stream, optionally after a /JBIG2Globals stream, without a file
// header, decoded to one page bitmap.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/limits.h"
#include "filters/jbig2/bitmap.h"

namespace pdf {
namespace jbig2 {

using WarnFn = std::function<void(const std::string&)>;

// The page in JBIG2's sense: 1 bits are black (foreground). No page at all (no page
// information segment, or one too large for `maxPixels`) gives nothing; a damaged segment is
// skipped with a warning and the rest is decoded. `maxPixels` bounds the page and every
// region; decoding work is bounded by a multiple of it.
std::optional<Bitmap> decodeEmbedded(std::string_view globals, std::string_view page, const Limits& limits,
                                     uint64_t maxPixels, const WarnFn& warn);

}  // namespace jbig2
}  // namespace pdf
