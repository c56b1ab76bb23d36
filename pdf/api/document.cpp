/*
 * Opens a PDF from a path or from bytes and answers for its pages. Opening by path reads the file
 * into memory and ends in openMemory, which does the parsing. Pages are looked up on the first
 * page request, and a page's content is interpreted when its text is first needed, then kept in a
 * slot per page. The page queries go through pageList(), which also sizes those slots, so it must
 * run before a slot is indexed.
 */
#include "api/document.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "api/document_impl.h"
#include "content/interpreter.h"
#include "content/page_geometry.h"
#include "content/text_collector.h"

namespace pdf {

// The flag is set before collecting, so a file in which no page is found is not searched again on
// each call. contents gets the same length as pages: an index checked against one is valid in the
// other.
const std::vector<PageRecord>& Document::Impl::pageList() {
    if (!pagesLoaded) {
        pagesLoaded = true;
        pages = collectPages(*file);
        contents.resize(pages.size());
    }
    return pages;
}

Document::Document(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Document::~Document() = default;

OpenResult<Document> Document::openMemory(std::string bytes, const Limits& limits, const std::string& password) {
    OpenResult<Document> result;
    OpenResult<PdfFile> file = PdfFile::open(std::make_shared<const std::string>(std::move(bytes)), limits, password);
    if (!file) {
        // A failure that names no reason is reported as Damaged, so callers do not get None with a
        // failed open.
        result.error = file.error == OpenError::None ? OpenError::Damaged : file.error;
        result.detail = file.detail;
        return result;
    }
    auto impl = std::make_unique<Impl>();
    impl->file = std::move(file.value);
    result.value.reset(new Document(std::move(impl)));
    return result;
}

OpenResult<Document> Document::openFile(const std::string& path, const Limits& limits,
                                        const std::string& password) {
    // Read straight into one buffer of the file's size: going through a string stream would
    // hold the file twice while it is copied out.
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    // A directory opens but reads nothing (and claims a huge size): peek first.
    if (in && in.peek() != std::ifstream::traits_type::eof()) {
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        in.seekg(0, std::ios::beg);
        if (size > 0 && in) {
            bytes.resize(static_cast<std::size_t>(size));
            in.read(&bytes[0], size);
            // Keeps only the bytes really read: a short read must not leave a tail of zero bytes.
            bytes.resize(static_cast<std::size_t>(in.gcount()));
        } else {
            in.clear();  // not seekable: read it as a stream
            std::ostringstream all;
            all << in.rdbuf();
            bytes = all.str();
        }
    }
    if (!in.is_open() || in.bad()) {  // an empty file reaches openMemory and is "not a PDF"
        OpenResult<Document> result;
        result.error = OpenError::Io;
        result.detail = path;
        return result;
    }
    return openMemory(std::move(bytes), limits, password);
}

int Document::pageCount() { return static_cast<int>(impl_->pageList().size()); }

PageInfo Document::pageInfo(int index) {
    const auto& pages = impl_->pageList();
    if (index < 0 || index >= static_cast<int>(pages.size())) return {};
    const PageRecord& p = pages[index];
    return content::pageGeometry(*impl_->file, p.mediaBox, p.cropBox, p.rotate).info;
}

const PageContent& Document::pageContent(int index) {
    // Static, because the caller gets a reference that must outlive this call.
    static const PageContent kNoPage;
    const auto& pages = impl_->pageList();
    if (index < 0 || index >= static_cast<int>(pages.size())) return kNoPage;
    // A reference into the cache, filled only at the end: if interpreting throws, the slot stays
    // empty and a later call starts afresh.
    std::unique_ptr<PageContent>& slot = impl_->contents[index];
    if (slot) return *slot;

    const PageRecord& p = pages[index];
    PdfFile& file = *impl_->file;
    auto page = std::make_unique<PageContent>();
    const content::PageGeometry geometry = content::pageGeometry(file, p.mediaBox, p.cropBox, p.rotate);
    page->info = geometry.info;
    content::TextCollector sink(page->glyphs);
    content::Interpreter interpreter(file, impl_->fonts, sink, /*decodeImages=*/nullptr);
    interpreter.runPage(p.dict.dict().get("Contents"), p.resources, geometry.toDisplay);
    interpreter.runAnnotations(p.dict.dict().get("Annots"), geometry.toDisplay);
    page->actualTexts = std::move(interpreter.actualTexts());
    page->fonts = std::move(interpreter.fontNames());
    // Numbered from 1 for the reader: index 0 is reported as "page 1: ".
    for (const std::string& w : interpreter.warnings())
        impl_->contentWarnings.push_back("page " + std::to_string(index + 1) + ": " + w);
    slot = std::move(page);
    return *slot;
}

const std::vector<std::string>& Document::warnings() const {
    // Rebuilt in place at each call, file warnings first, so a list returned earlier changes with
    // the next call.
    std::vector<std::string>& all = impl_->allWarnings;
    all = impl_->file->warnings();
    all.insert(all.end(), impl_->contentWarnings.begin(), impl_->contentWarnings.end());
    return all;
}

}  // namespace pdf
