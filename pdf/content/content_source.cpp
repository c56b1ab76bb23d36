/*
 * Joins one stream, or an array of streams, into a single run of bytes, opening each stream when
 * the one before it is used up and skipping entries that are not streams.
 */
#include "content/content_source.h"

namespace pdf {
namespace content {

ContentSource::ContentSource(PdfFile& file, const Object& contents) : file_(file) {
    if (contents.isStream()) parts_.push_back(contents);
    else if (contents.isArray()) parts_ = contents.array();
}

std::size_t ContentSource::read(char* dst, std::size_t max) {
    for (;;) {
        if (separate_) {
            separate_ = false;
            // Keeps the last token of one stream from merging with the first of the next; `dst`
            // needs room for one byte.
            dst[0] = '\n';
            return 1;
        }
        if (current_) {
            const std::size_t n = current_->read(dst, max);
            if (n > 0) {
                any_ = true;
                return n;
            }
            current_.reset();
        }
        while (next_ < parts_.size() && !current_) {
            Object s = file_.resolve(parts_[next_++]);
            if (!s.isStream()) continue;
            current_ = file_.openStream(s);
            separate_ = any_;
        }
        if (!current_) return 0;
    }
}

}  // namespace content
}  // namespace pdf
