// Stream decoders. Each appends to `out` and never lets it grow past `limit` bytes; damage is
// reported in `warning` and what decoded before it is kept.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/object.h"

namespace pdf {

enum class FilterStatus {
    Ok,
    Damaged,    // input was corrupt; out holds what decoded before the damage
    Truncated,  // output reached the limit; the rest is dropped
};

FilterStatus flateDecode(std::string_view in, std::size_t limit, std::string& out, std::string& warning);
FilterStatus lzwDecode(std::string_view in, int earlyChange, std::size_t limit, std::string& out,
                       std::string& warning);
FilterStatus asciiHexDecode(std::string_view in, std::size_t limit, std::string& out, std::string& warning);
FilterStatus ascii85Decode(std::string_view in, std::size_t limit, std::string& out, std::string& warning);
FilterStatus runLengthDecode(std::string_view in, std::size_t limit, std::string& out, std::string& warning);

// Undoes a PNG (10-15) or TIFF (2) predictor in place, as described by a DecodeParms dict.
FilterStatus applyPredictor(std::string& data, const Dict& parms, std::string& warning);

// Full names for the abbreviations allowed in inline images (and, in practice, anywhere).
std::string canonicalFilterName(const std::string& name);

// One step of a stream's filter chain, already resolved by the caller.
struct FilterStep {
    std::string name;  // as written; abbreviations accepted
    Dict parms;
};

// Runs the chain. Image filters (DCT, JPX, JBIG2, CCITT) stop it: the bytes so far are returned
// and *complete becomes false. Unknown filters stop it too, with a warning.
std::string decodeFilterChain(std::string_view raw, const std::vector<FilterStep>& steps, std::size_t limit,
                              bool* complete, const std::function<void(const std::string&)>& warn);

}  // namespace pdf
