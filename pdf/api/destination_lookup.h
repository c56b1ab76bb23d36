// The steps of resolving a destination, shared by named destinations and links: a name looked
// up in the catalog, and a destination value turned into a page and a point in display space.
#pragma once
#include <string>
#include <vector>

#include "api/destinations.h"
#include "api/page_tree.h"
#include "core/file.h"

namespace pdf {

// The value the catalog's /Names /Dests tree (or else its older /Dests dictionary) holds for
// name: a destination array or a dictionary with /D; null when there is none.
Object namedDestinationValue(PdfFile& file, const std::string& name);

// An explicit destination (an array, or a dictionary whose /D is one) resolved against the
// document's pages. pageRefCache, when given, keeps the pages' object numbers between calls (a
// page with many links would otherwise walk the page tree for each). False when unusable.
bool resolveDestination(PdfFile& file, const std::vector<PageRecord>& pages, const Object& value,
                        Destination& out, std::vector<Ref>* pageRefCache);

}  // namespace pdf
