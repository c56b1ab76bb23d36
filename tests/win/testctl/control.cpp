/*
 * A scriptable ActiveX control that logs the calls it gets and takes its failures, property value
 * and events from environment switches. The host sets a client site and calls DoVerb;
 * ActivateInPlace then fetches the in-place site and frame and makes the window, and
 * InPlaceDeactivate undoes this. UIActivate registers the object with the frame, which can then
 * offer it keys through TranslateAccelerator. Those keys and the ones WndProc receives meet in
 * HandleKey, and the log names the route. Slot calls and Invoke go through shim_, and events go
 * out through sink_.
 */
#include "control.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "config.h"

namespace testctl {

const CLSID kClsid = {0xCA8A9780, 0x280D, 0x11CF, {0xA2, 0x4D, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const IID kIidShim = {0x3B813CE7, 0x7C10, 0x4F84, {0xAD, 0x06, 0x9D, 0xF7, 0x6D, 0x97, 0xA9, 0xAA}};
const IID kIidEvents = {0xE790E1D1, 0x9DE8, 0x4853, {0x8A, 0xC6, 0x93, 0x3D, 0x4F, 0xD9, 0xC9, 0x27}};

LONG g_objects = 0;

namespace {

constexpr char kWindowClass[] = "TestCtlWindow";
// Cookie handed out for the one event sink.
constexpr DWORD kSinkCookie = 7;
// Cookie handed out for an IOleObject advise sink, which is not kept.
constexpr DWORD kAdviseCookie = 1;

void RegisterWindowClass() {
    static bool done = false;
    if (done) return;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Control::WndProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kWindowClass;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    // The class belongs to the DLL's own module.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&RegisterWindowClass), &wc.hInstance);
    RegisterClassA(&wc);
    done = true;
}

// The top bit of the SHORT means the key is down, which makes the value negative. GetKeyState
// follows the messages this thread has taken from its queue, so it fits the key message being
// handled.
bool CtrlDown() { return GetKeyState(VK_CONTROL) < 0; }

}  // namespace

// shim_ carries a pointer back to this object, so calls through its table can find it.
Control::Control() : shim_{kShimVtbl, this} {
    InterlockedIncrement(&g_objects);
    Log("create");
}

// Releases whatever the host left in place; after InPlaceDeactivate the window, frame and in-place
// site are already gone. The window goes first, because its last messages still reach WndProc with
// this object.
Control::~Control() {
    if (hwnd_) DestroyWindow(hwnd_);
    if (sink_) sink_->Release();
    if (frame_) frame_->Release();
    if (inPlaceSite_) inPlaceSite_->Release();
    if (site_) site_->Release();
    Log("destroy");
    InterlockedDecrement(&g_objects);
}

HRESULT Control::Query(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // IUnknown must give the same pointer on every query, as COM compares objects by it. The casts
    // choose the matching base, since each interface has its own table within the object.
    if (riid == IID_IUnknown || riid == IID_IOleObject)
        *ppv = static_cast<IOleObject*>(this);
    else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceObject)
        *ppv = static_cast<IOleInPlaceObject*>(this);
    else if (riid == IID_IOleInPlaceActiveObject)
        *ppv = static_cast<IOleInPlaceActiveObject*>(this);
    else if (riid == IID_IOleControl)
        *ppv = static_cast<IOleControl*>(this);
    else if (riid == IID_IPersistStreamInit)
        *ppv = static_cast<IPersistStreamInit*>(this);
    else if (riid == IID_IConnectionPointContainer)
        *ppv = static_cast<IConnectionPointContainer*>(this);
    else if (riid == IID_IDispatch)
        *ppv = &shim_;
    else if (riid == kIidShim) {
        Log("query shim");
        // The switch hides only the reader interface; IDispatch, answered above from the same
        // shim_, stays available.
        if (EnvFlag("TESTCTL_NO_SHIM")) return E_NOINTERFACE;
        *ppv = &shim_;
    }
    if (!*ppv) return E_NOINTERFACE;
    // The caller receives a counted reference, whichever interface it asked for.
    AddRefObj();
    return S_OK;
}

ULONG Control::AddRefObj() { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }

ULONG Control::ReleaseObj() {
    // The count is kept in a local because the object no longer exists after delete.
    LONG n = InterlockedDecrement(&refs_);
    if (n == 0) delete this;
    return static_cast<ULONG>(n);
}

// Common body of the reader interface's slots: logs the call, fires the requested events, then
// returns the slot's status, S_OK unless set. Events go out before the return, so a slot told to
// fail still fires them.
HRESULT Control::SlotCall(int slot, const std::string& what) {
    Log("slot " + std::to_string(slot) + " " + what);
    std::string fire = Env("TESTCTL_FIRE");
    // "1,2,3" fires 1, 2 and 3. Text that is no number ends the loop, so "1,x" fires only 1, and
    // an empty value fires nothing.
    for (char* p = &fire[0]; p && *p;) {
        char* end = nullptr;
        long id = std::strtol(p, &end, 10);
        if (end == p) break;
        Fire(id);
        p = (*end == ',') ? end + 1 : end;
    }
    return EnvStatus(("TESTCTL_HR_" + std::to_string(slot)).c_str(), S_OK);
}

// Dispatch id 1 is the one property. A get reads TESTCTL_SRC afresh and does not look at src_,
// which holds the last value put.
HRESULT Control::InvokeSrc(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result) {
    if (id != 1) return DISP_E_MEMBERNOTFOUND;
    if (flags & DISPATCH_PROPERTYGET) {
        Log("invoke src get");
        if (!result) return E_POINTER;
        std::wstring v = EnvW(L"TESTCTL_SRC");
        VariantInit(result);
        result->vt = VT_BSTR;
        // The caller owns the string and frees it with the variant.
        result->bstrVal = SysAllocStringLen(v.data(), static_cast<UINT>(v.size()));
        return S_OK;
    }
    if (flags & DISPATCH_PROPERTYPUT) {
        if (!params || params->cArgs != 1 || params->rgvarg[0].vt != VT_BSTR)
            return DISP_E_TYPEMISMATCH;
        BSTR b = params->rgvarg[0].bstrVal;
        // A null BSTR counts as an empty string in Automation, so it is accepted and stored as
        // one.
        src_.assign(b ? b : L"", b ? SysStringLen(b) : 0);
        std::string narrow(src_.begin(), src_.end());
        Log("invoke src put " + narrow);
        return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
}

void Control::Fire(DISPID id) {
    // Logged before the sink is looked at, so the line shows an attempt even when nobody is
    // connected.
    Log("fire " + std::to_string(id));
    if (!sink_) return;
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    sink_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, nullptr, nullptr,
                  nullptr);
}

// IOleObject ------------------------------------------------------------------------------

STDMETHODIMP Control::SetClientSite(IOleClientSite* site) {
    Log(site ? "set client site" : "clear client site");
    // The new site is counted before the old one is released, so setting the same site again
    // cannot destroy it in between.
    if (site) site->AddRef();
    if (site_) site_->Release();
    site_ = site;
    return S_OK;
}

STDMETHODIMP Control::GetClientSite(IOleClientSite** site) {
    if (!site) return E_POINTER;
    *site = site_;
    if (site_) site_->AddRef();
    return S_OK;
}

STDMETHODIMP Control::Close(DWORD) {
    Log("close");
    // Keeps site_; the host drops that with SetClientSite(nullptr).
    InPlaceDeactivate();
    return S_OK;
}

// The requested failure comes before any change, so a failed activation leaves no window. The
// parent passed in is handed on, but ActivateInPlace takes the parent from the site.
STDMETHODIMP Control::DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND parent, LPCRECT) {
    Log("doverb " + std::to_string(verb));
    HRESULT hr = EnvStatus("TESTCTL_ACTIVATE_HR", S_OK);
    if (FAILED(hr)) return hr;
    if (site && !site_) SetClientSite(site);
    switch (verb) {
    case OLEIVERB_SHOW:
    case OLEIVERB_INPLACEACTIVATE:
        return ActivateInPlace(parent, false);
    case OLEIVERB_UIACTIVATE:
    case OLEIVERB_PRIMARY:
        return ActivateInPlace(parent, true);
    case OLEIVERB_HIDE:
        if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
        return S_OK;
    default:
        // A success status, so FAILED does not catch an unknown verb.
        return OLEOBJ_S_INVALIDVERB;
    }
}

HRESULT Control::ActivateInPlace(HWND, bool uiActivate) {
    // With a window already there, activation comes down to the UI part, so a repeated verb makes
    // no second window.
    if (!hwnd_) {
        if (!site_) return E_UNEXPECTED;
        if (!inPlaceSite_ &&
            FAILED(site_->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&inPlaceSite_))))
            return E_NOINTERFACE;
        // Compared with S_OK because a site refuses with S_FALSE, which SUCCEEDED would let
        // through.
        if (inPlaceSite_->CanInPlaceActivate() != S_OK) return E_FAIL;
        inPlaceSite_->OnInPlaceActivate();
        HWND parent = nullptr;
        inPlaceSite_->GetWindow(&parent);
        IOleInPlaceUIWindow* doc = nullptr;
        RECT pos = {}, clip = {};
        OLEINPLACEFRAMEINFO info = {};
        info.cb = sizeof info;
        // A frame can be left from an earlier attempt that got this far but made no window; it is
        // released before GetWindowContext overwrites the pointer.
        if (frame_) {
            frame_->Release();
            frame_ = nullptr;
        }
        inPlaceSite_->GetWindowContext(&frame_, &doc, &pos, &clip, &info);
        if (doc) doc->Release();
        RegisterWindowClass();
        HINSTANCE inst = nullptr;
        GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCSTR>(&Control::WndProc), &inst);
        // The site decides parent and position; the right and bottom edges become a width and
        // height. The last argument hands this object to WndProc in WM_NCCREATE.
        hwnd_ = CreateWindowExA(0, kWindowClass, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, pos.left,
                                pos.top, pos.right - pos.left, pos.bottom - pos.top, parent, nullptr,
                                inst, this);
        if (!hwnd_) return E_FAIL;
        Log("window created");
    }
    if (uiActivate) {
        // SetFocus sends WM_SETFOCUS, whose handler calls UIActivate again; that second call finds
        // uiActive_ set and returns, so the site is told once.
        UIActivate();
        SetFocus(hwnd_);
    }
    return S_OK;
}

