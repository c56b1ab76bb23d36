#include "text/bidi.h"

#include <algorithm>

#include "text/script.h"
#include "text/words.h"

namespace pdf::text {
namespace {

using T = BidiType;

// An item's type: its first strong character decides; a glyph without one is a number when it
// holds a digit, else the type of its single character.
T typeOf(int32_t item, const std::vector<Glyph>& glyphs) {
    if (item == kSpaceItem) return T::WS;
    const std::u32string& text = glyphs[item].text;
    T number = T::ON;
    for (char32_t c : text) {
        T t = bidiType(c);
        if (t == T::L || t == T::R) return t;
        if ((t == T::EN || t == T::AN) && number == T::ON) number = t;
    }
    if (number != T::ON) return number;
    return text.size() == 1 ? bidiType(text[0]) : T::ON;
}

// Strong direction for the neutral rules: numbers count as right to left.
bool isStrong(T t) { return t == T::L || t == T::R || t == T::EN || t == T::AN; }
T strongDir(T t) { return t == T::L ? T::L : T::R; }

char32_t bracketOf(int32_t item, const std::vector<Glyph>& glyphs) {
    if (item == kSpaceItem || glyphs[item].text.size() != 1) return 0;
    return glyphs[item].text[0];
}

// Line direction from the visual ends: a right-to-left line starts (logically) at its right end,
// a left-to-right one at its left end. When the ends disagree with both readings, the majority
// of strong letters decides.
bool rightToLeftLine(const std::vector<T>& t) {
    T left = T::ON, right = T::ON;
    size_t rtl = 0, ltr = 0;
    for (T x : t) {
        if (x != T::L && x != T::R) continue;
        if (left == T::ON) left = x;
        right = x;
        rtl += x == T::R;
        ltr += x == T::L;
    }
    if (right == T::R && left == T::R) return true;
    if (left == T::L && right == T::L) return false;
    return rtl >= ltr;
}

// Number rules on the visual sequence: a separator between two numbers of one kind and
// terminators next to a European number join it; other separators are neutral. A European
// number after (to the left of) a left-to-right letter reads with it.
void resolveWeak(std::vector<T>& t, bool rtlLine) {
    const size_t n = t.size();
    for (size_t i = 1; i + 1 < n; ++i) {
        if (t[i] != T::ES && t[i] != T::CS) continue;
        if (t[i - 1] == T::EN && t[i + 1] == T::EN) t[i] = T::EN;
        else if (t[i] == T::CS && t[i - 1] == T::AN && t[i + 1] == T::AN) t[i] = T::AN;
    }
    for (size_t i = 0; i < n;) {
        if (t[i] != T::ET) {
            ++i;
            continue;
        }
        size_t e = i;
        while (e < n && t[e] == T::ET) ++e;
        if ((i > 0 && t[i - 1] == T::EN) || (e < n && t[e] == T::EN)) std::fill(t.begin() + i, t.begin() + e, T::EN);
        i = e;
    }
    for (T& x : t)
        if (x == T::ES || x == T::CS || x == T::ET) x = T::ON;
    T last = rtlLine ? T::R : T::L;
    for (T& x : t) {
        if (x == T::L || x == T::R) last = x;
        else if (x == T::EN && last == T::L) x = T::L;
    }
}

// Bracket pairs (visual order, innermost first) take the direction of the strong text inside
// when it matches the line; text of the other direction inside wins when it also stands next to
// the pair. Neutrals between two strong items of one direction take it, others the line's.
void resolveNeutrals(std::vector<T>& t, const std::vector<int32_t>& items, const std::vector<Glyph>& glyphs,
                     bool rtlLine) {
    const size_t n = t.size();
    const T line = rtlLine ? T::R : T::L;
    std::vector<size_t> open;
    for (size_t i = 0; i < n; ++i) {
        if (t[i] != T::ON) continue;
        char32_t c = bracketOf(items[i], glyphs);
        if (isOpeningBracket(c)) {
            if (open.size() < 64) open.push_back(i);
            continue;
        }
        if (c == 0 || open.empty() || mirrored(bracketOf(items[open.back()], glyphs)) != c) continue;
        size_t a = open.back();
        open.pop_back();
        bool same = false, other = false;
        for (size_t k = a + 1; k < i; ++k) {
            if (!isStrong(t[k])) continue;
            same = same || strongDir(t[k]) == line;
            other = other || strongDir(t[k]) != line;
        }
        if (!same && !other) continue;
        T dir = line;
        if (!same) {
            T before = line, after = line;
            for (size_t k = a; k-- > 0;)
                if (isStrong(t[k])) {
                    before = strongDir(t[k]);
                    break;
                }
            for (size_t k = i + 1; k < n; ++k)
                if (isStrong(t[k])) {
                    after = strongDir(t[k]);
                    break;
                }
            if (before != line || after != line) dir = strongDir(before != line ? before : after);
        }
        t[a] = t[i] = dir;
    }
    for (size_t i = 0; i < n;) {
        if (isStrong(t[i])) {
            ++i;
            continue;
        }
        size_t e = i;
        while (e < n && !isStrong(t[e])) ++e;
        T before = i > 0 ? strongDir(t[i - 1]) : line;
        T after = e < n ? strongDir(t[e]) : line;
        std::fill(t.begin() + i, t.begin() + e, before == after ? before : line);
        i = e;
    }
}

// A glyph of combining marks only: drawn over the letter before it on the page.
bool isMarkItem(int32_t item, const std::vector<Glyph>& glyphs) {
    if (item == kSpaceItem || glyphs[item].text.empty()) return false;
    for (char32_t c : glyphs[item].text)
        if (!isCombiningMark(c)) return false;
    return true;
}

}  // namespace

void visualToLogical(std::vector<int32_t>& items, std::vector<Glyph>& glyphs) {
    const size_t n = items.size();
    std::vector<T> t(n);
    bool anyRtl = false;
    for (size_t i = 0; i < n; ++i) {
        t[i] = typeOf(items[i], glyphs);
        anyRtl = anyRtl || t[i] == T::R || t[i] == T::AN;
    }
    if (!anyRtl) return;

    const bool rtlLine = rightToLeftLine(t);
    resolveWeak(t, rtlLine);
    resolveNeutrals(t, items, glyphs, rtlLine);

    // Embedding levels: the line is 0 or 1, right-to-left text odd, numbers and left-to-right
    // text inside a right-to-left line 2.
    std::vector<uint8_t> level(n);
    uint8_t top = 0;
    for (size_t i = 0; i < n; ++i) {
        if (t[i] == T::EN || t[i] == T::AN) level[i] = 2;
        else if (t[i] == T::R) level[i] = 1;
        else level[i] = rtlLine ? 2 : 0;
        top = std::max(top, level[i]);
    }
    for (size_t i = 0; i < n; ++i)
        if ((level[i] & 1) && items[i] != kSpaceItem)
            for (char32_t& c : glyphs[items[i]].text) c = mirrored(c);

    // Units that move as one: a glyph with the marks drawn after it (they lie over it on the
    // page and follow it in the text whichever way the line reads).
    struct Unit {
        size_t begin, end;
        uint8_t level;
    };
    std::vector<Unit> units;
    units.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        if (!units.empty() && isMarkItem(items[i], glyphs) && items[i - 1] != kSpaceItem)
            units.back().end = i + 1;
        else
            units.push_back({i, i + 1, level[i]});
    }

    // Display order reverses every run at or above each level, highest level first; undoing it
    // reverses the same runs lowest level first.
    const size_t m = units.size();
    for (uint8_t k = 1; k <= top; ++k) {
        for (size_t i = 0; i < m;) {
            if (units[i].level < k) {
                ++i;
                continue;
            }
            size_t e = i;
            while (e < m && units[e].level >= k) ++e;
            std::reverse(units.begin() + i, units.begin() + e);
            i = e;
        }
    }
    std::vector<int32_t> out;
    out.reserve(n);
    for (const Unit& u : units) out.insert(out.end(), items.begin() + u.begin, items.begin() + u.end);
    items.swap(out);
}

}  // namespace pdf::text
