// The OLE side of the control: identity, embedding, in-place activation, keys, persistence.
#include "control/reader_control.h"

#include <olectl.h>

#include "control/connection_point_enum.h"
#include "control/ids.h"
#include "copy/clipboard_text.h"
#include "document/loaded_document.h"
#include "server/module.h"
#include "util/guard.h"

namespace reader {
namespace {

// Size of a new control until a host says otherwise: 3 inches square, in HIMETRIC.
constexpr LONG kDefaultExtent = 7620;
// The stored control data: a version word, then width and height in HIMETRIC. Its layout and the
// version 0x900 are the program's documented behaviour (the form stores these 12 bytes).
constexpr ULONG kStoredBytes = 12;
constexpr DWORD kStoredVersion = 0x900;
// The control asks to be active whenever it is visible, and asks the host for its client site
// before its data is loaded.
constexpr DWORD kMiscStatus = OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT |
                              OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST;
// The largest extent taken from stored data (about 10 m); anything larger is damage.
constexpr LONG kMaxExtent = 1000000;

// Assembled byte by byte, so the result does not depend on alignment or the machine's byte order:
// C4 1D 00 00 gives 0x1DC4, which is 7620. Each byte is widened to DWORD first, because shifting a
// promoted int by 24 could run into the sign bit.
DWORD readLe32(const BYTE* p) { return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24; }
void writeLe32(BYTE* p, DWORD v) { for (int i = 0; i < 4; ++i) p[i] = BYTE(v >> (8 * i)); }

}  // namespace

// The event source is given this object as its owner and passes its AddRef and Release on to it.
// objectCreated is matched by objectDestroyed in the destructor, and the two must stay paired.
ReaderControl::ReaderControl() : events_(static_cast<IConnectionPointContainer*>(this)), view_(*this) {
    extent_.cx = extent_.cy = kDefaultExtent;
    objectCreated();
}

ReaderControl::~ReaderControl() {
    // The window is destroyed while all members still exist, since the view was built with a
    // reference to this object and may call back into it.
    view_.destroy();
    objectDestroyed();
}

// ---- IUnknown

HRESULT ReaderControl::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // Each cast selects a different base and so a different pointer and method table; returning
    // plain this would give callers the wrong table. IUnknown must give the same pointer each
    // time, because COM compares those pointers to tell whether two interfaces belong to one
    // object.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleObject)) *out = static_cast<IOleObject*>(this);
    else if (IsEqualIID(iid, IID_IOleWindow) || IsEqualIID(iid, IID_IOleInPlaceObject))
        *out = static_cast<IOleInPlaceObject*>(this);
    else if (IsEqualIID(iid, IID_IOleInPlaceActiveObject)) *out = static_cast<IOleInPlaceActiveObject*>(this);
    else if (IsEqualIID(iid, IID_IOleControl)) *out = static_cast<IOleControl*>(this);
    // The first five slots of IPersistStreamInit are those of IPersistStream.
    else if (IsEqualIID(iid, IID_IPersistStreamInit) || IsEqualIID(iid, IID_IPersistStream) ||
             IsEqualIID(iid, IID_IPersist))
        *out = static_cast<IPersistStreamInit*>(this);
    else if (IsEqualIID(iid, IID_IConnectionPointContainer)) *out = static_cast<IConnectionPointContainer*>(this);
    else if (IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, IID_IAcroAXDocShim)) *out = static_cast<IAcroAXDocShim*>(this);
    else return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG ReaderControl::AddRef() { return InterlockedIncrement(&refs_); }

ULONG ReaderControl::Release() {
    // The count is kept in a local because the object, refs_ included, may be gone by the return.
    // With refs_ set back to 1, an AddRef and Release pair during destruction goes to 2 and back
    // to 1, never again to 0.
    ULONG n = InterlockedDecrement(&refs_);
    if (n == 0) {
        refs_ = 1;  // guard against a release from inside the destructor's calls
        delete this;
    }
    return n;
}

// ---- IOleObject

HRESULT ReaderControl::SetClientSite(IOleClientSite* site) {
    return guarded([&] {
        if (!site) {
            // A null site means that the host is letting go. The control leaves its in-place state
            // before the stored site is dropped.
            if (inPlace_) InPlaceDeactivate();
        }
        site_ = site;
        return S_OK;
    });
}

