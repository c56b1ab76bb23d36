// The engine's public interface: open a document, ask for pages, their glyphs and their text.
#pragma once
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Front ends see the engine through this folder only (pdf/CMakeLists.txt): what they need from
// below it is reached by relative paths, and so re-exported from here.
#include "../core/limits.h"
#include "../core/status.h"
#include "../model/draw.h"
#include "../model/glyph.h"
#include "../model/page.h"
#include "destinations.h"
#include "links.h"
#include "outline.h"
#include "text_map.h"

namespace pdf {

// How a page's text is set out.
enum class TextLayout {
    Reading,   // in reading order: columns one after the other, blocks apart by an empty line
    Physical,  // as placed on the page: blanks keep a table's columns in line in a fixed-width font
};

// Which pages the document text covers and how they are set out.
struct TextOptions {
    int firstPage = 0;        // 0-based, inclusive
    int lastPage = INT_MAX;   // 0-based, inclusive; past the end means to the last page
    TextLayout layout = TextLayout::Reading;
};

class Document {
public:
    // password: UTF-8 text, tried as the user and as the owner password of an encrypted file
    // (prepared as its revision requires); the empty password is always tried too.
    static OpenResult<Document> openFile(const std::string& path, const Limits& limits = {},
                                         const std::string& password = {});
    static OpenResult<Document> openMemory(std::string bytes, const Limits& limits = {},
                                           const std::string& password = {});
    ~Document();

    // Counting pages walks the page tree (cycle-guarded) but interprets no content.
    int pageCount();
    PageInfo pageInfo(int index);

    // Interprets page `index` (0-based) once for text; the result is cached.
    const PageContent& pageContent(int index);
    // Sends the page's glyphs, paths and images to sink, in content order (not cached), and
    // returns the names of the font resources that the glyphs' Glyph::font indexes: a view
    // names its fonts without running the text pass as well.
    // `options` may ask for images at a reduced resolution (a thumbnail).
    std::vector<std::string> drawPage(int index, ContentSink& sink, const DrawOptions& options = {});

    // Text of one page, lines ended with "\r\n".
    std::u32string pageText(int index, TextLayout layout = TextLayout::Reading);
    // The same text as pageText(index) with the box of each character (api/text_map.h). A page
    // not already interpreted is not kept afterwards (as for textUtf16).
    TextMap pageTextMap(int index);
    // The pages of options (the whole document by default): each page's text, one empty line
    // between two non-empty pages. progress(done, total) counts the pages of the range; it is
    // called after each page and may return false to stop.
    std::u16string textUtf16(const std::function<bool(int, int)>& progress = {}, const TextOptions& options = {});
    std::string textUtf8(const std::function<bool(int, int)>& progress = {}, const TextOptions& options = {});
    // The same bytes as textUtf8, handed to write one page at a time so that the whole text is
    // never held; write returning false stops, and so does progress. False when stopped.
    bool writeTextUtf8(const std::function<bool(const std::string&)>& write,
                       const std::function<bool(int, int)>& progress = {}, const TextOptions& options = {});

    const std::vector<std::string>& warnings() const;

    // Looks a named destination up in the catalog's /Dests and its /Names /Dests tree
    // (pdf/api/destinations.cpp); false when the name or its page cannot be found.
    bool namedDestination(const std::string& name, Destination& out);

    // The link annotations of page `index`, in /Annots order (later ones lie on top); damaged
    // entries are skipped with a warning (pdf/api/links.cpp). Not cached.
    std::vector<Link> pageLinks(int index);
    // The outline's top-level entries with their children (pdf/api/outline.cpp); empty when the
    // document has none. Damage drops entries with a warning; limits bound depth and count.
    std::vector<OutlineItem> outline();

    struct Impl;
private:
    explicit Document(std::unique_ptr<Impl> impl);
    // Pages' text joined, handed to piece in order (a page, or the separator before it); pages
    // not already cached are released after use to bound memory. False when stopped.
    bool documentText(const std::function<bool(const std::u32string&)>& piece,
                      const std::function<bool(int, int)>& progress, const TextOptions& options);
    std::unique_ptr<Impl> impl_;
};

}  // namespace pdf
