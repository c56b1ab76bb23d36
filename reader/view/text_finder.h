// The find bar's search over a loaded document: the current match, the walk to the next or
// previous one through the engine's search, and the boxes of the match's characters.
#pragma once
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "api/text_search.h"
#include "view/page_painter.h"

namespace reader {

class LoadedDocument;

struct FoundText {
    pdf::PageMatch match;
    std::vector<HighlightRect> boxes;  // the drawn characters' boxes on match.page, in points
};

class TextFinder {
public:
    // The document searched; null (or another document) forgets the match and the kept text.
    void setDocument(LoadedDocument* doc);
    // Forgets the current match: the next search starts from a page, not from a match.
    void reset() { current_.reset(); }
    const std::optional<FoundText>& current() const { return current_; }

    // The next (forward) or previous match of needle after the current one, or from the top
    // (bottom) of startPage when there is none; it becomes the current match. Nothing when the
    // document holds no match or the needle is empty.
    const std::optional<FoundText>& find(const std::wstring& needle, bool matchCase, int startPage, bool forward);

private:
    const std::u32string& pageText(int page);
    std::vector<HighlightRect> boxesOf(const pdf::PageMatch& match);

    LoadedDocument* doc_ = nullptr;
    std::optional<FoundText> current_;
    // Pages' text as searched, kept while they stay within a budget so that F3 after F3 does
    // not interpret the pages again.
    std::unordered_map<int, std::u32string> texts_;
    std::size_t keptChars_ = 0;
    std::u32string scratch_;
};

}  // namespace reader
