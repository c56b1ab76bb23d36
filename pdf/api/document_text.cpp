// The text of pages and of the whole document, as the text stages assemble it.
#include "api/document.h"

#include <algorithm>

#include "api/document_impl.h"
#include "core/unicode.h"
#include "text/layout.h"
#include "text/page_text.h"

namespace pdf {

std::u32string Document::pageText(int index, TextLayout layout) {
    return layout == TextLayout::Physical ? text::layoutText(pageContent(index)) : text::assemble(pageContent(index));
}

// Pages "A", "" and "B" reach piece as "A\r\n", "\r\n", "B\r\n": the separator goes before a page,
// once an earlier one had text, so none is left at the start or end.
bool Document::documentText(const std::function<bool(const std::u32string&)>& piece,
                            const std::function<bool(int, int)>& progress, const TextOptions& options) {
    // Pages are separated by one empty line; a page without text adds nothing.
    static const std::u32string kSeparator = U"\r\n";
    bool any = false;
    const int first = std::max(options.firstPage, 0);
    // With 10 pages, firstPage 8 and lastPage INT_MAX give 8 to 9, total 2. pageCount() also loads
    // the page list, which sizes contents for the loop.
    const int last = std::min(options.lastPage, pageCount() - 1);
    const int total = std::max(last - first + 1, 0);
    for (int i = first; i <= last; ++i) {
        // Must be read before pageText fills the slot: a page cached earlier may still be in use
        // through the reference pageContent returned, so it is not released here.
        const bool cached = impl_->contents[i] != nullptr;
        std::u32string page = pageText(i, options.layout);
        if (!cached) impl_->contents[i].reset();  // glyphs of every page would not fit in 32 bits
        if (!page.empty()) {
            if (page.size() < 2 || page.compare(page.size() - 2, 2, kSeparator) != 0) page += kSeparator;
            if (any && !piece(kSeparator)) return false;
            any = true;
            if (!piece(page)) return false;
        }
        // Pages without text count too, so done reaches total when nothing stops the run.
        if (progress && !progress(i - first + 1, total)) return false;
    }
    return true;
}

std::u16string Document::textUtf16(const std::function<bool(int, int)>& progress, const TextOptions& options) {
    std::u16string all;
    // The comma makes the lambda return true, so only progress can stop the run; the text gathered
    // until then is returned.
    documentText([&all](const std::u32string& piece) { return all += toUtf16(piece), true; }, progress, options);
    return all;
}

std::string Document::textUtf8(const std::function<bool(int, int)>& progress, const TextOptions& options) {
    std::string all;
    documentText([&all](const std::u32string& piece) { return all += toUtf8(piece), true; }, progress, options);
    return all;
}

bool Document::writeTextUtf8(const std::function<bool(const std::string&)>& write,
                             const std::function<bool(int, int)>& progress, const TextOptions& options) {
    return documentText([&write](const std::u32string& piece) { return write(toUtf8(piece)); }, progress,
                        options);
}

}  // namespace pdf
