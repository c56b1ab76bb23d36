/*
 * Keeps the pane beside the pages in step with page mode and document: a change of either sets the
 * dock on the view again, and placeDock readies the pane the mode needs.
 */
#include "view/side_panes.h"

#include "document/loaded_document.h"
#include "util/wide.h"

namespace reader {

// An unknown name leaves mode as it was.
bool parsePageMode(const std::wstring& name, PageMode& mode) {
    if (equalsNoCase(name, L"none")) mode = PageMode::None;
    else if (equalsNoCase(name, L"bookmarks")) mode = PageMode::Bookmarks;
    else if (equalsNoCase(name, L"thumbs")) mode = PageMode::Thumbs;
    else return false;
    return true;
}

SidePanes::SidePanes(ViewWindow& view) : view_(view), outline_(view), thumbs_(view) { view_.setDock(this); }

// Runs before outline_ and thumbs_ are destroyed, so the dock is withdrawn while both still exist.
SidePanes::~SidePanes() { view_.setDock(nullptr); }

void SidePanes::setMode(PageMode mode) {
    mode_ = mode;
    view_.setDock(this);  // the page area and the strip change
}

void SidePanes::setDocument(LoadedDocument* doc) {
    doc_ = doc;
    outlineRead_ = false;
    outline_.setOutline({});
    thumbs_.setDocument(doc);
    view_.setDock(this);
}

void SidePanes::placeDock(HWND view, const RECT& strip) {
    const bool bookmarks = mode_ == PageMode::Bookmarks, thumbs = mode_ == PageMode::Thumbs;
    // When ensure fails, outlineRead_ stays false and a later call tries again.
    if (bookmarks && outline_.ensure(view, strip) && !outlineRead_) {
        outlineRead_ = true;
        if (doc_) outline_.setOutline(doc_->engine().outline());
    }
    if (thumbs) thumbs_.ensure(view, strip);
    outline_.place(strip, bookmarks);
    thumbs_.place(strip, thumbs);
}

void SidePanes::pageShown(int current) {
    if (mode_ == PageMode::Thumbs) thumbs_.markCurrent(current);
}

}  // namespace reader