HRESULT ReaderControl::GetClientSite(IOleClientSite** site) {
    if (!site) return E_POINTER;
    *site = site_.get();
    // The caller gets its own reference and must release it. Having no site is not an error: the
    // result is null with S_OK.
    if (*site) (*site)->AddRef();
    return S_OK;
}

HRESULT ReaderControl::SetHostNames(LPCOLESTR, LPCOLESTR) { return S_OK; }

HRESULT ReaderControl::Close(DWORD) {
    return guarded([&] {
        // Deactivation comes first, so that advise sinks hear of the close when the window is
        // already gone. The save option is ignored.
        InPlaceDeactivate();
        if (adviseHolder_) adviseHolder_->SendOnClose();
        return S_OK;
    });
}

HRESULT ReaderControl::SetMoniker(DWORD, IMoniker*) { return E_NOTIMPL; }
HRESULT ReaderControl::GetMoniker(DWORD, DWORD, IMoniker** mk) {
    if (mk) *mk = nullptr;
    return E_NOTIMPL;
}
HRESULT ReaderControl::InitFromData(IDataObject*, BOOL, DWORD) { return E_NOTIMPL; }
HRESULT ReaderControl::GetClipboardData(DWORD, IDataObject** data) {
    if (data) *data = nullptr;
    return E_NOTIMPL;
}

HRESULT ReaderControl::DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND parent, LPCRECT pos) {
    return guarded([&] {
        // The site passed with a verb only fills a gap; one set through SetClientSite is kept.
        if (site && !site_) site_ = site;
        switch (verb) {
        case OLEIVERB_PRIMARY:
        case OLEIVERB_SHOW:
        case OLEIVERB_OPEN:
        case OLEIVERB_UIACTIVATE: return activateInPlace(parent, pos, true);
        case OLEIVERB_INPLACEACTIVATE: return activateInPlace(parent, pos, false);
        case OLEIVERB_HIDE:
            if (view_.hwnd()) ShowWindow(view_.hwnd(), SW_HIDE);
            return S_OK;
        default:
            // An unknown positive verb still activates the control as the primary verb does, and
            // OLEOBJ_S_INVALIDVERB then tells the host that the number was not known. Unknown
            // negative verbs do nothing and get E_NOTIMPL.
            if (verb > 0) {
                HRESULT hr = activateInPlace(parent, pos, true);
                return FAILED(hr) ? hr : OLEOBJ_S_INVALIDVERB;
            }
            return E_NOTIMPL;
        }
    });
}

HRESULT ReaderControl::EnumVerbs(IEnumOLEVERB** verbs) {
    if (!verbs) return E_POINTER;
    return OleRegEnumVerbs(CLSID_AcroPDF, verbs);
}

HRESULT ReaderControl::Update() { return S_OK; }
HRESULT ReaderControl::IsUpToDate() { return S_OK; }

HRESULT ReaderControl::GetUserClassID(CLSID* clsid) {
    if (!clsid) return E_POINTER;
    *clsid = CLSID_AcroPDF;
    return S_OK;
}

HRESULT ReaderControl::GetUserType(DWORD form, LPOLESTR* type) {
    if (!type) return E_POINTER;
    // The size includes the terminator: 18 characters and the null make 38 bytes. The memory comes
    // from the COM task allocator because the caller frees it with CoTaskMemFree. The same name is
    // given for every form asked for.
    const std::size_t bytes = (wcslen(kUserTypeName) + 1) * sizeof(wchar_t);
    *type = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
    if (!*type) return E_OUTOFMEMORY;
    memcpy(*type, kUserTypeName, bytes);
    (void)form;
    return S_OK;
}

HRESULT ReaderControl::SetExtent(DWORD aspect, SIZEL* size) {
    if (!size) return E_POINTER;
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    // Only records the size in HIMETRIC, which GetExtent and Save hand back. The window is not
    // resized here; that happens through SetObjectRects, in pixels.
    extent_ = *size;
    return S_OK;
}

HRESULT ReaderControl::GetExtent(DWORD aspect, SIZEL* size) {
    if (!size) return E_POINTER;
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    *size = extent_;
    return S_OK;
}

