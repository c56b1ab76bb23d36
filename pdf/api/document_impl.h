// What a Document holds: the file, the pages found, the fonts loaded and the pages interpreted.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "api/document.h"
#include "api/page_tree.h"
#include "content/font_cache.h"
#include "core/file.h"

namespace pdf {

struct Document::Impl {
    std::unique_ptr<PdfFile> file;
    bool pagesLoaded = false;
    std::vector<PageRecord> pages;
    std::vector<std::unique_ptr<PageContent>> contents;  // per page, filled on first request
    content::FontCache fonts;
    std::vector<std::string> contentWarnings;  // from interpreting pages for text
    std::vector<std::string> allWarnings;      // file + content, rebuilt by warnings()

    const std::vector<PageRecord>& pageList();
};

}  // namespace pdf
