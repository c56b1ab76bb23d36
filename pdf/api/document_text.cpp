// The text of pages and of the whole document, as the text stages assemble it.
#include "api/document.h"
#include "api/document_impl.h"
#include "text/page_text.h"
#include "text/unicode.h"

namespace pdf {

std::u32string Document::pageText(int index) { return text::assemble(pageContent(index)); }

namespace {

// Pages are separated by one empty line; a page without text adds nothing.
void appendPage(std::u32string& all, std::u32string page) {
    if (page.empty()) return;
    if (page.size() < 2 || page.compare(page.size() - 2, 2, U"\r\n") != 0) page += U"\r\n";
    if (!all.empty()) all += U"\r\n";
    all += page;
}

}  // namespace

std::u32string Document::documentText(const std::function<bool(int, int)>& progress) {
    std::u32string all;
    const int total = pageCount();
    for (int i = 0; i < total; ++i) {
        const bool cached = impl_->contents[i] != nullptr;
        appendPage(all, pageText(i));
        if (!cached) impl_->contents[i].reset();  // glyphs of every page would not fit in 32 bits
        if (progress && !progress(i + 1, total)) break;
    }
    return all;
}

std::u16string Document::textUtf16(const std::function<bool(int, int)>& progress) {
    return text::toUtf16(documentText(progress));
}

std::string Document::textUtf8(const std::function<bool(int, int)>& progress) {
    return text::toUtf8(documentText(progress));
}

}  // namespace pdf