HRESULT ReaderControl::Advise(IAdviseSink* sink, DWORD* cookie) {
    return guarded([&] {
        // The holder is created with the first Advise. Until then Unadvise reports no connection
        // and Close has nobody to notify.
        if (!adviseHolder_) {
            HRESULT hr = CreateOleAdviseHolder(adviseHolder_.put());
            if (FAILED(hr)) return hr;
        }
        return adviseHolder_->Advise(sink, cookie);
    });
}

HRESULT ReaderControl::Unadvise(DWORD cookie) {
    if (!adviseHolder_) return OLE_E_NOCONNECTION;
    return adviseHolder_->Unadvise(cookie);
}

HRESULT ReaderControl::EnumAdvise(IEnumSTATDATA** e) {
    if (!e) return E_POINTER;
    *e = nullptr;
    return adviseHolder_ ? adviseHolder_->EnumAdvise(e) : E_FAIL;
}

HRESULT ReaderControl::GetMiscStatus(DWORD, DWORD* status) {
    if (!status) return E_POINTER;
    *status = kMiscStatus;
    return S_OK;
}

HRESULT ReaderControl::SetColorScheme(LOGPALETTE*) { return E_NOTIMPL; }

// ---- in-place activation

HRESULT ReaderControl::activateInPlace(HWND parent, LPCRECT pos, bool ui) {
    // The first activation negotiates with the site and creates the window; a later one only moves
    // it, and only if a position is given. Both then show the window and, if asked, make the
    // control UI active.
    if (!inPlace_) {
        if (!site_) return E_UNEXPECTED;
        inPlaceSite_ = site_.query<IOleInPlaceSite>(IID_IOleInPlaceSite);
        if (!inPlaceSite_) return E_NOINTERFACE;
        // Compared with S_OK, not tested with FAILED, because a site refuses with S_FALSE, which
        // is a success code.
        if (inPlaceSite_->CanInPlaceActivate() != S_OK) {
            inPlaceSite_.reset();
            return E_FAIL;
        }
        // From here on the site counts the control as active, so the failure path below must call
        // OnInPlaceDeactivate to balance this.
        inPlaceSite_->OnInPlaceActivate();
        HWND window = nullptr;
        // The site's own window is preferred as parent; the one passed with the verb is the
        // fallback.
        if (FAILED(inPlaceSite_->GetWindow(&window)) || !window) window = parent;
        RECT position = {0, 0, 0, 0}, clip = {0, 0, 0, 0};
        OLEINPLACEFRAMEINFO info = {sizeof(info)};
        frame_.reset();
        uiWindow_.reset();
        inPlaceSite_->GetWindowContext(frame_.put(), uiWindow_.put(), &position, &clip, &info);
        // A position given by the caller overrides the one from the site's window context.
        if (pos) position = *pos;
        if (!window || !view_.create(window, position)) {
            inPlaceSite_->OnInPlaceDeactivate();
            inPlaceSite_.reset();
            frame_.reset();
            uiWindow_.reset();
            return E_FAIL;
        }
        // Set only when the window exists, so a failed attempt leaves the control inactive and can
        // be repeated.
        inPlace_ = true;
    } else if (pos) {
        view_.moveTo(*pos);
    }
    ShowWindow(view_.hwnd(), SW_SHOW);
    return ui ? uiActivate() : S_OK;
}

HRESULT ReaderControl::uiActivate() {
    if (!inPlace_) return E_UNEXPECTED;
    if (!uiActive_) {
        // The flag is set before the host is called and the focus moved. viewFocused comes back
        // into this method, and a nested call then skips the announcements; the GetFocus test
        // likewise keeps it from setting the focus again.
        uiActive_ = true;
        if (inPlaceSite_) inPlaceSite_->OnUIActivate();
        if (frame_) frame_->SetActiveObject(static_cast<IOleInPlaceActiveObject*>(this), kUserTypeName);
        if (uiWindow_) uiWindow_->SetActiveObject(static_cast<IOleInPlaceActiveObject*>(this), kUserTypeName);
    }
    if (view_.hwnd() && GetFocus() != view_.hwnd()) SetFocus(view_.hwnd());
    return S_OK;
}

