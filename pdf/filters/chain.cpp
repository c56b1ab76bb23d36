// Runs a stream's filters in order, with abbreviations, predictors and the image-filter stop.
#include <algorithm>

#include "filters/filters.h"

namespace pdf {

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
bool isImageFilter(const std::string& n) {
    return n == "DCTDecode" || n == "JPXDecode" || n == "JBIG2Decode" || n == "CCITTFaxDecode";
}
}  // namespace

std::string decodeFilterChain(std::string_view raw, const std::vector<FilterStep>& steps, std::size_t limit,
                              bool* complete, const std::function<void(const std::string&)>& warn) {
    if (complete) *complete = true;
    std::string cur;
    bool first = true;
    auto input = [&]() -> std::string_view { return first ? raw : std::string_view(cur); };
    auto report = [&](const std::string& w) {
        if (warn && !w.empty()) warn(w);
    };
    for (const FilterStep& step : steps) {
        const std::string name = canonicalFilterName(step.name);
        if (isImageFilter(name)) {
            if (complete) *complete = false;
            break;
        }
        if (name == "Crypt") continue;  // decryption is done by the caller before the chain
        std::string out, warning;
        FilterStatus st;
        if (name == "FlateDecode") {
            st = flateDecode(input(), limit, out, warning);
        } else if (name == "LZWDecode") {
            const Object& ec = step.parms.get("EarlyChange");
            st = lzwDecode(input(), ec.isNumber() ? (ec.integer() != 0 ? 1 : 0) : 1, limit, out, warning);
        } else if (name == "ASCIIHexDecode") {
            st = asciiHexDecode(input(), limit, out, warning);
        } else if (name == "ASCII85Decode") {
            st = ascii85Decode(input(), limit, out, warning);
        } else if (name == "RunLengthDecode") {
            st = runLengthDecode(input(), limit, out, warning);
        } else {
            report("unknown filter /" + step.name + ", stream left undecoded");
            if (complete) *complete = false;
            break;
        }
        report(warning);
        if ((name == "FlateDecode" || name == "LZWDecode") && st != FilterStatus::Truncated) {
            std::string pw;
            if (applyPredictor(out, step.parms, pw) != FilterStatus::Ok) report(pw);
        }
        cur.swap(out);
        first = false;
        if (st == FilterStatus::Truncated) {
            if (complete) *complete = false;
            break;
        }
    }
    if (first) return std::string(raw.substr(0, std::min(raw.size(), limit)));
    return cur;
}

}  // namespace pdf
