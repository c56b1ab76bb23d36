// The drawing pass over a page, apart from the text pass: only programs that draw pages link the
// image decoders (and their codecs) through it.
#include "api/document.h"

#include "api/document_impl.h"
#include "content/image_soft_mask.h"
#include "content/interpreter.h"
#include "content/page_geometry.h"

namespace pdf {

std::vector<std::string> Document::drawPage(int index, ContentSink& sink, const DrawOptions& options) {
    const auto& pages = impl_->pageList();
    if (index < 0 || index >= static_cast<int>(pages.size())) return {};
    const PageRecord& p = pages[index];
    PdfFile& file = *impl_->file;
    const content::PageGeometry geometry = content::pageGeometry(file, p.mediaBox, p.cropBox, p.rotate);
    // Warnings of drawing are not kept: the view draws a page many times, and the text pass
    // reports the same damage once.
    content::Interpreter interpreter(
        file, impl_->fonts, sink,
        [options](PdfFile& f, const Object& image, const Dict* colourSpaces, uint32_t fill, const content::Matrix& ctm,
                  uint64_t& pixelsLeft, const std::function<void(const std::string&)>& warn) {
            return content::decodeMaskedImage(f, image, colourSpaces, fill, ctm, pixelsLeft, warn, options);
        });
    interpreter.runPage(p.dict.dict().get("Contents"), p.resources, geometry.toDisplay);
    interpreter.runAnnotations(p.dict.dict().get("Annots"), geometry.toDisplay);
    return std::move(interpreter.fontNames());
}

}  // namespace pdf