void ReaderControl::viewFocused() {
    // Focus changes outside the in-place state, such as during teardown, are ignored. Otherwise
    // the control becomes UI active and the site, if it has a control site, is told that the focus
    // is inside.
    if (!inPlace_) return;
    uiActivate();
    if (site_) {
        ComPtr<IOleControlSite> cs = site_.query<IOleControlSite>(IID_IOleControlSite);
        if (cs) cs->OnFocus(TRUE);
    }
}

HRESULT ReaderControl::GetWindow(HWND* hwnd) {
    if (!hwnd) return E_POINTER;
    *hwnd = view_.hwnd();
    return *hwnd ? S_OK : E_FAIL;
}

HRESULT ReaderControl::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

HRESULT ReaderControl::InPlaceDeactivate() {
    return guarded([&] {
        if (!inPlace_) return S_OK;
        // UI deactivation must come first, since it still needs the frame, the UI window and the
        // site, which are released below.
        UIDeactivate();
        // Cleared before the window is destroyed, so that a nested InPlaceDeactivate or
        // viewFocused returns at once.
        inPlace_ = false;
        view_.destroy();
        // A local reference keeps the site alive for the last call, while the member is already
        // empty if the site calls back in.
        ComPtr<IOleInPlaceSite> site = inPlaceSite_;
        inPlaceSite_.reset();
        frame_.reset();
        uiWindow_.reset();
        if (site) site->OnInPlaceDeactivate();
        return S_OK;
    });
}

HRESULT ReaderControl::UIDeactivate() {
    return guarded([&] {
        if (!uiActive_) return S_OK;
        // Cleared first, so a nested call does nothing. The UI window and the frame then lose
        // their active object before the site is told; FALSE says that no undo state is kept.
        uiActive_ = false;
        if (uiWindow_) uiWindow_->SetActiveObject(nullptr, nullptr);
        if (frame_) frame_->SetActiveObject(nullptr, nullptr);
        if (inPlaceSite_) inPlaceSite_->OnUIDeactivate(FALSE);
        return S_OK;
    });
}

HRESULT ReaderControl::SetObjectRects(LPCRECT pos, LPCRECT) {
    if (!pos) return E_POINTER;
    return guarded([&] {
        // Only the position is applied; the clip rectangle is not used.
        view_.moveTo(*pos);
        return S_OK;
    });
}

HRESULT ReaderControl::ReactivateAndUndo() { return INPLACE_E_NOTUNDOABLE; }

// ---- IOleInPlaceActiveObject

HRESULT ReaderControl::TranslateAccelerator(LPMSG msg) {
    if (!msg) return E_POINTER;
    return guarded([&]() -> HRESULT {
        // Only keys meant for the view: a host may route other windows' keys here too.
        if (msg->message != WM_KEYDOWN || !view_.hwnd() || msg->hwnd != view_.hwnd()) return S_FALSE;
        // S_OK tells the host that the key was used up. S_FALSE leaves it to the host, so its own
        // shortcuts keep working.
        return view_.editChord(msg->wParam) ? S_OK : S_FALSE;
    });
}

HRESULT ReaderControl::OnFrameWindowActivate(BOOL) { return S_OK; }
HRESULT ReaderControl::OnDocWindowActivate(BOOL) { return S_OK; }
HRESULT ReaderControl::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) { return S_OK; }
HRESULT ReaderControl::EnableModeless(BOOL) { return S_OK; }

// ---- IOleControl

HRESULT ReaderControl::GetControlInfo(CONTROLINFO* info) {
    if (!info) return E_POINTER;
    // No accelerator table is offered; keys reach the control through TranslateAccelerator
    // instead.
    info->cb = sizeof(*info);
    info->hAccel = nullptr;
    info->cAccel = 0;
    info->dwFlags = 0;
    return S_OK;
}

HRESULT ReaderControl::OnMnemonic(MSG*) { return S_OK; }
HRESULT ReaderControl::OnAmbientPropertyChange(DISPID) { return S_OK; }

HRESULT ReaderControl::FreezeEvents(BOOL freeze) {
    // Freezes are counted, so two calls with TRUE need two with FALSE before events flow again. A
    // surplus FALSE has no effect.
    events_.freeze(freeze != FALSE);
    return S_OK;
}

// ---- IPersistStreamInit

HRESULT ReaderControl::GetClassID(CLSID* clsid) {
    if (!clsid) return E_POINTER;
    *clsid = CLSID_AcroPDF;
    return S_OK;
}