void Control::UIActivate() {
    if (uiActive_ || !inPlaceSite_) return;
    // Set before the site and frame are called, so a call back into the control during them does
    // not activate it twice.
    uiActive_ = true;
    Log("ui activate");
    inPlaceSite_->OnUIActivate();
    // From here on the frame knows which object to offer key messages to.
    if (frame_) frame_->SetActiveObject(static_cast<IOleInPlaceActiveObject*>(this), L"testctl");
}

STDMETHODIMP Control::GetUserClassID(CLSID* id) {
    if (!id) return E_POINTER;
    *id = kClsid;
    return S_OK;
}

STDMETHODIMP Control::SetExtent(DWORD, SIZEL* size) {
    if (!size) return E_POINTER;
    extent_ = *size;
    Log("set extent " + std::to_string(size->cx) + " " + std::to_string(size->cy));
    return S_OK;
}

STDMETHODIMP Control::GetExtent(DWORD, SIZEL* size) {
    if (!size) return E_POINTER;
    *size = extent_;
    return S_OK;
}

STDMETHODIMP Control::Advise(IAdviseSink*, DWORD* cookie) {
    if (cookie) *cookie = kAdviseCookie;
    return S_OK;
}

// Serves both IOleObject and IConnectionPoint, which declare the same method. The cookies tell
// them apart: 7 drops the event sink, while 1, from the other Advise, has nothing to release.
STDMETHODIMP Control::Unadvise(DWORD cookie) {
    if (cookie == kSinkCookie && sink_) {
        Log("event unadvise");
        sink_->Release();
        sink_ = nullptr;
    }
    return S_OK;
}

