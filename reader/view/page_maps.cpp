/*
 * Answers from a short list of text maps, making one only when the page is not in it.
 */
#include "view/page_maps.h"

namespace reader {

const pdf::TextMap& PageMaps::map(int index) {
    static const pdf::TextMap kNone;
    if (!doc_ || index < 0 || index >= doc_->pageCount()) return kNone;
    for (auto it = recent_.begin(); it != recent_.end(); ++it)
        if (it->first == index) {
            // Moves the node itself: no map is copied.
            recent_.splice(recent_.begin(), recent_, it);
            return recent_.front().second;
        }
    recent_.emplace_front(index, doc_->pageTextMap(index));
    std::size_t kept = 0;
    for (const auto& entry : recent_) kept += entry.second.text.size();
    // The map about to be returned is at the front, so it is never dropped.
    while (recent_.size() > 1 && (recent_.size() > kKeptPages || kept > kKeptCharacters)) {
        kept -= recent_.back().second.text.size();
        recent_.pop_back();
    }
    return recent_.front().second;
}

}  // namespace reader
