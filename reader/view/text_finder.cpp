#include "view/text_finder.h"

#include <algorithm>
#include <cmath>

#include "api/unicode.h"
#include "document/loaded_document.h"

namespace reader {
namespace {

// Characters of page text kept between searches (4 bytes each): some thousands of ordinary
// pages; past it pages are read again on each search rather than holding more memory.
constexpr std::size_t kMaxKeptChars = 8u << 20;
// What keeping one page costs besides its characters (the map's entry), counted in characters,
// so that a document of many empty pages also stays within the budget.
constexpr std::size_t kKeptPageCost = 16;

}  // namespace

void TextFinder::setDocument(LoadedDocument* doc) {
    doc_ = doc;
    current_.reset();
    texts_.clear();
    keptChars_ = 0;
}

const std::u32string& TextFinder::pageText(int page) {
    if (const auto it = texts_.find(page); it != texts_.end()) return it->second;
    scratch_.clear();
    try {
        // The document text of a one-page range: the same characters as the page's text, and
        // the engine lets go of the page's glyphs afterwards, so a search through a long
        // document does not keep every page interpreted.
        pdf::TextOptions one;
        one.firstPage = one.lastPage = page;
        scratch_ = pdf::api::fromUtf16(doc_->engine().textUtf16({}, one));
    } catch (...) {
        // A page the engine cannot read has no text to find; the others are still searched.
    }
    const std::size_t cost = scratch_.size() + kKeptPageCost;
    if (keptChars_ + cost > kMaxKeptChars) return scratch_;
    keptChars_ += cost;
    return texts_[page] = std::move(scratch_);
}

std::vector<HighlightRect> TextFinder::boxesOf(const pdf::PageMatch& match) {
    std::vector<HighlightRect> out;
    try {
        const pdf::TextMap map = doc_->engine().pageTextMap(match.page);
        const std::size_t end = std::min(match.range.end, map.boxes.size());
        for (std::size_t i = match.range.begin; i < end; ++i) {
            const pdf::TextMap::Box& b = map.boxes[i];
            // Characters no glyph drew (blanks between words, line ends) have no box to tint.
            const bool drawn = b.right > b.left && b.bottom > b.top && std::isfinite(b.left) &&
                               std::isfinite(b.right) && std::isfinite(b.top) && std::isfinite(b.bottom);
            if (drawn) out.push_back(HighlightRect{b.left, b.top, b.right, b.bottom});
        }
    } catch (...) {
        // Without boxes the match's page is still shown; only its tint is missing.
    }
    return out;
}

const std::optional<FoundText>& TextFinder::find(const std::wstring& needle, bool matchCase, int startPage,
                                                 bool forward) {
    const pdf::TextSearch search(pdf::api::fromUtf16(std::u16string(needle.begin(), needle.end())), matchCase);
    if (!doc_ || search.empty()) {
        current_.reset();
        return current_;
    }
    std::optional<pdf::PageMatch> from;
    if (current_) from = current_->match;
    const std::optional<pdf::PageMatch> m =
        pdf::findInPages(doc_->pageCount(), startPage, from, forward,
                         [&](int page) { return search.findAll(pageText(page)); });
    if (!m) {
        current_.reset();
        return current_;
    }
    current_ = FoundText{*m, boxesOf(*m)};
    return current_;
}

}  // namespace reader
