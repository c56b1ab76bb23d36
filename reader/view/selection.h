// Text selection over the pages' text maps (pdf/api/text_map.h): which character a point hits,
// the range between two points, word and line expansion, and the text of a range. Pure
// functions over the maps, so that they are tested without a window.
#pragma once
#include <functional>
#include <string>

#include "api/document.h"

namespace reader {

// A caret between characters: before character `index` of page `page`'s text (index may be the
// text's length: after its last character). Ordered by page, then index: the reading order.
struct TextPoint {
    int page = 0;
    int index = 0;
};
inline bool operator<(const TextPoint& a, const TextPoint& b) {
    return a.page != b.page ? a.page < b.page : a.index < b.index;
}
inline bool operator==(const TextPoint& a, const TextPoint& b) { return a.page == b.page && a.index == b.index; }

// The characters from `from` up to, not including, `to`; from <= to.
struct TextRange {
    TextPoint from, to;
    bool empty() const { return !(from < to); }
};

// The range between two carets, whichever comes first in reading order.
TextRange rangeBetween(const TextPoint& a, const TextPoint& b);

// The character of map nearest to (x, y), in page points: one whose box holds the point, else
// the one whose box is nearest. -1 when no character of the page has a box.
int hitCharacter(const pdf::TextMap& map, float x, float y);

// The caret a point puts down: before the hit character, or after it when the point lies past
// its middle in the direction its line reads (taken from its neighbour's box, so that
// right-to-left and rotated lines work). -1 when nothing is hit.
int hitCaret(const pdf::TextMap& map, float x, float y);

// [first, last) of the word holding character i: a run of letters and digits, of other visible
// marks, or of blanks, whichever i is. A line end gives itself alone. Empty when i is outside.
std::pair<int, int> wordAt(const std::u32string& text, int i);

// [first, last) of the line holding character i, without its line end.
std::pair<int, int> lineAt(const std::u32string& text, int i);

// Whether character `index` of page `page` lies in range.
bool rangeHolds(const TextRange& range, int page, int index);

// The text of range: the part of each page's text it covers, pages joined as the document's text
// joins them (a page's text ends with a line end; one empty line before the next non-empty page).
// pageText(i) gives the text of page i.
std::u32string rangeText(const TextRange& range, const std::function<std::u32string(int)>& pageText);

}  // namespace reader
