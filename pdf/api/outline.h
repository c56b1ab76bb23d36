// The document outline (bookmarks): titled entries in a tree, each leading to a place in the
// document, as a view lists them beside the pages.
#pragma once
#include <string>
#include <vector>

#include "destinations.h"

namespace pdf {

struct OutlineItem {
    // The title as text (PDFDocEncoding, UTF-16BE or UTF-8 in the file); line breaks and other
    // control characters become spaces, as a one-line label wants.
    std::u16string title;
    // Where the entry leads: its /Dest, or its GoTo action's /D. destination.page is -1 when it
    // leads nowhere in this document (no destination, one that cannot be resolved, another action).
    Destination destination;
    // Shown with its children unfolded: /Count is positive.
    bool open = false;
    std::vector<OutlineItem> children;
};

}  // namespace pdf
