#include "text/bidi.h"

#include <algorithm>

#include "text/script.h"
#include "text/words.h"

namespace pdf::text {
namespace {

enum class Cls : uint8_t { Rtl, Ltr, Number, Separator, Neutral };

Cls classify(int32_t item, const std::vector<Glyph>& glyphs) {
    if (item == kSpaceItem) return Cls::Neutral;
    const std::u32string& t = glyphs[item].text;
    for (char32_t c : t) {
        if (isRtl(c)) return Cls::Rtl;
        if (isStrongLtr(c)) return Cls::Ltr;
    }
    for (char32_t c : t)
        if (isDigit(c)) return Cls::Number;
    if (t.size() == 1 && isNumberSeparator(t[0])) return Cls::Separator;
    return Cls::Neutral;
}

void mirrorGlyph(Glyph& g) {
    for (char32_t& c : g.text) c = mirrored(c);
}

}  // namespace

void visualToLogical(std::vector<int32_t>& items, std::vector<Glyph>& glyphs) {
    const size_t n = items.size();
    std::vector<Cls> cls(n);
    size_t rtl = 0, ltr = 0;
    for (size_t i = 0; i < n; ++i) {
        cls[i] = classify(items[i], glyphs);
        rtl += cls[i] == Cls::Rtl;
        ltr += cls[i] == Cls::Ltr;
    }
    if (rtl == 0) return;

    // Separators between digits belong to the number ("1,000.5").
    for (size_t i = 1; i + 1 < n; ++i)
        if (cls[i] == Cls::Separator && cls[i - 1] == Cls::Number && cls[i + 1] == Cls::Number) cls[i] = Cls::Number;

    const bool rtlLine = rtl >= ltr;
    // Left-to-right runs: letters/numbers of one direction, with the neutrals between two of them.
    // A run kept in order is [a, b); everything else is reversed as one unit when the line is RTL.
    auto keepsOrder = [&](Cls c) { return rtlLine ? (c == Cls::Ltr || c == Cls::Number) : c != Cls::Rtl; };

    if (rtlLine) {
        // Mark runs that keep their order: from a kept item to the last kept item before the next
        // RTL letter, including neutrals in between.
        std::vector<char> kept(n, 0);
        size_t i = 0;
        while (i < n) {
            if (!keepsOrder(cls[i])) {
                ++i;
                continue;
            }
            size_t last = i;
            size_t j = i + 1;
            for (; j < n && cls[j] != Cls::Rtl; ++j)
                if (keepsOrder(cls[j])) last = j;
            for (size_t k = i; k <= last; ++k) kept[k] = 1;
            i = last + 1;
        }
        std::vector<int32_t> out;
        out.reserve(n);
        size_t k = n;
        while (k > 0) {
            size_t end = k;  // [start, end)
            if (kept[end - 1]) {
                size_t start = end - 1;
                while (start > 0 && kept[start - 1]) --start;
                out.insert(out.end(), items.begin() + start, items.begin() + end);
                k = start;
            } else {
                int32_t it = items[end - 1];
                if (it != kSpaceItem) mirrorGlyph(glyphs[it]);
                out.push_back(it);
                k = end - 1;
            }
        }
        items.swap(out);
        return;
    }

    // Left-to-right line: reverse each RTL run (RTL letters and the neutrals/numbers between two
    // of them), keeping numbers inside it in order.
    size_t i = 0;
    while (i < n) {
        if (cls[i] != Cls::Rtl) {
            ++i;
            continue;
        }
        size_t last = i;
        for (size_t j = i + 1; j < n && cls[j] != Cls::Ltr; ++j)
            if (cls[j] == Cls::Rtl) last = j;
        // Reverse [i, last], then restore the order of number runs inside it.
        std::reverse(items.begin() + i, items.begin() + last + 1);
        std::reverse(cls.begin() + i, cls.begin() + last + 1);
        for (size_t k = i; k <= last; ++k)
            if (items[k] != kSpaceItem && cls[k] != Cls::Number) mirrorGlyph(glyphs[items[k]]);
        size_t k = i;
        while (k <= last) {
            if (cls[k] != Cls::Number) {
                ++k;
                continue;
            }
            size_t e = k;
            while (e + 1 <= last && cls[e + 1] == Cls::Number) ++e;
            std::reverse(items.begin() + k, items.begin() + e + 1);
            k = e + 1;
        }
        i = last + 1;
    }
}

}  // namespace pdf::text
