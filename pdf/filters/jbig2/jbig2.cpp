/*
 * Runs a single PageDecoder over the globals first and the page second, so that page segments can
 * refer to dictionaries and tables the globals left behind, then takes the finished bitmap from
 * it.
 */
#include "filters/jbig2/jbig2.h"

#include "filters/jbig2/page_decoder.h"

namespace pdf {
namespace jbig2 {

std::optional<Bitmap> decodeEmbedded(std::string_view globals, std::string_view page, const Limits& limits,
                                     uint64_t maxPixels, const WarnFn& warn) {
    PageDecoder decoder(limits, maxPixels, warn);
    if (!globals.empty() && !decoder.feed(globals)) warn("JBIG2: end of file inside the globals");
    decoder.feed(page);
    std::optional<Bitmap> out = decoder.finish();
    if (!out) warn("JBIG2: no page information, nothing to show");
    return out;
}

}  // namespace jbig2
}  // namespace pdf
