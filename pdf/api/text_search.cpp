#include "api/text_search.h"

#include <algorithm>
#include <functional>

namespace pdf {
namespace {

// Letters whose capitals and small letters alternate, capital first (even code point): most of
// Latin Extended-A and Additional and the later Cyrillic blocks.
char32_t foldEvenCapital(char32_t c) { return (c & 1) ? c : c + 1; }
// The same with the capital on the odd code point.
char32_t foldOddCapital(char32_t c) { return (c & 1) ? c + 1 : c; }

char32_t foldLatinExtendedA(char32_t c) {
    switch (c) {
    case 0x130:  // capital I with dot: its fold is two characters, none simple
    case 0x131:  // dotless i
    case 0x138:  // kra
    case 0x149:  // n preceded by apostrophe
        return c;
    case 0x178: return 0xFF;  // Y with diaeresis: its small letter is in Latin-1
    case 0x17F: return U's';  // long s
    default: break;
    }
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return foldOddCapital(c);
    return foldEvenCapital(c);
}

char32_t foldGreek(char32_t c) {
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;  // Alpha..Upsilon with dialytika
    switch (c) {
    case 0x386: return 0x3AC;                            // Alpha with tonos
    case 0x388: case 0x389: case 0x38A: return c + 0x25;  // Epsilon, Eta, Iota with tonos
    case 0x38C: return 0x3CC;                            // Omicron with tonos
    case 0x38E: case 0x38F: return c + 0x3F;             // Upsilon, Omega with tonos
    case 0x3C2: return 0x3C3;                            // final sigma is sigma
    default: return c;
    }
}

char32_t foldCyrillic(char32_t c) {
    if (c < 0x410) return c + 0x50;  // Ie with grave .. Dzhe
    if (c < 0x430) return c + 0x20;  // A .. Ya
    if (c < 0x460) return c;         // small letters
    if (c <= 0x481 || (c >= 0x48A && c <= 0x4BF) || c >= 0x4D0) return foldEvenCapital(c);
    if (c == 0x4C0) return 0x4CF;    // palochka
    if (c >= 0x4C1 && c <= 0x4CE) return foldOddCapital(c);
    return c;                        // signs and combining marks
}

}  // namespace

char32_t foldCase(char32_t c) {
    if (c < 0x80) return c >= U'A' && c <= U'Z' ? c + 0x20 : c;
    if (c < 0x100) {
        if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;  // not the multiplication sign
        return c == 0xB5 ? char32_t(0x3BC) : c;                   // micro sign is mu
    }
    if (c < 0x180) return foldLatinExtendedA(c);
    if (c >= 0x370 && c < 0x400) return foldGreek(c);
    if (c >= 0x400 && c < 0x530) return foldCyrillic(c);
    if (c >= 0x531 && c <= 0x556) return c + 0x30;  // Armenian
    if (c >= 0x1E00 && c <= 0x1E95) return foldEvenCapital(c);
    if (c == 0x1E9E) return 0xDF;                    // capital sharp s
    if (c >= 0x1EA0 && c <= 0x1EFF) return foldEvenCapital(c);
    if (c >= 0xFF21 && c <= 0xFF3A) return c + 0x20;  // fullwidth Latin
    return c;
}

bool isSearchBlank(char32_t c) {
    return c == U' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

namespace {

// Text as a search compares it: folded unless the case must match, each blank run as one blank.
// starts[i] is where character i of the result begins in the original; starts.back() its length.
struct Normalised {
    std::u32string text;
    std::vector<std::size_t> starts;
};

Normalised normalise(std::u32string_view in, bool matchCase) {
    Normalised out;
    out.text.reserve(in.size());
    out.starts.reserve(in.size() + 1);
    bool inRun = false;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const bool blank = isSearchBlank(in[i]);
        if (blank && inRun) continue;  // the run is one blank already
        inRun = blank;
        out.text.push_back(blank ? U' ' : matchCase ? in[i] : foldCase(in[i]));
        out.starts.push_back(i);
    }
    out.starts.push_back(in.size());
    return out;
}

}  // namespace

TextSearch::TextSearch(std::u32string_view needle, bool matchCase) : matchCase_(matchCase) {
    needle_ = normalise(needle, matchCase).text;
    if (std::all_of(needle_.begin(), needle_.end(), [](char32_t c) { return c == U' '; })) needle_.clear();
}

std::vector<TextRange> TextSearch::findAll(std::u32string_view text) const {
    std::vector<TextRange> found;
    if (needle_.empty() || text.size() < needle_.size()) return found;
    const Normalised hay = normalise(text, matchCase_);
    // Linear on real text whatever the needle, so a long page with a long needle stays quick.
    const std::boyer_moore_horspool_searcher searcher(needle_.begin(), needle_.end());
    auto from = hay.text.begin();
    for (;;) {
        const auto [first, last] = searcher(from, hay.text.end());
        if (first == hay.text.end()) break;
        const std::size_t b = std::size_t(first - hay.text.begin()), e = std::size_t(last - hay.text.begin());
        found.push_back(TextRange{hay.starts[b], hay.starts[e]});
        from = last;
    }
    return found;
}

std::optional<PageMatch> findInPages(int pageCount, int startPage, const std::optional<PageMatch>& current,
                                     bool forward,
                                     const std::function<std::vector<TextRange>(int page)>& matchesOn) {
    if (pageCount <= 0) return std::nullopt;
    const auto pageAfter = [&](int from, int steps) {
        const int d = (forward ? steps : -steps) % pageCount;
        return ((from + d) % pageCount + pageCount) % pageCount;
    };
    const auto firstIn = [&](int page, const std::vector<TextRange>& m) -> std::optional<PageMatch> {
        if (m.empty()) return std::nullopt;
        return PageMatch{page, forward ? m.front() : m.back()};
    };
    if (current && current->page >= 0 && current->page < pageCount) {
        const int page = current->page;
        const std::vector<TextRange> here = matchesOn(page);
        const std::size_t at = current->range.begin;
        if (forward) {
            const auto it = std::find_if(here.begin(), here.end(), [&](const TextRange& r) { return r.begin > at; });
            if (it != here.end()) return PageMatch{page, *it};
        } else {
            const auto it = std::find_if(here.rbegin(), here.rend(), [&](const TextRange& r) { return r.begin < at; });
            if (it != here.rend()) return PageMatch{page, *it};
        }
        for (int step = 1; step < pageCount; ++step) {
            const int p = pageAfter(page, step);
            if (auto m = firstIn(p, matchesOn(p))) return m;
        }
        return firstIn(page, here);  // round the document back to where the search began
    }
    const int start = std::clamp(startPage, 0, pageCount - 1);
    for (int step = 0; step < pageCount; ++step) {
        const int p = pageAfter(start, step);
        if (auto m = firstIn(p, matchesOn(p))) return m;
    }
    return std::nullopt;
}

}  // namespace pdf
