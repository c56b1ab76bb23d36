// The text of pages and of the whole document, as the text stages assemble it.
#include "api/document.h"
#include "api/document_impl.h"
#include "text/page_text.h"
#include "text/unicode.h"

namespace pdf {

std::u32string Document::pageText(int index) { return text::assemble(pageContent(index)); }

bool Document::documentText(const std::function<bool(const std::u32string&)>& piece,
                            const std::function<bool(int, int)>& progress) {
    // Pages are separated by one empty line; a page without text adds nothing.
    static const std::u32string kSeparator = U"\r\n";
    bool any = false;
    const int total = pageCount();
    for (int i = 0; i < total; ++i) {
        const bool cached = impl_->contents[i] != nullptr;
        std::u32string page = pageText(i);
        if (!cached) impl_->contents[i].reset();  // glyphs of every page would not fit in 32 bits
        if (!page.empty()) {
            if (page.size() < 2 || page.compare(page.size() - 2, 2, kSeparator) != 0) page += kSeparator;
            if (any && !piece(kSeparator)) return false;
            any = true;
            if (!piece(page)) return false;
        }
        if (progress && !progress(i + 1, total)) return false;
    }
    return true;
}

std::u16string Document::textUtf16(const std::function<bool(int, int)>& progress) {
    std::u16string all;
    documentText([&all](const std::u32string& piece) { return all += text::toUtf16(piece), true; }, progress);
    return all;
}

std::string Document::textUtf8(const std::function<bool(int, int)>& progress) {
    std::string all;
    documentText([&all](const std::u32string& piece) { return all += text::toUtf8(piece), true; }, progress);
    return all;
}

bool Document::writeTextUtf8(const std::function<bool(const std::string&)>& write,
                             const std::function<bool(int, int)>& progress) {
    return documentText([&write](const std::u32string& piece) { return write(text::toUtf8(piece)); }, progress);
}

}  // namespace pdf
