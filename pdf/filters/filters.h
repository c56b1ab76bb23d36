// Stream decoders. Each filter is a Decoder stage that reads through the stage before it; the
// whole-buffer functions below run one stage over bytes in memory. Those append to `out` and
// never let it grow past `limit` bytes; damage is reported in `warning` and what decoded before
// it is kept.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/object.h"
#include "filters/decoder.h"

namespace pdf {

std::unique_ptr<Decoder> flateDecoder(std::unique_ptr<ByteSource> in, FilterWarnFn warn = {});
std::unique_ptr<Decoder> lzwDecoder(std::unique_ptr<ByteSource> in, int earlyChange, FilterWarnFn warn = {});
std::unique_ptr<Decoder> asciiHexDecoder(std::unique_ptr<ByteSource> in, FilterWarnFn warn = {});
std::unique_ptr<Decoder> ascii85Decoder(std::unique_ptr<ByteSource> in, FilterWarnFn warn = {});
std::unique_ptr<Decoder> runLengthDecoder(std::unique_ptr<ByteSource> in, FilterWarnFn warn = {});
// Undoes a PNG (10-15) or TIFF (2) predictor as described by a DecodeParms dict.
bool hasPredictor(const Dict& parms);
std::unique_ptr<Decoder> predictorDecoder(std::unique_ptr<ByteSource> in, const Dict& parms, FilterWarnFn warn = {});
// CCITTFaxDecode as its DecodeParms describe: one packed row (1 bit per pixel, MSB first) per
// step, 0 for black unless BlackIs1.
std::unique_ptr<Decoder> ccittDecoder(std::unique_ptr<ByteSource> in, const Dict& parms, FilterWarnFn warn = {});

FilterStatus flateDecode(std::string_view in, std::size_t limit, std::string& out, std::string& warning);
FilterStatus lzwDecode(std::string_view in, int earlyChange, std::size_t limit, std::string& out,
                       std::string& warning);
FilterStatus asciiHexDecode(std::string_view in, std::size_t limit, std::string& out, std::string& warning);
FilterStatus ascii85Decode(std::string_view in, std::size_t limit, std::string& out, std::string& warning);
FilterStatus runLengthDecode(std::string_view in, std::size_t limit, std::string& out, std::string& warning);
FilterStatus ccittDecode(std::string_view in, const Dict& parms, std::size_t limit, std::string& out,
                         std::string& warning);
// In place.
FilterStatus applyPredictor(std::string& data, const Dict& parms, std::string& warning);

// Full names for the abbreviations allowed in inline images (and, in practice, anywhere).
std::string canonicalFilterName(const std::string& name);

// One step of a stream's filter chain, already resolved by the caller.
struct FilterStep {
    std::string name;  // as written; abbreviations accepted
    Dict parms;
};

// The chain over `raw` as one source, decoding as it is read. Image filters (DCT, JPX, JBIG2)
// stop it: what is read is the bytes before them, and *complete becomes false. Unknown
// filters stop it too, with a warning. Damage is warned of when it is met.
std::unique_ptr<ByteSource> openFilterChain(std::unique_ptr<ByteSource> raw, const std::vector<FilterStep>& steps,
                                            bool* complete, const FilterWarnFn& warn);

// Runs the chain over bytes in memory, at most `limit` bytes out.
std::string decodeFilterChain(std::string_view raw, const std::vector<FilterStep>& steps, std::size_t limit,
                              bool* complete, const std::function<void(const std::string&)>& warn);

// Runs one stage to its end into `out`, at most `limit` bytes; the warning names the filter.
FilterStatus decodeWhole(Decoder& stage, const char* name, std::size_t limit, std::string& out, std::string& warning);

}  // namespace pdf
