// Finds the pages of a document: the page tree with inherited attributes, or, when the tree
// is damaged, every object that says it is a page.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/file.h"

namespace pdf {

struct PageRecord {
    Object dict;       // the page dictionary (resolved)
    Object resources;  // inherited values, unresolved as found
    Object mediaBox;
    Object cropBox;
    Object rotate;
};

std::vector<PageRecord> collectPages(PdfFile& file);

}  // namespace pdf