STDMETHODIMP Control::GetMiscStatus(DWORD, DWORD* status) {
    if (!status) return E_POINTER;
    *status = OLEMISC_RECOMPOSEONRESIZE | OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_INSIDEOUT |
              OLEMISC_CANTLINKINSIDE | OLEMISC_SETCLIENTSITEFIRST;
    return S_OK;
}

// In place ---------------------------------------------------------------------------------

STDMETHODIMP Control::GetWindow(HWND* hwnd) {
    if (!hwnd) return E_POINTER;
    // The window itself may well exist; the switch only keeps it from the host.
    if (EnvFlag("TESTCTL_NO_WINDOW")) {
        *hwnd = nullptr;
        return E_FAIL;
    }
    *hwnd = hwnd_;
    return hwnd_ ? S_OK : E_FAIL;
}

STDMETHODIMP Control::InPlaceDeactivate() {
    // Must come first: it tells the frame and the in-place site, which are released further down.
    // Every step checks its pointer, so a second call, as when Close follows, does nothing.
    UIDeactivate();
    if (hwnd_) {
        DestroyWindow(hwnd_);
        hwnd_ = nullptr;
        if (inPlaceSite_) inPlaceSite_->OnInPlaceDeactivate();
    }
    if (frame_) {
        frame_->Release();
        frame_ = nullptr;
    }
    if (inPlaceSite_) {
        inPlaceSite_->Release();
        inPlaceSite_ = nullptr;
    }
    return S_OK;
}

