/*
 * Reads the arguments in one pass, left to right, into an Options, collecting everything that is
 * not an option as positional. The first error ends parsing with no result. What the positionals
 * mean is settled only after the loop, because -o may come after the file names: with it they are
 * all inputs, without it they are one input and an optional output.
 */
#include "options.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace cli {

namespace {

// Parses a positive number; rejects signs, junk and overflow.
bool parsePositive(const std::string& s, int& out) {
    // strtol would skip leading blanks and accept a sign, so the first character must already be a
    // digit.
    if (s.empty() || s[0] < '0' || s[0] > '9') return false;
    // strtol sets errno on overflow but never clears it, so an old error would otherwise reject a
    // good number.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // Zero is refused too, which leaves 0 free to mean "not given" in Options.
    if (errno != 0 || *end != '\0' || v < 1 || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

// "N" or "A-B"; either side of the dash may be left out ("5-" or "-7").
bool parseRange(const std::string& s, Options& o) {
    auto dash = s.find('-');
    if (dash == std::string::npos) {
        if (!parsePositive(s, o.firstPage)) return false;
        // A single page is a range of one: "3" gives 3 to 3.
        o.lastPage = o.firstPage;
        return true;
    }
    std::string a = s.substr(0, dash), b = s.substr(dash + 1);
    if (a.empty() && b.empty()) return false;
    if (!a.empty() && !parsePositive(a, o.firstPage)) return false;
    if (!b.empty() && !parsePositive(b, o.lastPage)) return false;
    // "5-" leaves lastPage at 0 and passes as open-ended; "-7" passes as 0 <= 7; "9-3" fails.
    return o.lastPage == 0 || o.firstPage <= o.lastPage;
}

// An option that takes a value, as "--name VALUE" or "--name=VALUE" (short form "-x VALUE").
// Returns false when args[i] is not this option; sets error when its value is missing.
bool takeValue(const std::vector<std::string>& args, std::size_t& i, const char* name, const char* shortName,
               std::string& value, std::string& error) {
    const std::string& a = args[i];
    const std::string prefix = std::string(name) + "=";
    // Only the long name has a "=" form, so "--jobs=4" matches here while "-j4" ends up as an
    // unknown option.
    if (a.rfind(prefix, 0) == 0) {
        value = a.substr(prefix.size());
        return true;
    }
    if (a != name && (shortName == nullptr || a != shortName)) return false;
    if (i + 1 >= args.size()) {
        // Still returns true: the option was recognised, so the caller must look at error before
        // using value.
        error = std::string(name) + " needs a value";
        return true;
    }
    // Moves the caller's index onto the value, so the loop does not read it again as an argument
    // of its own.
    value = args[++i];
    return true;
}

}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    std::vector<std::string> positional;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (optionsEnded || a.size() < 2 || a[0] != '-') {  // a lone "-" is not an option
            positional.push_back(a);
            continue;
        }
        if (a == "-h" || a == "--help") {
            // Help returns at once, so later arguments go unchecked and no input file is needed.
            o.help = true;
            return o;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        if (a == "--layout") {
            o.layout = true;
            continue;
        }
        std::string value;
        // Each takeValue either claims the argument or leaves it for the next test; the final else
        // is reached only when none did.
        if (takeValue(args, i, "--pages", nullptr, value, error)) {
            if (!error.empty()) {
                error = "--pages needs a value such as 3 or 2-10";
            } else if (!parseRange(value, o)) {
                error = "bad page range '" + value + "' (use N or A-B, 1-based, A <= B)";
            }
        } else if (takeValue(args, i, "--password", nullptr, value, error)) {
            o.password = value;
        } else if (takeValue(args, i, "--output-dir", "-o", value, error)) {
            if (error.empty() && value.empty()) error = "-o needs a folder";
            o.outputDir = value;
        } else if (takeValue(args, i, "--jobs", "-j", value, error)) {
            if (error.empty() && !parsePositive(value, o.jobs)) error = "bad job count '" + value + "'";
        } else {
            error = "unknown option '" + a + "'";
        }
        // One check serves every branch above, for missing values and bad ones alike.
        if (!error.empty()) return std::nullopt;
    }
    if (positional.empty()) {
        error = "no input file";
        return std::nullopt;
    }
    if (!o.outputDir.empty()) {
        o.inputs = positional;
        return o;
    }
    if (positional.size() > 2) {
        error = "too many arguments (several inputs need -o DIR)";
        return std::nullopt;
    }
    o.inputs = {positional[0]};
    // An output of "-" leaves o.output empty, which convert takes as standard output.
    if (positional.size() == 2 && positional[1] != "-") o.output = positional[1];
    return o;
}

// main prints this to stdout for --help and to stderr after an error. The status list must stay in
// step with exit_status.h.
const char* usageText() {
    return "usage: pdftext [OPTIONS] IN.pdf [OUT.txt]\n"
           "       pdftext [OPTIONS] -o DIR IN.pdf...\n"
           "  Writes the text of IN.pdf as UTF-8 to OUT.txt, or to standard output; with -o, the\n"
           "  text of each IN.pdf to DIR/IN.txt, several files at once.\n"
           "  --pages N|A-B    only pages N, or A to B (1-based, inclusive)\n"
           "  --layout         keep the page's layout: blanks line up a table's columns in a\n"
           "                   fixed-width font (East Asian wide characters take two columns)\n"
           "  --password PW    user or owner password of an encrypted file\n"
           "  -o, --output-dir DIR  write DIR/NAME.txt for each input (DIR must exist)\n"
           "  -j, --jobs N     convert N files at once (default: one per processor)\n"
           "  Exit status: 0 done; 1 an input could not be read; 2 usage; 3 an output could not\n"
           "  be written; 4 internal error. With several inputs, the highest of their statuses.\n";
}

}  // namespace cli
