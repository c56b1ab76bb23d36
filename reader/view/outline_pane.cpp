/*
 * Shows a tree of outline entries and takes the user to the destination behind one. setOutline
 * keeps the items, so the tree can be filled again whenever ensure has to build a new window,
 * whichever of the two is called first. fill numbers the destinations as insert adds entries, each
 * entry carries its number, and follow uses that number to reach the view. Clicks and Enter arrive
 * in handle as notifications from the tree.
 */
#include "view/outline_pane.h"

#include <commctrl.h>
#include <windowsx.h>

#include "server/module.h"
#include "view/view_window.h"

namespace reader {
namespace {

constexpr wchar_t kOutlinePaneClass[] = L"PdfReaderOutlinePane";

}  // namespace

bool OutlinePane::ensure(HWND parent, const RECT& r) {
    if (hwnd() && GetParent(hwnd()) == parent) return true;
    destroy();
    // Cleared before the steps that may fail, so that fill does not use the old tree's handle.
    tree_ = nullptr;
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&icc);
    if (!create(kOutlinePaneClass, parent, r, WS_CLIPCHILDREN)) return false;
    tree_ = CreateWindowExW(0, WC_TREEVIEWW, L"",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                                TVS_SHOWSELALWAYS | TVS_DISABLEDRAGDROP,
                            0, 0, r.right - r.left, r.bottom - r.top, hwnd(), nullptr, moduleInstance(), nullptr);
    fill();
    return tree_ != nullptr;
}

void OutlinePane::setOutline(std::vector<pdf::OutlineItem> items) {
    items_ = std::move(items);
    fill();
}

void OutlinePane::fill() {
    targets_.clear();
    if (!tree_ || !hwnd()) return;
    // Painting is held back while the entries go in; the invalidation afterwards draws them
    // together.
    SendMessageW(tree_, WM_SETREDRAW, FALSE, 0);
    TreeView_DeleteAllItems(tree_);
    insert(TVI_ROOT, items_);
    SendMessageW(tree_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(tree_, nullptr, TRUE);
}

// Recursion as deep as the outline, which the engine bounds (Limits::maxOutlineDepth).
void OutlinePane::insert(HTREEITEM parent, const std::vector<pdf::OutlineItem>& items) {
    for (const pdf::OutlineItem& item : items) {
        std::wstring title(item.title.begin(), item.title.end());
        TVINSERTSTRUCTW ins = {};
        ins.hParent = parent;
        ins.hInsertAfter = TVI_LAST;
        ins.item.mask = TVIF_TEXT | TVIF_PARAM;
        ins.item.pszText = const_cast<wchar_t*>(title.c_str());
        // The index push_back is about to give: an entry numbered 0 gives its first child 1,
        // before any sibling is numbered.
        ins.item.lParam = LPARAM(targets_.size());
        targets_.push_back(item.destination);
        HTREEITEM added = TreeView_InsertItem(tree_, &ins);
        if (!added) continue;
        insert(added, item.children);
        // Only now, as an entry without children in the tree cannot be expanded.
        if (item.open && !item.children.empty()) TreeView_Expand(tree_, added, TVE_EXPAND);
    }
}

void OutlinePane::follow(HTREEITEM item) {
    if (!item) return;
    TVITEMW tv = {};
    tv.mask = TVIF_PARAM;
    tv.hItem = item;
    if (!TreeView_GetItem(tree_, &tv) || tv.lParam < 0 || std::size_t(tv.lParam) >= targets_.size()) return;
    const pdf::Destination& dest = targets_[std::size_t(tv.lParam)];
    if (dest.page >= 0) view_.showDestination(dest);
}

LRESULT OutlinePane::handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_SIZE:
        if (tree_) MoveWindow(tree_, 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
        return 0;
    case WM_NOTIFY: {
        const auto* nm = reinterpret_cast<const NMHDR*>(lp);
        if (nm->hwndFrom != tree_) break;
        if (nm->code == NM_CLICK) {
            // The entry under the pointer, not the selection: the click selects it only after this.
            TVHITTESTINFO hit = {};
            const DWORD pos = GetMessagePos();
            // Signed, because a monitor left of or above the primary one has negative screen
            // coordinates.
            hit.pt = POINT{GET_X_LPARAM(pos), GET_Y_LPARAM(pos)};
            ScreenToClient(tree_, &hit.pt);
            HTREEITEM item = TreeView_HitTest(tree_, &hit);
            // The expand button is not part of the item, so a click there falls to the tree's own
            // handling.
            if (item && (hit.flags & TVHT_ONITEM)) {
                TreeView_SelectItem(tree_, item);
                follow(item);
                return TRUE;  // handled: the tree does no default processing
            }
        } else if (nm->code == NM_RETURN) {
            follow(TreeView_GetSelection(tree_));
            return TRUE;
        }
        return 0;
    }
    default: break;
    }
    return DefWindowProcW(hwnd(), msg, wp, lp);
}

}  // namespace reader
