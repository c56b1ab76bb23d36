/*
 * Carries a link click from button down to the view or the URI opener. A press stores the page and
 * index of the link under the pointer, moving past the drag threshold forgets it, and a release
 * looks the point up again and follows the link only if both lookups agree. Lookups share a cache
 * holding one page's links, which has to be reset with the document because hits are only indexes
 * into it.
 */
#include "view/link_handler.h"

#include <string>

#include "document/loaded_document.h"
#include "util/wide.h"
#include "view/link_rules.h"
#include "view/uri_opener.h"
#include "view/view_window.h"

namespace reader {

void LinkHandler::setDocument(LoadedDocument* doc) {
    doc_ = doc;
    // Page numbers repeat between documents, so a kept cache would answer with the old document's
    // links.
    cachedPage_ = -1;
    cached_.clear();
    pressed_ = Hit{};
}

const std::vector<pdf::Link>& LinkHandler::linksOf(int page) {
    if (page != cachedPage_) {
        cached_ = doc_->engine().pageLinks(page);
        cachedPage_ = page;
    }
    // This refers to the cache itself, so asking for another page replaces what the caller holds.
    return cached_;
}

LinkHandler::Hit LinkHandler::hitAt(POINT client) {
    int page = -1;
    float x = 0, y = 0;
    if (!doc_ || !view_.pointOnPage(client, page, x, y)) return Hit{};
    const std::vector<pdf::Link>& links = linksOf(page);
    const int i = linkAt(links, x, y);
    if (i < 0 || !linkFollowable(links[i], doc_->path())) return Hit{};
    return Hit{page, i};
}

bool LinkHandler::setCursor(POINT client) {
    if (hitAt(client).index < 0) return false;
    SetCursor(LoadCursor(nullptr, IDC_HAND));
    return true;
}

void LinkHandler::press(POINT client) {
    pressed_ = hitAt(client);
    pressedAt_ = client;
}

void LinkHandler::move(POINT client) {
    if (pressed_.index < 0) return;
    if (movedBeyond(pressedAt_, client, SIZE{GetSystemMetrics(SM_CXDRAG), GetSystemMetrics(SM_CYDRAG)}))
        pressed_ = Hit{};  // a drag (selecting, say), not a click
}

void LinkHandler::release(POINT client) {
    const Hit pressed = pressed_;
    // Cleared before the question box can open, so that messages arriving meanwhile find no press
    // to follow.
    pressed_ = Hit{};
    if (pressed.index < 0 || movedBeyond(pressedAt_, client, SIZE{GetSystemMetrics(SM_CXDRAG), GetSystemMetrics(SM_CYDRAG)}))
        return;
    if (!(hitAt(client) == pressed)) return;
    // A copy: following may show a question box, whose messages can reach this handler again.
    const pdf::Link link = linksOf(pressed.page)[pressed.index];
    follow(link);
}

void LinkHandler::follow(const pdf::Link& link) {
    switch (link.kind) {
    case pdf::Link::Kind::Internal:
    case pdf::Link::Kind::Remote:  // only this document's, as hitAt found it followable
        view_.showDestination(link.destination);
        return;
    case pdf::Link::Kind::Uri: {
        const std::wstring uri = toWide(pdf::api::fromUtf8(link.uri));
        if (!uriMayOpen(uri)) return;
        const std::wstring question = L"Open this address?\n\n" + uri;
        // No is the default button: Enter alone does not leave the document for the web.
        if (MessageBoxW(view_.hwnd(), question.c_str(), L"Link", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) ==
            IDYES)
            uriOpener().open(uri);
        return;
    }
    case pdf::Link::Kind::Unsupported: return;
    }
}

}  // namespace reader
