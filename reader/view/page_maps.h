// The text maps (pdf/api/text_map.h) of the pages a selection touches, kept for the few most
// recent pages: hit-testing a drag and tinting the selection ask for the same pages again and
// again, and a map is made by the text stages.
#pragma once
#include <list>
#include <utility>

#include "api/document.h"

namespace reader {

class PageMaps {
public:
    void setDocument(pdf::Document* doc) {
        doc_ = doc;
        recent_.clear();
    }
    // Page `index`'s map; an empty map without a document or for a page out of range.
    const pdf::TextMap& map(int index);

private:
    // Pages kept: those of a drag across a spread or two, and the ones tinted around them.
    static constexpr std::size_t kKeptPages = 8;
    // Characters kept in all (about 24 bytes each): a hostile page may give millions, and then
    // only the newest map stays.
    static constexpr std::size_t kKeptCharacters = 2u << 20;

    pdf::Document* doc_ = nullptr;
    std::list<std::pair<int, pdf::TextMap>> recent_;  // most recent first
};

}  // namespace reader
