// Finding words in page text, for a viewer's find bar: case folding beyond ASCII, blanks and line
// ends matched loosely, and the walk through a document's pages that wraps around once.
#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pdf {

// The simple (one to one) case fold of c: Latin (ASCII, Latin-1, Extended-A and Additional),
// Greek, Cyrillic, Armenian and fullwidth Latin capitals become small letters; Greek final sigma
// becomes sigma. Characters without case, CJK among them, are returned as they are.
char32_t foldCase(char32_t c);

// Spaces of any width, tabs and line ends: one run of them in page text is one blank to a search.
bool isSearchBlank(char32_t c);

// A range of characters [begin, end) of a page's text.
struct TextRange {
    std::size_t begin = 0, end = 0;
    bool operator==(const TextRange& o) const { return begin == o.begin && end == o.end; }
};

// One needle, prepared once and looked for in many pages' text. A run of blanks in the needle
// matches any run of blanks and line ends in the text, so a phrase is found across a line end.
// Without matchCase both sides are case folded.
class TextSearch {
public:
    TextSearch(std::u32string_view needle, bool matchCase);

    // A needle of blanks only (or nothing) finds nothing.
    bool empty() const { return needle_.empty(); }
    // Every match in text, first to last, none overlapping the one before it.
    std::vector<TextRange> findAll(std::u32string_view text) const;

private:
    std::u32string needle_;  // folded unless matchCase, each blank run as one U' '
    bool matchCase_;
};

// Where a find stands in a document: a match on a page.
struct PageMatch {
    int page = 0;
    TextRange range;
    bool operator==(const PageMatch& o) const { return page == o.page && range == o.range; }
};

// The next (forward) or previous match in a document of pageCount pages, reading each page's
// matches through matchesOn(page) (first to last, as TextSearch::findAll gives them).
// From a current match: the one after (before) it on its page, then the following (preceding)
// pages, wrapping around the document once and ending back on the current match's page.
// Without one, the search starts at the top (bottom) of startPage. Nothing when no page matches.
std::optional<PageMatch> findInPages(int pageCount, int startPage, const std::optional<PageMatch>& current,
                                     bool forward,
                                     const std::function<std::vector<TextRange>(int page)>& matchesOn);

}  // namespace pdf
