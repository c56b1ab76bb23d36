// Runs a stream's filters in order, with abbreviations, predictors and the image-filter stop.
#include <algorithm>

#include "filters/filters.h"

namespace pdf {

// Matching is exact and case-sensitive. A name not in the table comes back unchanged, so full
// names pass through and unknown ones reach the chain's own warning.
std::string canonicalFilterName(const std::string& name) {
    static const std::pair<const char*, const char*> kAbbrev[] = {
        {"Fl", "FlateDecode"},   {"LZW", "LZWDecode"}, {"AHx", "ASCIIHexDecode"}, {"A85", "ASCII85Decode"},
        {"RL", "RunLengthDecode"}, {"DCT", "DCTDecode"}, {"CCF", "CCITTFaxDecode"},
    };
    for (const auto& a : kAbbrev)
        if (name == a.first) return a.second;
    return name;
}

namespace {
// Tests full names only, so callers must expand abbreviations first: "DCT" itself would not match.
bool isImageFilter(const std::string& n) {
    return n == "DCTDecode" || n == "JPXDecode" || n == "JBIG2Decode";
}
}  // namespace

// Each stage takes ownership of the source built so far, so the last filter ends up outermost and
// reading it pulls through all the others. Steps A85 then Fl give a Flate stage reading from an
// ASCII85 stage reading from `raw`; with no steps, `raw` itself is returned.
std::unique_ptr<ByteSource> openFilterChain(std::unique_ptr<ByteSource> raw, const std::vector<FilterStep>& steps,
                                            bool* complete, const FilterWarnFn& warn) {
    if (complete) *complete = true;
    std::unique_ptr<ByteSource> cur = std::move(raw);
    for (const FilterStep& step : steps) {
        const std::string name = canonicalFilterName(step.name);
        if (isImageFilter(name)) {
            if (complete) *complete = false;
            break;
        }
        if (name == "Crypt") continue;  // decryption is done by the caller before the chain
        if (name == "FlateDecode") {
            cur = flateDecoder(std::move(cur), warn);
        } else if (name == "LZWDecode") {
            // A missing or non-numeric EarlyChange counts as 1; a numeric one becomes 0 or 1, so 5
            // also gives 1.
            const Object& ec = step.parms.get("EarlyChange");
            cur = lzwDecoder(std::move(cur), ec.isNumber() ? (ec.integer() != 0 ? 1 : 0) : 1, warn);
        } else if (name == "ASCIIHexDecode") {
            cur = asciiHexDecoder(std::move(cur), warn);
        } else if (name == "ASCII85Decode") {
            cur = ascii85Decoder(std::move(cur), warn);
        } else if (name == "RunLengthDecode") {
            cur = runLengthDecoder(std::move(cur), warn);
        } else if (name == "CCITTFaxDecode") {
            cur = ccittDecoder(std::move(cur), step.parms, warn);
        } else {
            if (warn) warn("unknown filter /" + step.name + ", stream left undecoded");
            if (complete) *complete = false;
            break;
        }
        // The predictor was applied before compression, so its stage wraps the decompressor and
        // sees decompressed bytes. For other filters, predictor entries are not looked at here.
        if (name == "FlateDecode" || name == "LZWDecode") {
            if (hasPredictor(step.parms)) cur = predictorDecoder(std::move(cur), step.parms, warn);
        }
    }
    return cur;
}

std::string decodeFilterChain(std::string_view raw, const std::vector<FilterStep>& steps, std::size_t limit,
                              bool* complete, const std::function<void(const std::string&)>& warn) {
    auto chain = openFilterChain(std::make_unique<MemorySource>(raw), steps, complete, warn);
    std::string out;
    // Hitting the limit clears *complete even if the chain ran every filter. With no steps the cut
    // is not warned of.
    if (readAll(*chain, limit, out)) {
        if (complete) *complete = false;
        if (warn && !steps.empty()) warn("decoded stream reached the size limit, truncated");
    }
    return out;
}

// On truncation the limit message takes the place of any damage warning the stage holds.
FilterStatus decodeWhole(Decoder& stage, const char* name, std::size_t limit, std::string& out, std::string& warning) {
    if (readAll(stage, limit, out)) {
        warning = std::string(name) + ": output limit reached, stream truncated";
        return FilterStatus::Truncated;
    }
    warning = stage.warning();
    return stage.status();
}

}  // namespace pdf
