// The panes a page mode docks beside the pages: none, the bookmarks (outline) or the page
// thumbnails. Made when first shown, as children of the view's window.
#pragma once
#include <string>

#include "view/outline_pane.h"
#include "view/thumbnail_pane.h"
#include "view/view_window.h"

namespace reader {

enum class PageMode { None, Bookmarks, Thumbs };

// "none", "bookmarks", "thumbs" in any case; false for another name.
bool parsePageMode(const std::wstring& name, PageMode& mode);

// Width of the docked pane in pixels: room for a thumbnail and its frame beside a scroll bar,
// or for bookmark titles of some twenty characters; the pages get the rest.
constexpr int kSidePaneWidth = 180;

class SidePanes final : public ViewDock {
public:
    explicit SidePanes(ViewWindow& view);
    ~SidePanes() override;
    SidePanes(const SidePanes&) = delete;
    SidePanes& operator=(const SidePanes&) = delete;

    void setMode(PageMode mode);
    PageMode mode() const { return mode_; }
    // The document is owned by the control; null empties the panes.
    void setDocument(LoadedDocument* doc);

    int dockWidth() const override { return mode_ == PageMode::None ? 0 : kSidePaneWidth; }
    void placeDock(HWND view, const RECT& strip) override;
    void pageShown(int current) override;

private:
    ViewWindow& view_;
    LoadedDocument* doc_ = nullptr;
    PageMode mode_ = PageMode::None;
    bool outlineRead_ = false;  // the outline is read when the bookmarks are first shown
    OutlinePane outline_;
    ThumbnailPane thumbs_;
};

}  // namespace reader
