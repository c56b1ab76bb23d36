#include "view/selection.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace reader {
namespace {

// Up and down the page, distance counts this many times more than across it when no box holds
// the point: a point beside a line, in the margin or past its end, finds that line rather than
// the one above or below whose end happens to lie nearer.
constexpr float kVerticalWeight = 16.0f;

bool hasBox(const pdf::TextMap::Box& b) { return b.right > b.left || b.bottom > b.top; }

float centreX(const pdf::TextMap::Box& b) { return (b.left + b.right) / 2; }
float centreY(const pdf::TextMap::Box& b) { return (b.top + b.bottom) / 2; }

enum class CharClass { Blank, LineEnd, Mark, Word };

CharClass classOf(char32_t c) {
    if (c == U' ' || c == U'\t' || c == 0x3000) return CharClass::Blank;
    if (c == U'\r' || c == U'\n') return CharClass::LineEnd;
    if (c < 0x80) return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || c == U'_'
                             ? CharClass::Word
                             : CharClass::Mark;
    // Latin-1 punctuation and signs, general punctuation, CJK punctuation, fullwidth ASCII marks.
    if ((c >= 0xA0 && c <= 0xBF) || c == 0xD7 || c == 0xF7 || (c >= 0x2000 && c <= 0x206F) ||
        (c >= 0x3001 && c <= 0x303F) || (c >= 0xFF01 && c <= 0xFF0F) || (c >= 0xFF1A && c <= 0xFF20) ||
        (c >= 0xFF3B && c <= 0xFF40) || (c >= 0xFF5B && c <= 0xFF65))
        return CharClass::Mark;
    return CharClass::Word;
}

}  // namespace

TextRange rangeBetween(const TextPoint& a, const TextPoint& b) { return b < a ? TextRange{b, a} : TextRange{a, b}; }

int hitCharacter(const pdf::TextMap& map, float x, float y) {
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    const int n = int(std::min(map.boxes.size(), map.text.size()));
    for (int i = 0; i < n; ++i) {
        const pdf::TextMap::Box& b = map.boxes[i];
        if (!hasBox(b)) continue;
        const float dx = x < b.left ? b.left - x : (x > b.right ? x - b.right : 0);
        const float dy = y < b.top ? b.top - y : (y > b.bottom ? y - b.bottom : 0);
        if (dx == 0 && dy == 0) return i;
        const float d = dx * dx + kVerticalWeight * kVerticalWeight * dy * dy;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

int hitCaret(const pdf::TextMap& map, float x, float y) {
    const int i = hitCharacter(map, x, y);
    if (i < 0) return -1;
    const pdf::TextMap::Box& b = map.boxes[i];
    // The way the line reads: toward the next character's box, or away from the previous one's;
    // left to right when the character stands alone.
    float ux = 1, uy = 0;
    const int n = int(map.boxes.size());
    if (i + 1 < n && hasBox(map.boxes[i + 1])) {
        ux = centreX(map.boxes[i + 1]) - centreX(b);
        uy = centreY(map.boxes[i + 1]) - centreY(b);
    } else if (i > 0 && hasBox(map.boxes[i - 1])) {
        ux = centreX(b) - centreX(map.boxes[i - 1]);
        uy = centreY(b) - centreY(map.boxes[i - 1]);
    }
    if (ux == 0 && uy == 0) ux = 1;
    const bool past = (x - centreX(b)) * ux + (y - centreY(b)) * uy > 0;
    return past ? i + 1 : i;
}

std::pair<int, int> wordAt(const std::u32string& text, int i) {
    const int n = int(text.size());
    if (i < 0 || i >= n) return {0, 0};
    const CharClass kind = classOf(text[i]);
    if (kind == CharClass::LineEnd) return {i, i + 1};
    int first = i, last = i + 1;
    while (first > 0 && classOf(text[first - 1]) == kind) --first;
    while (last < n && classOf(text[last]) == kind) ++last;
    return {first, last};
}

std::pair<int, int> lineAt(const std::u32string& text, int i) {
    const int n = int(text.size());
    if (i < 0 || i >= n) return {0, 0};
    auto isEnd = [](char32_t c) { return c == U'\r' || c == U'\n'; };
    if (isEnd(text[i])) return {i, i};  // on a line end (an empty line): nothing to take
    int first = i, last = i;
    while (first > 0 && !isEnd(text[first - 1])) --first;
    while (last < n && !isEnd(text[last])) ++last;
    return {first, last};
}

bool rangeHolds(const TextRange& range, int page, int index) {
    const TextPoint p{page, index};
    return !(p < range.from) && p < range.to;
}

std::u32string rangeText(const TextRange& range, const std::function<std::u32string(int)>& pageText) {
    static const std::u32string kLineEnd = U"\r\n";
    std::u32string out;
    bool anyPage = false;  // a non-empty page lies from the range's start page up to this one
    for (int p = range.from.page; p <= range.to.page; ++p) {
        std::u32string page = pageText(p);
        if (page.empty()) continue;
        if (page.size() < 2 || page.compare(page.size() - 2, 2, kLineEnd) != 0) page += kLineEnd;
        // The empty line between two pages lies in the range when the range began on the earlier one.
        if (anyPage) out += kLineEnd;
        const size_t from = p == range.from.page ? size_t(std::clamp(range.from.index, 0, int(page.size()))) : 0;
        const size_t to = p == range.to.page ? size_t(std::clamp(range.to.index, 0, int(page.size()))) : page.size();
        if (from < to) out.append(page, from, to - from);
        anyPage = true;
    }
    return out;
}

}  // namespace reader
