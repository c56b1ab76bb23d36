/*
 * Rewrites text one character at a time: spaces are folded first, then unwanted characters
 * dropped, then compatibility forms replaced from a sorted table. The in-place variant scans with
 * the same helpers and builds a new string only if some character would change.
 */
#include "text/normalize.h"

#include <algorithm>
#include <iterator>

namespace pdf::text {
namespace {

struct Compat {
    char32_t from;
    const char32_t* to;
};

// Entries must ascend by `from`, because compatOf finds them by binary search.
const Compat kCompat[] = {
#include "text/compat_table.inc"
};

const char32_t* compatOf(char32_t c) {
    // An entry whose `from` lies outside these bounds would never be found.
    if (c < 0x2E80 || c > 0xFEFC) return nullptr;
    auto it = std::lower_bound(std::begin(kCompat), std::end(kCompat), c,
                               [](const Compat& e, char32_t v) { return e.from < v; });
    return (it != std::end(kCompat) && it->from == c) ? it->to : nullptr;
}

bool isFoldedSpace(char32_t c) {
    return c == 0x09 || c == 0xA0 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F;
}

bool isDropped(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) ||  // controls: a NUL truncates the clipboard text
           c == 0x200B || c == 0xFEFF ||             // zero-width space, byte order mark
           c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF);
}

}  // namespace

void normalizeInPlace(std::u32string& text) {
    // Most glyphs say one printable ASCII character, which no rule changes: no copy for them.
    const bool unchanged = std::all_of(text.begin(), text.end(), [](char32_t c) {
        return (c >= 0x20 && c < 0x7F) ||
               (c > 0x9F && !isFoldedSpace(c) && !isDropped(c) && !compatOf(c));
    });
    if (!unchanged) text = normalizeText(text);
}

std::u32string normalizeText(const std::u32string& text) {
    std::u32string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        // Must come before isDropped, which also matches tab (0x09 < 0x20): "a\tb" gives "a b",
        // not "ab".
        if (isFoldedSpace(c)) {
            out.push_back(U' ');
        } else if (isDropped(c)) {
            continue;
        } else if (const char32_t* rep = compatOf(c)) {
            // Appends up to the terminating zero; the replacement is not normalized again.
            out.append(rep);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

bool isSpaceText(const std::u32string& text) {
    // all_of is true for an empty string, hence the separate test.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char32_t c) { return c == U' '; });
}

}  // namespace pdf::text
