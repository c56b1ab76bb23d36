// The bookmarks pane: the document's outline in a tree view; a click on an entry, or Enter on
// the selected one, shows its destination in the view (remembered for back and forward).
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "api/document.h"
#include "view/child_window.h"

namespace reader {

class ViewWindow;

class OutlinePane : public ChildWindow {
public:
    explicit OutlinePane(ViewWindow& view) : view_(view) {}

    // Creates the pane (and its tree) as a child of `parent` when it is not there yet.
    bool ensure(HWND parent, const RECT& r);
    // Replaces the entries shown; an empty outline shows an empty tree.
    void setOutline(std::vector<pdf::OutlineItem> items);
    HWND tree() const { return tree_; }

protected:
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void fill();
    void insert(HTREEITEM parent, const std::vector<pdf::OutlineItem>& items);
    void follow(HTREEITEM item);

    ViewWindow& view_;
    HWND tree_ = nullptr;
    std::vector<pdf::OutlineItem> items_;
    std::vector<pdf::Destination> targets_;  // per tree entry, its lParam the index here
};

}  // namespace reader
