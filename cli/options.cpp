#include "options.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace cli {

namespace {

// Parses a positive page number; rejects signs, junk and overflow.
bool parsePageNumber(const std::string& s, int& out) {
    if (s.empty() || s[0] < '0' || s[0] > '9') return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < 1 || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

// "N" or "A-B"; either side of the dash may be left out ("5-" or "-7").
bool parseRange(const std::string& s, Options& o) {
    auto dash = s.find('-');
    if (dash == std::string::npos) {
        if (!parsePageNumber(s, o.firstPage)) return false;
        o.lastPage = o.firstPage;
        return true;
    }
    std::string a = s.substr(0, dash), b = s.substr(dash + 1);
    if (a.empty() && b.empty()) return false;
    if (!a.empty() && !parsePageNumber(a, o.firstPage)) return false;
    if (!b.empty() && !parsePageNumber(b, o.lastPage)) return false;
    return o.lastPage == 0 || o.firstPage <= o.lastPage;
}

}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    std::vector<std::string> positional;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!optionsEnded && (a == "-h" || a == "--help")) {
            o.help = true;
            return o;
        }
        if (!optionsEnded && a == "--") {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && (a == "--pages" || a.rfind("--pages=", 0) == 0)) {
            std::string value;
            if (a == "--pages") {
                if (i + 1 >= args.size()) {
                    error = "--pages needs a value such as 3 or 2-10";
                    return std::nullopt;
                }
                value = args[++i];
            } else {
                value = a.substr(8);
            }
            if (!parseRange(value, o)) {
                error = "bad page range '" + value + "' (use N or A-B, 1-based, A <= B)";
                return std::nullopt;
            }
            continue;
        }
        // A lone "-" is not an option; anything else starting with '-' is unknown.
        if (!optionsEnded && a.size() > 1 && a[0] == '-') {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
        positional.push_back(a);
    }
    if (positional.empty()) {
        error = "no input file";
        return std::nullopt;
    }
    if (positional.size() > 2) {
        error = "too many arguments";
        return std::nullopt;
    }
    o.input = positional[0];
    if (positional.size() == 2 && positional[1] != "-") o.output = positional[1];
    return o;
}

const char* usageText() {
    return "usage: pdftext [--pages N|A-B] IN.pdf [OUT.txt]\n"
           "  Writes the text of IN.pdf as UTF-8 to OUT.txt, or to standard output.\n"
           "  --pages   only pages N, or A to B (1-based, inclusive)\n";
}

}  // namespace cli
