/*
 * Recovers a Type 1 program's built-in encoding by splitting the clear text after /Encoding into
 * tokens. It either reports the standard encoding or fills names from the dup ... put entries;
 * false means neither was found, and loadSimpleFont then picks a default.
 */
#include "font/type1.h"

#include <cctype>
#include <cstdlib>

namespace pdf {

namespace {

// The clear-text part is a few kilobytes; the encoding sits within it, before eexec.
constexpr std::size_t kMaxClearText = 1u << 20;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0'; }
bool isDelim(char c) { return isSpace(c) || c == '/' || c == '[' || c == ']' || c == '{' || c == '}' || c == '(' || c == ')' || c == '<' || c == '>' || c == '%'; }

}  // namespace

bool parseType1Encoding(const std::string& program, std::vector<std::string>& names, bool& standard) {
    names.assign(256, std::string());
    standard = false;
    std::size_t start = 0;
    if (program.size() >= 6 && static_cast<unsigned char>(program[0]) == 0x80 && program[1] == 1) start = 6;  // PFB segment header
    std::size_t limit = std::min(program.size(), start + kMaxClearText);
    std::size_t eexec = program.find("eexec", start);
    // What follows eexec is encrypted, so a match there would be meaningless.
    if (eexec != std::string::npos && eexec < limit) limit = eexec;
    std::size_t enc = program.find("/Encoding", start);
    if (enc == std::string::npos || enc >= limit) return false;
    std::size_t i = enc + 9;
    // Tokens after /Encoding: "StandardEncoding def", or "256 array ... dup N /name put ... def".
    std::vector<std::string> toks;
    bool any = false;
    while (i < limit) {
        while (i < limit && isSpace(program[i])) ++i;
        if (i >= limit) break;
        if (program[i] == '%') { while (i < limit && program[i] != '\n' && program[i] != '\r') ++i; continue; }
        std::size_t s = i;
        if (program[i] == '/') ++i;
        while (i < limit && !isDelim(program[i])) ++i;
        // A lone delimiter yields no token and must be stepped over, or the loop would never
        // advance.
        if (i == s) { ++i; continue; }
        std::string t = program.substr(s, i - s);
        if (t == "StandardEncoding" && toks.empty()) { standard = true; return true; }
        if (t == "def" || t == "readonly") { if (any || t == "def") break; continue; }
        // The usual loop that presets the array to /.notdef also ends in put, but its third token
        // back is index, not dup, so it stores nothing.
        if (t == "put" && toks.size() >= 3 && toks[toks.size() - 3] == "dup") {
            const std::string& code = toks[toks.size() - 2];
            const std::string& name = toks.back();
            char* end = nullptr;
            long c = std::strtol(code.c_str(), &end, 10);
            // "dup 65 /A put" stores "A" at 65, without the slash.
            if (end && *end == '\0' && c >= 0 && c < 256 && name.size() > 1 && name[0] == '/') {
                names[static_cast<std::size_t>(c)] = name.substr(1);
                any = true;
            }
            toks.clear();
            continue;
        }
        toks.push_back(std::move(t));
        // An entry needs only the last three tokens, so older ones can go.
        if (toks.size() > 8) toks.erase(toks.begin());
    }
    return any;
}

}  // namespace pdf
