// The document operations of the dual interface: loading, navigation, zoom and view, printing,
// highlight and messages. Each catches everything: nothing may unwind into the caller's frames.
#include <cmath>
#include <cwctype>

#include "control/ids.h"
#include "control/password_dialog.h"
#include "control/reader_control.h"
#include "control/user_presence.h"
#include "document/loaded_document.h"
#include "util/guard.h"
#include "util/wide.h"
#include "view/printing.h"

namespace reader {
namespace {

// Zoom steps of the zoomIn / zoomOut commands.
constexpr float kZoomStep = 1.25f;

// Sets a flag for as long as the scope lasts, however it is left.
class FlagScope {
public:
    // The destructor clears the flag instead of restoring its earlier value, so two scopes on one
    // flag must not nest: the inner one would clear it while the outer still runs. LoadFile keeps
    // to this by testing asking_ first.
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    // A copy would clear the flag when it dies, while the first scope still counts on it.
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    // Held by reference, so the flag's owner has to outlive the scope.
    bool& flag_;
};

}  // namespace

// The caller owns the returned string and frees it. Its length comes from src_, not from a
// terminator.
HRESULT ReaderControl::get_src(BSTR* value) {
    if (!value) return E_POINTER;
    *value = SysAllocStringLen(src_.data(), UINT(src_.size()));
    return *value ? S_OK : E_OUTOFMEMORY;
}

HRESULT ReaderControl::put_src(BSTR value) {
    return guarded([&] {
        // Setting the source loads it, as LoadFile does; the result is told through OnError.
        src_ = fromArg(value);
        // An empty source only clears src_; a document already open stays loaded and shown.
        if (src_.empty()) return S_OK;
        VARIANT_BOOL ok = VARIANT_FALSE;
        // ok is dropped here: a file that fails to open still gives S_OK, and src_ then keeps the
        // requested name, since LoadFile replaces it only on success.
        return LoadFile(value, &ok);
    });
}

HRESULT ReaderControl::LoadFile(BSTR fileName, VARIANT_BOOL* ok) {
    // Set before any work, so every early exit, an exception included, leaves the caller with
    // false. ok itself may be null.
    if (ok) *ok = VARIANT_FALSE;
    return guarded([&] {
        // The password dialog runs a message loop: the host may release this object or load
        // again meanwhile. The reference keeps it alive; a nested load fails as any other.
        ComPtr<IOleObject> self(this);
        LoadError error;
        std::unique_ptr<LoadedDocument> doc;
        // True only for a call that arrives through the message loop while an outer LoadFile is
        // still inside open.
        if (asking_) {
            error.message = L"another document is waiting for its password";
        } else {
            PasswordDialog dialog(view_.hwnd());
            // Declared after self, so the flag is cleared while the control is certain to be
            // alive, also when open throws. It ends with this block, before the new document is
            // put in place.
            FlagScope asking(asking_);
            // Without a dialog pointer, open has nobody to ask for a password.
            doc = LoadedDocument::open(fromArg(fileName), error,
                                       canAskUser(view_.hwnd(), site_.get()) ? &dialog : nullptr);
        }
        if (!doc) {
            // The previous document stays shown; the host hears of the failure as an event.
            reportError(error.message);
            // A failed open is not a failed call: the caller tells the two apart by ok, which is
            // still false.
            return S_OK;
        }
        // View and panes are given plain pointers to the document, and the assignment to doc_
        // destroys the old one. Both must let go of it first and get the new pointer only after
        // the move.
        view_.setDocument(nullptr);
        panes_.setDocument(nullptr);
        doc_ = std::move(doc);
        // Replaces the name put_src stored with the path the document itself reports.
        src_ = doc_->path();
        view_.setDocument(doc_.get());
        panes_.setDocument(doc_.get());
        // Paints at once instead of when the host next pumps messages; before the window exists
        // there is nothing to paint.
        if (view_.hwnd()) UpdateWindow(view_.hwnd());
        if (ok) *ok = VARIANT_TRUE;
        return S_OK;
    });
}

HRESULT ReaderControl::setShowToolbar(VARIANT_BOOL on) {
    return guarded([&] { view_.showToolbar(on != VARIANT_FALSE); return S_OK; });
}

HRESULT ReaderControl::gotoFirstPage() { return guarded([&] { view_.goToPage(0); return S_OK; }); }

// Page indexes start at 0 in the view, so the last of 10 pages is 9. Without a document the call
// does nothing and still succeeds.
HRESULT ReaderControl::gotoLastPage() {
    return guarded([&] {
        if (doc_) view_.goToPage(doc_->pageCount() - 1);
        return S_OK;
    });
}

HRESULT ReaderControl::gotoNextPage() {
    return guarded([&] { view_.goToPage(view_.currentPage() + 1); return S_OK; });
}

HRESULT ReaderControl::gotoPreviousPage() {
    return guarded([&] { view_.goToPage(view_.currentPage() - 1); return S_OK; });
}

// Zero and negative numbers go to the first page, and 5 becomes index 4. The upper end is not
// limited here.
HRESULT ReaderControl::setCurrentPage(long page) {
    // Pages are numbered from 1 here, as a user counts them.
    return guarded([&] { view_.goToPage(int(std::max(1L, page)) - 1); return S_OK; });
}

HRESULT ReaderControl::goForwardStack() { return guarded([&] { view_.goForward(); return S_OK; }); }
HRESULT ReaderControl::goBackwardStack() { return guarded([&] { view_.goBack(); return S_OK; }); }

HRESULT ReaderControl::setPageMode(BSTR mode) {
    return guarded([&] {
        PageMode m;
        if (!parsePageMode(fromArg(mode), m)) return E_INVALIDARG;
        panes_.setMode(m);
        return S_OK;
    });
}

HRESULT ReaderControl::setLayoutMode(BSTR mode) {
    return guarded([&] {
        LayoutMode m;
        if (!parseLayoutMode(fromArg(mode), m)) return E_INVALIDARG;
        view_.setLayoutMode(m);
        return S_OK;
    });
}

HRESULT ReaderControl::setNamedDest(BSTR name) {
    return guarded([&] {
        const std::wstring wanted = fromArg(name);
        pdf::Destination dest;
        // The test of doc_ comes first, as engine() is reached through it; the message below uses
        // the same test to tell the two causes apart.
        if (!doc_ || !doc_->engine().namedDestination(toUtf8(wanted), dest)) {
            // The view stays where it is; the host hears why through OnError.
            reportError(doc_ ? L"named destination not found: " + wanted
                             : L"named destination " + wanted + L": no document is loaded");
            // S_FALSE is a success code, so a caller that checks only for failure carries on.
            return S_FALSE;
        }
        view_.showDestination(dest);
        return S_OK;
    });
}

// Has no guard of its own, so callers wrap it in guarded. Requests count pages from 0, and a last
// page of -1 stands for the end of the document.
HRESULT ReaderControl::print(const PrintRequest& request) {
    if (!doc_) return S_FALSE;
    return printDocument(view_.hwnd(), *doc_, request);
}

HRESULT ReaderControl::Print() { return printWithDialog(); }

HRESULT ReaderControl::printWithDialog() {
    return guarded([&] { return print(PrintRequest{0, -1, true, false}); });
}

HRESULT ReaderControl::setZoom(float percent) {
    return guarded([&] {
        // NaN compares false with everything, so the sign test alone would let it through;
        // isfinite stops it and infinity.
        if (!std::isfinite(percent) || percent <= 0) return E_INVALIDARG;
        view_.setZoomPercent(percent);
        return S_OK;
    });
}

HRESULT ReaderControl::setZoomScroll(float percent, float left, float top) {
    return guarded([&] {
        if (!std::isfinite(percent) || percent <= 0) return E_INVALIDARG;
        view_.setZoomScroll(percent, left, top);
        return S_OK;
    });
}

HRESULT ReaderControl::setView(BSTR view) {
    return guarded([&] {
        FitMode fit;
        if (!parseFitMode(fromArg(view), fit)) return E_INVALIDARG;
        view_.setFit(fit);
        return S_OK;
    });
}

HRESULT ReaderControl::setViewScroll(BSTR view, float offset) {
    return guarded([&] {
        FitMode fit;
        if (!parseFitMode(fromArg(view), fit)) return E_INVALIDARG;
        view_.setFitScroll(fit, offset);
        return S_OK;
    });
}

HRESULT ReaderControl::setViewRect(float left, float top, float width, float height) {
    return guarded([&] {
        // Written as a negated "greater than" so that NaN is refused too; "width <= 0" would
        // accept it.
        if (!(width > 0) || !(height > 0)) return E_INVALIDARG;
        view_.setViewRect(left, top, width, height);
        return S_OK;
    });
}

// Pages come in counted from 1: 2 to 4 becomes indexes 1 to 3. A reversed range shrinks to its
// first page: 5 to 3 gives 4 to 4.
HRESULT ReaderControl::printPages(long from, long to) {
    return guarded([&] { return print(PrintRequest{int(from) - 1, int(std::max(from, to)) - 1, false, false}); });
}

HRESULT ReaderControl::printPagesFit(long from, long to, VARIANT_BOOL shrink) {
    return guarded([&] {
        return print(PrintRequest{int(from) - 1, int(std::max(from, to)) - 1, false, shrink != VARIANT_FALSE});
    });
}

HRESULT ReaderControl::printAll() { return guarded([&] { return print(PrintRequest{0, -1, false, false}); }); }

HRESULT ReaderControl::printAllFit(VARIANT_BOOL shrink) {
    return guarded([&] { return print(PrintRequest{0, -1, false, shrink != VARIANT_FALSE}); });
}

HRESULT ReaderControl::setShowScrollbars(VARIANT_BOOL on) {
    return guarded([&] { view_.showScrollbars(on != VARIANT_FALSE); return S_OK; });
}

HRESULT ReaderControl::GetVersions(VARIANT* result) {
    if (!result) return E_POINTER;
    // The result is a pure output: whatever it held is overwritten, not released.
    VariantInit(result);
    result->vt = VT_BSTR;
    result->bstrVal = SysAllocString(kVersionText);
    return result->bstrVal ? S_OK : E_OUTOFMEMORY;
}

HRESULT ReaderControl::setCurrentHightlight(long a, long b, long c, long d) { return setCurrentHighlight(a, b, c, d); }

HRESULT ReaderControl::setCurrentHighlight(long left, long top, long width, long height) {
    // A rectangle on the current page in points: left, top, width, height.
    return guarded([&] {
        if (width <= 0 || height <= 0) return E_INVALIDARG;
        // Size turns into far edges: 10, 20, 30, 5 gives 10, 20, 40, 25. The sums are made in
        // float, so large long values cannot overflow.
        view_.setHighlight(HighlightRect{float(left), float(top), float(left) + width, float(top) + height});
        return S_OK;
    });
}

HRESULT ReaderControl::postMessage(VARIANT message) {
    return guarded([&] {
        // The message goes to the handler object's onMessage, if the host set one, and is
        // announced through the OnMessage event.
        const VARIANT& held = messageHandler_.get();
        if (held.vt == VT_DISPATCH && held.pdispVal) {
            IDispatch* handler = held.pdispVal;
            OLECHAR name[] = L"onMessage";
            LPOLESTR names[] = {name};
            DISPID id = DISPID_UNKNOWN;
            // A handler that does not know the name is passed over silently.
            if (SUCCEEDED(handler->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) {
                VARIANT arg = message;  // by value, still owned by the caller
                DISPPARAMS params = {&arg, nullptr, 1, 0};
                // The outcome is ignored, so a handler that fails does not hold back the event.
                handler->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
            }
        }
        // Fired with or without a handler. It carries no arguments, so sinks learn that a message
        // came but not its content.
        events_.fire(kDispidOnMessage);
        return S_OK;
    });
}

HRESULT ReaderControl::get_messageHandler(VARIANT* handler) {
    if (!handler) return E_POINTER;
    return messageHandler_.copyTo(handler);
}

HRESULT ReaderControl::set_messageHandler(VARIANT handler) {
    return guarded([&] { return messageHandler_.copyFrom(handler); });
}

HRESULT ReaderControl::execCommand(VARIANT command) {
    return guarded([&]() -> HRESULT {
        Variant name;
        // Converts into a separate variant, which leaves the caller's untouched. Numbers convert
        // as well, but their text matches no command below.
        if (FAILED(VariantChangeType(name.put(), &command, 0, VT_BSTR))) return E_INVALIDARG;
        // A null BSTR is a valid empty string, but std::wstring must not be built from a null
        // pointer.
        const BSTR b = name.get().bstrVal;
        const std::wstring c = b ? std::wstring(b, SysStringLen(b)) : L"";
        if (equalsNoCase(c, L"gotoFirstPage")) return gotoFirstPage();
        if (equalsNoCase(c, L"gotoLastPage")) return gotoLastPage();
        if (equalsNoCase(c, L"gotoNextPage")) return gotoNextPage();
        if (equalsNoCase(c, L"gotoPreviousPage")) return gotoPreviousPage();
        if (equalsNoCase(c, L"goBack")) return goBackwardStack();
        if (equalsNoCase(c, L"goForward")) return goForwardStack();
        if (equalsNoCase(c, L"selectAll")) { view_.selectAll(); return S_OK; }
        if (equalsNoCase(c, L"copy")) { copyRequested(); return S_OK; }
        // The steps multiply, so zoomOut undoes zoomIn: 100 goes to 125 and back to 100, and from
        // 100 zoomOut gives 80.
        if (equalsNoCase(c, L"zoomIn")) { view_.setZoomPercent(view_.zoomPercent() * kZoomStep); return S_OK; }
        if (equalsNoCase(c, L"zoomOut")) { view_.setZoomPercent(view_.zoomPercent() / kZoomStep); return S_OK; }
        if (equalsNoCase(c, L"print")) return printWithDialog();
        return E_INVALIDARG;
    });
}

}  // namespace reader