STDMETHODIMP Control::UIDeactivate() {
    // Without an earlier UIActivate there is nothing to undo, so the site gets one OnUIDeactivate
    // for each OnUIActivate.
    if (!uiActive_) return S_OK;
    uiActive_ = false;
    if (frame_) frame_->SetActiveObject(nullptr, nullptr);
    if (inPlaceSite_) inPlaceSite_->OnUIDeactivate(FALSE);
    return S_OK;
}

STDMETHODIMP Control::SetObjectRects(LPCRECT pos, LPCRECT) {
    if (pos && hwnd_)
        MoveWindow(hwnd_, pos->left, pos->top, pos->right - pos->left, pos->bottom - pos->top, TRUE);
    return S_OK;
}

STDMETHODIMP Control::TranslateAccelerator(LPMSG msg) {
    // S_OK says the key is used up and the host should not dispatch it; S_FALSE lets it go on to
    // the window.
    if (msg && msg->message == WM_KEYDOWN && HandleKey(msg->wParam, "accel")) return S_OK;
    return S_FALSE;
}

STDMETHODIMP Control::GetControlInfo(CONTROLINFO* info) {
    if (!info) return E_POINTER;
    info->hAccel = nullptr;
    info->cAccel = 0;
    info->dwFlags = 0;
    return S_OK;
}

// Persistence -------------------------------------------------------------------------------

STDMETHODIMP Control::GetClassID(CLSID* id) { return GetUserClassID(id); }

// Logs the whole stream as hex, two digits a byte, so 00 09 becomes "0009". A read shorter than
// the buffer marks the end: 12 bytes take one read.
STDMETHODIMP Control::Load(IStream* stream) {
    if (!stream) return E_POINTER;
    std::string hex;
    unsigned char buf[64];
    ULONG got = 0;
    while (SUCCEEDED(stream->Read(buf, sizeof buf, &got)) && got > 0) {
        for (ULONG i = 0; i < got; ++i) {
            char h[4];
            std::snprintf(h, sizeof h, "%02X", buf[i]);
            hex += h;
        }
        if (got < sizeof buf) break;
    }
    Log("load " + hex);
    return S_OK;
}

STDMETHODIMP Control::Save(IStream* stream, BOOL) {
    if (!stream) return E_POINTER;
    // Three LONGs, 12 bytes, as GetSizeMax reports. 0x900 is stored low byte first, as 00 09 00
    // 00, the way the test's stored data begins.
    LONG data[3] = {0x900, extent_.cx, extent_.cy};
    return stream->Write(data, sizeof data, nullptr);
}

