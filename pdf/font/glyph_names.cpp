/*
 * Maps glyph names to text through sorted name tables and spelled-out code points, and reads bare
 * numbers out of producer-style names. glyphNameToUnicode cuts the suffix, tries the rest as a
 * whole, then splits it at underscores and sends each part through component, which appends to the
 * shared output. The two functions that yield text clear their output first and leave it empty on
 * failure, while glyphNameToId leaves its output untouched.
 */
#include "font/glyph_names.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "font/glyph_data.h"

namespace pdf {

namespace {

// Ligature names join a few components; more is not a glyph name but noise.
constexpr int kMaxLigatureParts = 8;
// Code points below this from a heuristic are control characters, never the intended text.
constexpr uint32_t kFirstPrintable = 0x20;

// The table must be sorted in strcmp order, because this is a binary search. It lands on the first
// entry not less than the name, hence the equality test afterwards.
const glyphdata::GlyphEntry* findIn(const glyphdata::GlyphEntry* table, std::size_t count, const char* name) {
    const auto* end = table + count;
    const auto* it = std::lower_bound(table, end, name, [](const glyphdata::GlyphEntry& e, const char* n) {
        return std::strcmp(e.name, n) < 0;
    });
    if (it != end && std::strcmp(it->name, name) == 0) return it;
    return nullptr;
}

// Appends without clearing, so the parts of a ligature add up. A zero ends an entry's characters
// early.
bool append(const glyphdata::GlyphEntry* e, std::u32string& out) {
    for (char32_t c : e->cps) {
        if (!c) break;
        out.push_back(c);
    }
    return true;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// On failure v may hold a partial value, so callers must test the result first. They pass at most
// six digits, which cannot overflow 32 bits.
bool parseHex(const char* p, std::size_t n, uint32_t& v) {
    v = 0;
    if (n == 0) return false;
    for (std::size_t i = 0; i < n; ++i) {
        int d = hexValue(p[i]);
        if (d < 0) return false;
        v = v * 16 + static_cast<uint32_t>(d);
    }
    return true;
}

// Surrogates are refused because each four-digit group stands alone: uniD83DDE00 fails at D83D and
// is not joined into a pair.
bool validScalar(uint32_t v) { return v <= 0x10FFFF && (v < 0xD800 || v > 0xDFFF); }

// The glyph list gives "Omega" as OHM SIGN, a symbol whose canonical equivalent is the letter:
// fonts draw the Greek letter under that name, and code page 950 has only the letter.
constexpr char kOmega[] = "Omega";
constexpr char32_t kGreekCapitalOmega = 0x03A9;

// One component: a glyph-list name, "uniXXXX..." or "uXXXX[XX]".
bool component(const std::string& s, std::u32string& out, bool dingbats) {
    if (s.empty()) return false;
    if (dingbats) {
        if (const auto* e = findIn(glyphdata::kDingbatsList, glyphdata::kDingbatsListCount, s.c_str())) return append(e, out);
    }
    // This has to come before the glyph list lookup, which would otherwise answer first.
    if (s == kOmega) {
        out.push_back(kGreekCapitalOmega);
        return true;
    }
    if (const auto* e = findIn(glyphdata::kGlyphList, glyphdata::kGlyphListCount, s.c_str())) return append(e, out);
    if (s.size() >= 7 && s.compare(0, 3, "uni") == 0 && (s.size() - 3) % 4 == 0) {
        // Collected aside so that a bad later group leaves out unchanged. For example, uni00410042
        // yields "AB".
        std::u32string tmp;
        for (std::size_t i = 3; i < s.size(); i += 4) {
            uint32_t v;
            if (!parseHex(s.data() + i, 4, v) || !validScalar(v)) return false;
            tmp.push_back(static_cast<char32_t>(v));
        }
        out += tmp;
        return true;
    }
    // Four to six digits make one code point, so u1F600 is a single character. A word such as
    // "union" fails at its first non-hex letter.
    if (s.size() >= 5 && s.size() <= 7 && s[0] == 'u') {
        uint32_t v;
        if (parseHex(s.data() + 1, s.size() - 1, v) && validScalar(v)) {
            out.push_back(static_cast<char32_t>(v));
            return true;
        }
    }
    return false;
}

bool allDigits(const char* p, std::size_t n, bool hex) {
    if (n == 0) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (hex ? hexValue(p[i]) < 0 : (p[i] < '0' || p[i] > '9')) return false;
    return true;
}

}  // namespace

bool glyphNameToUnicode(const std::string& name, std::u32string& out, bool dingbats) {
    out.clear();
    if (name.empty() || name == ".notdef") return false;
    // For "f_i.alt" the base is "f_i"; if that is not known as a whole, the parts "f" and "i" give
    // "fi". A name starting with a dot leaves an empty base and fails.
    std::string base = name.substr(0, name.find('.'));
    if (base.empty()) return false;
    if (component(base, out, dingbats)) return true;
    if (base.find('_') == std::string::npos) return false;
    int parts = 0;
    std::size_t start = 0;
    // The bound includes base.size() so that a trailing underscore produces an empty last part,
    // which component rejects: "f_" fails as a whole.
    while (start <= base.size()) {
        std::size_t end = base.find('_', start);
        if (end == std::string::npos) end = base.size();
        if (++parts > kMaxLigatureParts || !component(base.substr(start, end - start), out, dingbats)) {
            out.clear();
            return false;
        }
        start = end + 1;
    }
    return !out.empty();
}

// Both "G41" and "c65" give "A", the first read as hexadecimal and the second as decimal. "C10"
// matches the pattern but is refused as a control character.
bool glyphNameHeuristic(const std::string& name, std::u32string& out) {
    out.clear();
    uint32_t v = 0;
    const char* p = name.c_str();
    std::size_t n = name.size();
    if (n == 3 && p[0] == 'G' && allDigits(p + 1, 2, true)) parseHex(p + 1, 2, v);
    else if (n == 5 && p[0] == 'g' && p[1] == '0' && p[2] == '0' && allDigits(p + 3, 2, true)) parseHex(p + 3, 2, v);
    else if ((n == 3 || n == 4) && (p[0] == 'c' || p[0] == 'C') && allDigits(p + 1, n - 1, false)) v = static_cast<uint32_t>(std::atoi(p + 1));
    else return false;
    if (v < kFirstPrintable || !validScalar(v)) return false;
    out.push_back(static_cast<char32_t>(v));
    return true;
}

bool glyphNameToId(const std::string& name, uint32_t& id) {
    static const char* const kPrefixes[] = {"glyph", "index", "cid", "g"};
    for (const char* pre : kPrefixes) {
        std::size_t len = std::strlen(pre);
        // At most six digits may follow the prefix, so the number always fits. The whole remainder
        // must be digits, which keeps "glyph12" from matching the bare "g".
        if (name.size() > len && name.size() <= len + 6 && name.compare(0, len, pre) == 0 &&
            allDigits(name.c_str() + len, name.size() - len, false)) {
            id = static_cast<uint32_t>(std::atol(name.c_str() + len));
            return true;
        }
    }
    return false;
}

}  // namespace pdf
