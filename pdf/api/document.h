// The engine's public interface: open a document, ask for pages, their glyphs and their text.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/destinations.h"
#include "api/draw.h"
#include "api/glyph.h"
#include "core/limits.h"
#include "core/status.h"

namespace pdf {

struct PageInfo {
    float width = 0, height = 0;  // display size in points (crop box, after rotation)
    int rotate = 0;               // 0, 90, 180 or 270
};

// Everything the text stages need from one page.
struct PageContent {
    PageInfo info;
    std::vector<Glyph> glyphs;
    std::vector<std::u32string> actualTexts;  // replacement texts referenced by Glyph::actualText
    std::vector<std::string> fonts;           // names of the fonts referenced by Glyph::font
};

class Document {
public:
    static OpenResult<Document> openFile(const std::string& path, const Limits& limits = {});
    static OpenResult<Document> openMemory(std::string bytes, const Limits& limits = {});
    ~Document();

    // Counting pages walks the page tree (cycle-guarded) but interprets no content.
    int pageCount();
    PageInfo pageInfo(int index);

    // Interprets page `index` (0-based) once for text; the result is cached.
    const PageContent& pageContent(int index);
    // Sends the page's glyphs, paths and images to sink, in content order (not cached).
    void drawPage(int index, ContentSink& sink);

    // Text of one page, lines ended with "\r\n", UTF-32 / UTF-8.
    std::u32string pageText(int index);
    // Whole document: each page's text, one empty line between two non-empty pages.
    // progress(done, total) is called after each page and may return false to stop.
    std::u16string textUtf16(const std::function<bool(int, int)>& progress = {});
    std::string textUtf8(const std::function<bool(int, int)>& progress = {});
    // The same bytes as textUtf8, handed to write one page at a time so that the whole text is
    // never held; write returning false stops, and so does progress. False when stopped.
    bool writeTextUtf8(const std::function<bool(const std::string&)>& write,
                       const std::function<bool(int, int)>& progress = {});

    const std::vector<std::string>& warnings() const;

    // Looks a named destination up in the catalog's /Dests and its /Names /Dests tree
    // (pdf/api/destinations.cpp); false when the name or its page cannot be found.
    bool namedDestination(const std::string& name, Destination& out);

    struct Impl;
private:
    explicit Document(std::unique_ptr<Impl> impl);
    // Pages' text joined, handed to piece in order (a page, or the separator before it); pages
    // not already cached are released after use to bound memory. False when stopped.
    bool documentText(const std::function<bool(const std::u32string&)>& piece,
                      const std::function<bool(int, int)>& progress);
    std::unique_ptr<Impl> impl_;
};

}  // namespace pdf