STDMETHODIMP Control::GetSizeMax(ULARGE_INTEGER* size) {
    if (!size) return E_POINTER;
    size->QuadPart = 12;
    return S_OK;
}

STDMETHODIMP Control::InitNew() {
    Log("init new");
    return S_OK;
}

// Events -------------------------------------------------------------------------------------

STDMETHODIMP Control::FindConnectionPoint(REFIID riid, IConnectionPoint** cp) {
    if (!cp) return E_POINTER;
    *cp = nullptr;
    if (riid != kIidEvents) return CONNECT_E_NOCONNECTION;
    *cp = static_cast<IConnectionPoint*>(this);
    // The control is its own connection point, so this reference keeps the whole object alive.
    AddRefObj();
    return S_OK;
}

STDMETHODIMP Control::GetConnectionInterface(IID* iid) {
    if (!iid) return E_POINTER;
    *iid = kIidEvents;
    return S_OK;
}

STDMETHODIMP Control::GetConnectionPointContainer(IConnectionPointContainer** cpc) {
    if (!cpc) return E_POINTER;
    *cpc = this;
    AddRefObj();
    return S_OK;
}

STDMETHODIMP Control::Advise(IUnknown* sink, DWORD* cookie) {
    if (!sink || !cookie) return E_POINTER;
    // Room for one sink: the host must unadvise before another can connect.
    if (sink_) return CONNECT_E_ADVISELIMIT;
    IDispatch* d = nullptr;
    // A sink may know the event interface or only IDispatch; either pointer is used as IDispatch.
    // The reference from the query that succeeds is kept in sink_ until Unadvise or the
    // destructor.
    if (FAILED(sink->QueryInterface(kIidEvents, reinterpret_cast<void**>(&d))) &&
        FAILED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&d))))
        return CONNECT_E_CANNOTCONNECT;
    sink_ = d;
    *cookie = kSinkCookie;
    Log("event advise");
    return S_OK;
}

// Window and keys ------------------------------------------------------------------------------

void Control::SelectAll(const char* route) { Log(std::string("select all ") + route); }

void Control::Copy(const char* route) {
    // Logged before the clipboard is opened, so the line records the request, not its success.
    Log(std::string("copy ") + route);
    std::wstring text = EnvW(L"TESTCTL_CLIP");
    if (!OpenClipboard(hwnd_)) return;
    EmptyClipboard();
    // One character more than the text, for the terminator that c_str supplies.
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    if (mem) {
        std::memcpy(GlobalLock(mem), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
        GlobalUnlock(mem);
        // The clipboard owns the memory once it accepts it, so only a refused block is freed here.
        if (!SetClipboardData(CF_UNICODETEXT, mem)) GlobalFree(mem);
    }
    CloseClipboard();
}

// The caller's route ends up in the log and shows which way the key came. Letter keys have the
// code of their capital letter, so 'A' matches with or without Shift. False means the key was not
// used.
bool Control::HandleKey(WPARAM vk, const char* route) {
    if (!CtrlDown()) return false;
    if (vk == 'A') {
        SelectAll(route);
        return true;
    }
    if (vk == 'C') {
        Copy(route);
        return true;
    }
    return false;
}

LRESULT CALLBACK Control::WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
        // Ties the window to its object. Messages that arrive before WM_NCCREATE find no object
        // and get the default handling.
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    auto* self = reinterpret_cast<Control*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (self) {
        switch (msg) {
        case WM_SETFOCUS:
            Log("focus");
            self->UIActivate();
            return 0;
        case WM_KEYDOWN:
            if (self->HandleKey(wp, "key")) return 0;
            break;
        case WM_COPY:
            self->Copy("wm_copy");
            return 0;
        case WM_LBUTTONDOWN:
            // A click takes the focus, and the WM_SETFOCUS that follows activates the UI.
            SetFocus(hwnd);
            return 0;
        case WM_NCDESTROY:
            // The last message a window gets; clearing the pointer cuts the tie to the object,
            // which may outlive the window.
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
            break;
        default:
            break;
        }
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace testctl
