// Whole-document fuzz target: open from memory with tight limits, count pages, take every
// page's text and drawing, and the document text. Besides memory errors it traps on broken
// promises of the API (sizes, counts, control characters in text).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "api/document.h"

namespace {

// Small enough that one input runs in well under a second, large enough to reach every stage.
pdf::Limits fuzzLimits() {
    pdf::Limits l;
    l.maxNesting = 64;
    l.maxRefDepth = 16;
    l.maxFormDepth = 8;
    l.maxDecodedStream = 4u << 20;
    l.maxTotalDecoded = 32u << 20;
    l.maxContentBuffered = 4u << 20;
    l.maxObjects = 1u << 16;
    l.maxOperatorsPerPage = 1u << 18;
    l.maxGlyphsPerPage = 1u << 16;
    l.maxPages = 256;
    l.maxAnnotationsPerPage = 512;
    l.maxFilterChain = 4;
    l.maxImagePixelsPerPage = 4u << 20;
    l.maxCodedImageSamples = 4u << 20;
    return l;
}

// Scale of the first page's second drawing, device pixels per point: a thumbnail's, where the
// drawing pass decodes images at a reduced resolution.
constexpr float kThumbnailPixelsPerPoint = 0.15f;
// Pages interpreted per input; later pages of a big page tree add time, not new paths.
constexpr int kMaxPagesInterpreted = 16;

void require(bool cond) {
    if (!cond) __builtin_trap();
}

class CountingSink : public pdf::ContentSink {
public:
    std::size_t glyphs = 0, paths = 0, images = 0;
    float touched = 0;  // reads every field so the sanitizers see the memory
    void glyph(const pdf::Glyph& g) override {
        ++glyphs;
        touched += g.x + g.y + g.adv + g.size + static_cast<float>(g.text.size());
    }
    void path(const pdf::PathPaint& p) override {
        ++paths;
        for (const auto& pt : p.points) touched += pt.x + pt.y + pt.c1x + pt.c2y;
    }
    void image(const pdf::ImagePaint& im) override {
        ++images;
        // Pixels, when given, are exactly width*height RGB triples.
        if (!im.rgb.empty())
            require(im.width > 0 && im.height > 0 &&
                    im.rgb.size() == static_cast<std::size_t>(im.width) * im.height * 3);
        if (!im.rgb.empty()) touched += im.rgb.front() + im.rgb.back();
        // Opacity, when given, is one byte a pixel of the same size.
        if (!im.alpha.empty())
            require(im.width > 0 && im.height > 0 &&
                    im.alpha.size() == static_cast<std::size_t>(im.width) * im.height);
    }
};

// Lines end with CR LF; no NUL and no lone CR or LF reach the caller.
void checkText(const std::u32string& t) {
    for (std::size_t i = 0; i < t.size(); ++i) {
        require(t[i] != 0);
        if (t[i] == U'\r') require(i + 1 < t.size() && t[i + 1] == U'\n');
        if (t[i] == U'\n') require(i > 0 && t[i - 1] == U'\r');
    }
}

// Outline entries within the limits, each leading to a page of the document or nowhere.
std::size_t checkOutline(const std::vector<pdf::OutlineItem>& items, int depth, int pages, const pdf::Limits& limits) {
    require(items.empty() || depth <= limits.maxOutlineDepth);
    std::size_t count = items.size();
    for (const auto& item : items) {
        require(item.destination.page >= -1 && item.destination.page < pages);
        count += checkOutline(item.children, depth + 1, pages, limits);
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const pdf::Limits limits = fuzzLimits();
    auto opened = pdf::Document::openMemory(std::string(reinterpret_cast<const char*>(data), size), limits);
    if (!opened) {
        require(opened.error != pdf::OpenError::None);
        require(pdf::describe(opened.error) != nullptr);
        return 0;
    }
    pdf::Document& doc = *opened.value;
    const int pages = doc.pageCount();
    require(pages >= 0 && pages <= limits.maxPages);
    const int interpreted = pages < kMaxPagesInterpreted ? pages : kMaxPagesInterpreted;
    for (int i = 0; i < interpreted; ++i) {
        pdf::PageInfo info = doc.pageInfo(i);
        require(info.rotate == 0 || info.rotate == 90 || info.rotate == 180 || info.rotate == 270);
        const pdf::PageContent& content = doc.pageContent(i);
        require(content.glyphs.size() <= limits.maxGlyphsPerPage);
        for (const auto& g : content.glyphs) {
            require(g.actualText < static_cast<int32_t>(content.actualTexts.size()));
            require(g.font < content.fonts.size() || content.fonts.empty());
        }
        checkText(doc.pageText(i));
        CountingSink sink;
        doc.drawPage(i, sink);
        if (i == 0) {  // as a thumbnail: images decoded and averaged down small
            pdf::DrawOptions small;
            small.pixelsPerPoint = kThumbnailPixelsPerPoint;
            CountingSink thumb;
            doc.drawPage(i, thumb, small);
        }
        const std::vector<pdf::Link> links = doc.pageLinks(i);
        require(links.size() <= limits.maxAnnotationsPerPage);
        for (const pdf::Link& l : links) {
            require(l.left < l.right && l.top < l.bottom);
            require(l.kind != pdf::Link::Kind::Internal || (l.destination.page >= 0 && l.destination.page < pages));
        }
    }
    if (pages <= kMaxPagesInterpreted) {
        std::string all = doc.textUtf8();
        require(all.find('\0') == std::string::npos);
    }
    require(checkOutline(doc.outline(), 1, pages, limits) <= limits.maxOutlineItems);
    (void)doc.warnings().size();
    return 0;
}
