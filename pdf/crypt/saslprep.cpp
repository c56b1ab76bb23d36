/*
 * Turns a password's code points into one prepared form, so that different ways of typing the same
 * text end as the same characters. saslprep maps single characters, hands the result to
 * normalizeKc and checks what comes back. normalizeKc decomposes the whole text, sorts its marks
 * and recomposes it in one pass. The table lookups are binary searches, so the tables have to stay
 * sorted by the fields compared.
 */
#include "crypt/saslprep.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace pdf {
namespace {

struct Range {
    char32_t lo, hi;
};
struct Decomposition {
    char32_t from;
    uint16_t at;     // into kDecompositionChars
    uint8_t length;
};
struct CombiningRun {
    char32_t lo, hi;
    uint8_t cls;
};
struct Composition {
    char32_t first, second, composite;
};

#include "crypt/saslprep_tables.inc"

// Hangul syllables are composed and decomposed arithmetically rather than by table.
constexpr char32_t kSBase = 0xAC00, kLBase = 0x1100, kVBase = 0x1161, kTBase = 0x11A7;
constexpr char32_t kLCount = 19, kVCount = 21, kTCount = 28, kNCount = kVCount * kTCount, kSCount = kLCount * kNCount;

template <std::size_t N>
bool inRanges(const Range (&table)[N], char32_t c) {
    // upper_bound finds the first range starting past c, so the one before it is the only
    // candidate. This needs sorted ranges that do not overlap; hi is inclusive.
    auto it = std::upper_bound(std::begin(table), std::end(table), c,
                               [](char32_t v, const Range& r) { return v < r.lo; });
    return it != std::begin(table) && c <= std::prev(it)->hi;
}

uint8_t combiningClass(char32_t c) {
    auto it = std::upper_bound(std::begin(kCombining), std::end(kCombining), c,
                               [](char32_t v, const CombiningRun& r) { return v < r.lo; });
    // A character in no run has class 0, which normalizeKc treats as a starter.
    if (it == std::begin(kCombining) || c > std::prev(it)->hi) return 0;
    return std::prev(it)->cls;
}

void decompose(char32_t c, SecretText32& out) {
    if (c >= kSBase && c < kSBase + kSCount) {
        // U+AC01 gives s = 1: U+1100, U+1161 and, as 1 % 28 is not 0, U+11A8.
        const char32_t s = c - kSBase;
        out.push_back(kLBase + s / kNCount);
        out.push_back(kVBase + (s % kNCount) / kTCount);
        if (s % kTCount != 0) out.push_back(kTBase + s % kTCount);
        return;
    }
    // The expansion is copied without being decomposed again, so a table entry has to hold the
    // full one.
    auto it = std::lower_bound(std::begin(kDecompositions), std::end(kDecompositions), c,
                               [](const Decomposition& d, char32_t v) { return d.from < v; });
    if (it != std::end(kDecompositions) && it->from == c)
        out.insert(out.end(), kDecompositionChars + it->at, kDecompositionChars + it->at + it->length);
    else out.push_back(c);
}

// The primary composite of a pair, or 0.
char32_t compose(char32_t a, char32_t b) {
    if (a >= kLBase && a < kLBase + kLCount && b >= kVBase && b < kVBase + kVCount)
        return kSBase + ((a - kLBase) * kVCount + (b - kVBase)) * kTCount;
    // Only a syllable without a trailing consonant can take one. kTBase itself stands for none,
    // hence the strict comparison: U+AC00 with U+11A8 gives U+AC01.
    if (a >= kSBase && a < kSBase + kSCount && (a - kSBase) % kTCount == 0 && b > kTBase && b < kTBase + kTCount)
        return a + (b - kTBase);
    auto it = std::lower_bound(std::begin(kCompositions), std::end(kCompositions), std::make_pair(a, b),
                               [](const Composition& e, const std::pair<char32_t, char32_t>& v) {
                                   return e.first != v.first ? e.first < v.first : e.second < v.second;
                               });
    return it != std::end(kCompositions) && it->first == a && it->second == b ? it->composite : 0;
}

}  // namespace

SecretText32 normalizeKc(std::u32string_view text) {
    SecretText32 d;
    d.reserve(text.size());
    for (char32_t c : text) decompose(c, d);
    // Canonical order: each run of combining marks sorted by class, stably.
    for (std::size_t i = 0; i < d.size();) {
        if (combiningClass(d[i]) == 0) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < d.size() && combiningClass(d[j]) != 0) ++j;
        // Marks of equal class must keep their order, which is significant. U+0301 (class 230)
        // followed by U+0323 (class 220) is swapped.
        std::stable_sort(d.begin() + static_cast<std::ptrdiff_t>(i), d.begin() + static_cast<std::ptrdiff_t>(j),
                         [](char32_t a, char32_t b) { return combiningClass(a) < combiningClass(b); });
        i = j;
    }
    // Canonical composition: a mark joins the last starter unless a mark of the same or a
    // higher class stands between them (it is blocked).
    SecretText32 out;
    if (d.empty()) return out;
    out.reserve(d.size());
    out.push_back(d[0]);
    std::size_t starter = 0;
    int lastClass = combiningClass(d[0]) == 0 ? 0 : 256;  // 256: no starter to compose with yet
    for (std::size_t i = 1; i < d.size(); ++i) {
        const char32_t c = d[i];
        const int cls = combiningClass(c);
        // lastClass 0 means nothing was kept since the starter, so even another starter may join
        // it, as Hangul vowels do. A mark that is absorbed leaves lastClass alone: e, U+0323,
        // U+0302 becomes U+1EB9, then U+1EC7.
        if (lastClass < cls || lastClass == 0) {
            if (char32_t composite = compose(out[starter], c)) {
                out[starter] = composite;
                continue;
            }
        }
        if (cls == 0) starter = out.size();
        lastClass = cls;
        out.push_back(c);
    }
    return out;
}

std::optional<SecretText32> saslprep(std::u32string_view password) {
    SecretText32 mapped;
    mapped.reserve(password.size());
    for (char32_t c : password) {
        if (inRanges(kMappedToNothing, c)) continue;
        mapped.push_back(inRanges(kNonAsciiSpace, c) ? U' ' : c);
    }
    // The checks below run on the normalised text, since decomposition can bring in characters the
    // input did not have.
    SecretText32 prepared = normalizeKc(std::u32string_view(mapped.data(), mapped.size()));
    bool rightToLeft = false, leftToRight = false;
    for (char32_t c : prepared) {
        if (inRanges(kProhibited, c)) return std::nullopt;
        // Only a character of prepared can set rightToLeft, so front() and back() below are not
        // reached for an empty result.
        rightToLeft = rightToLeft || inRanges(kRandAL, c);
        leftToRight = leftToRight || inRanges(kLeftToRight, c);
    }
    // Right-to-left text must be wholly so, and begin and end with a right-to-left character.
    if (rightToLeft && (leftToRight || !inRanges(kRandAL, prepared.front()) || !inRanges(kRandAL, prepared.back())))
        return std::nullopt;
    return prepared;
}

}  // namespace pdf