HRESULT ReaderControl::IsDirty() { return S_FALSE; }

HRESULT ReaderControl::Load(LPSTREAM stream) {
    if (!stream) return E_POINTER;
    return guarded([&] {
        BYTE data[kStoredBytes];
        ULONG got = 0;
        HRESULT hr = stream->Read(data, kStoredBytes, &got);
        if (FAILED(hr)) return hr;
        // A stream may deliver fewer bytes and still report success, so the count is checked
        // before the buffer is read.
        if (got < kStoredBytes) return E_FAIL;
        // Width is at bytes 4 to 7 and height at 8 to 11. The version word in front is not
        // examined. Values with the top bit set turn negative as LONG and fail the range test
        // below.
        const LONG w = LONG(readLe32(data + 4)), h = LONG(readLe32(data + 8));
        // Both sides must be in range or neither is taken. Bad sizes are no failure: the current
        // extent stays and the load succeeds.
        if (w > 0 && h > 0 && w <= kMaxExtent && h <= kMaxExtent) {
            extent_.cx = w;
            extent_.cy = h;
        }
        return S_OK;
    });
}

HRESULT ReaderControl::Save(LPSTREAM stream, BOOL) {
    if (!stream) return E_POINTER;
    return guarded([&] {
        BYTE data[kStoredBytes];
        // The layout must match what Load reads. A new control gives 00 09 00 00, then C4 1D 00 00
        // twice.
        writeLe32(data, kStoredVersion);
        writeLe32(data + 4, DWORD(extent_.cx));
        writeLe32(data + 8, DWORD(extent_.cy));
        ULONG written = 0;
        HRESULT hr = stream->Write(data, kStoredBytes, &written);
        if (FAILED(hr)) return hr;
        // A short write can come with a success code, so it is turned into an error here.
        return written == kStoredBytes ? S_OK : STG_E_CANTSAVE;
    });
}

HRESULT ReaderControl::GetSizeMax(ULARGE_INTEGER* size) {
    if (!size) return E_POINTER;
    size->QuadPart = kStoredBytes;
    return S_OK;
}

HRESULT ReaderControl::InitNew() {
    // A host calls this in place of Load for a new object, so it sets the same default as the
    // constructor.
    extent_.cx = extent_.cy = kDefaultExtent;
    return S_OK;
}

// ---- IConnectionPointContainer

HRESULT ReaderControl::EnumConnectionPoints(IEnumConnectionPoints** e) {
    if (!e) return E_POINTER;
    *e = nullptr;
    return guarded([&] {
        *e = ConnectionPointEnum::create({ComPtr<IConnectionPoint>(&events_)});
        return S_OK;
    });
}

HRESULT ReaderControl::FindConnectionPoint(REFIID iid, IConnectionPoint** cp) {
    if (!cp) return E_POINTER;
    *cp = nullptr;
    // There is a single connection point, for the control's own events; any other interface id has
    // none.
    if (!IsEqualIID(iid, DIID__IAcroAXDocShimEvents)) return CONNECT_E_NOCONNECTION;
    *cp = &events_;
    // The reference is counted on the control itself, because the event source passes AddRef on to
    // its owner.
    events_.AddRef();
    return S_OK;
}

// ---- copy: engine text to the clipboard

void ReaderControl::copyRequested() {
    // Text selected with the mouse is copied as it is. Otherwise a copy takes the whole
    // document, with nothing selected as well: a host may send WM_COPY before its queued Ctrl+A
    // has been handled.
    if (!doc_) return;
    const std::wstring selected = view_.selectedText();
    if (!selected.empty()) {
        if (!putClipboardText(view_.hwnd(), selected)) reportError(L"the clipboard could not be opened");
        return;
    }
    bool complete = false;
    const std::wstring& text = doc_->text(
        [&](int done, int total) {
            view_.showProgress(L"Copying text, page", done, total);
            return true;
        },
        &complete);
    view_.endProgress();
    if (!complete) return;
    if (!putClipboardText(view_.hwnd(), text)) reportError(L"the clipboard could not be opened");
}

void ReaderControl::reportError(const std::wstring& message) {
    // Stored before the event is fired, because the event carries no text. While events are
    // frozen, the message is kept though no sink is called.
    lastError_ = message;
    events_.fire(kDispidOnError);
}

}  // namespace reader
