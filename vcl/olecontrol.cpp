/*
 * Hosts an OLE control as a child window. InitializeControl creates the object, CompleteCreation
 * gives it its state, its site and an event sink, and CreateWnd activates it in place and adopts
 * the window it makes. Those stages must run in that order, though CreateWnd and DefaultDispatch
 * trigger the second one themselves if Loaded has not. Property calls go out through IDispatch,
 * while the site and sink call back into the Site methods and OleEventFired. ReleaseControl undoes
 * it all, starting with the window.
 */
#include "olecontrol.h"

#include "application.h"
#include "formstream.h"
#include "screendc.h"

namespace {

// OLE extents are in HIMETRIC units, not pixels: 96 pixels at 96 per inch give exactly
// kHimetricPerInch. Both axes have their own resolution.
SIZEL PixelsToHimetric(int width, int height) {
    const ScreenResolution ppi = ScreenPixelsPerInch();
    return SIZEL{MulDiv(width, kHimetricPerInch, ppi.x), MulDiv(height, kHimetricPerInch, ppi.y)};
}

// A stream over a copy of the stored bytes, positioned at its start.
TComInterface<IStream> StreamOver(const std::string& bytes) {
    TComInterface<IStream> stream;
    OleCheck(CreateStreamOnHGlobal(nullptr, TRUE, stream.OutParam()));
    ULONG written = 0;
    OleCheck(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written));
    LARGE_INTEGER zero = {};
    // Writing leaves the position at the end, where a Load would find nothing to read.
    OleCheck(stream->Seek(zero, STREAM_SEEK_SET, nullptr));
    return stream;
}

}  // namespace

TOleControl::TOleControl(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
    site_ = TComInterface<OleSite>(new OleSite(this));
}

TOleControl::~TOleControl() {
    ReleaseControl();
    // The control may still hold references to the site, so the site is detached from this object
    // before the object disappears.
    site_.Get()->Detach();
    site_.Reset();
    if (counted_ && controlData_) --controlData_->InstanceCount;
}

// The window goes first, because DestroyWnd needs inPlaceObject_ to deactivate the control. The
// sink is cut off before Close so that closing cannot fire events into a dying object. Each step
// is guarded, so a partly created control can be released too.
void TOleControl::ReleaseControl() {
    if (HandleAllocated()) DestroyHandle();
    inPlaceObject_.Reset();
    activeObject_.Reset();
    if (sink_) {
        sink_.Get()->Disconnect();
        sink_.Get()->Detach();
        sink_.Reset();
    }
    if (oleObject_) {
        oleObject_.Get()->Close(OLECLOSE_NOSAVE);
        if (clientSiteSet_) oleObject_.Get()->SetClientSite(nullptr);
    }
    dispatch_.Reset();
    oleControl_.Reset();
    persist_.Reset();
    oleObject_.Reset();
}

void TOleControl::InitializeControl() {
    InitControlData();
    if (!controlData_) throw EOleError("OLE control has no control data");
    // counted_ records that the increment happened, so the destructor takes back exactly that one,
    // even if a later step here throws.
    ++controlData_->InstanceCount;
    counted_ = true;

    TComInterface<IOleObject> obj;
    HRESULT hr = CoCreateInstance(controlData_->ClassID, nullptr,
                                  CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IOleObject,
                                  reinterpret_cast<void**>(obj.OutParam()));
    if (FAILED(hr) || !obj) throw EOleSysError(OleErrorMessage(hr), hr);
    oleObject_ = std::move(obj);

    OleCheck(oleObject_.Get()->GetMiscStatus(DVASPECT_CONTENT, &miscStatus_));
    // Some controls need their site before they load their state and say so with this flag; the
    // others get it in CompleteCreation, after loading.
    if (miscStatus_ & OLEMISC_SETCLIENTSITEFIRST) {
        OleCheck(oleObject_.Get()->SetClientSite(site_.Get()));
        clientSiteSet_ = true;
    }
    OleCheck(oleObject_.Get()->QueryInterface(IID_IPersistStreamInit,
                                              reinterpret_cast<void**>(persist_.OutParam())));
    // The control must answer GetExtent while the form loads (a failure ends the creation); the
    // size itself is not taken: the form's bounds decide it, handed over by SetExtent in CreateWnd.
    SIZEL ignoredExtent = {};
    OleCheck(oleObject_.Get()->GetExtent(DVASPECT_CONTENT, &ignoredExtent));
}

void TOleControl::SetControlDataBytes(const std::string& bytes) {
    storedData_ = bytes;
    // A separate flag, so that stored data of zero length still counts as stored and leads to Load
    // instead of InitNew.
    hasStoredData_ = true;
}

void TOleControl::CompleteCreation() {
    if (created_ || !oleObject_) return;
    // Set before the work, so a call arriving in the meantime returns at once. A step that throws
    // is not tried again.
    created_ = true;
    if (hasStoredData_) {
        TComInterface<IStream> stream = StreamOver(storedData_);
        OleCheck(persist_.Get()->Load(stream.Get()));
    } else {
        OleCheck(persist_.Get()->InitNew());
    }
    if (!clientSiteSet_) {
        OleCheck(oleObject_.Get()->SetClientSite(site_.Get()));
        clientSiteSet_ = true;
    }
    OleCheck(oleObject_.Get()->QueryInterface(IID_IOleControl,
                                              reinterpret_cast<void**>(oleControl_.OutParam())));
    OleCheck(oleObject_.Get()->QueryInterface(IID_IDispatch,
                                              reinterpret_cast<void**>(dispatch_.OutParam())));
    if (controlData_->EventCount > 0) {
        sink_ = TComInterface<OleEventSink>(new OleEventSink(this, controlData_->EventIID));
        sink_.Get()->Connect(oleObject_.Get());
    }
}

void TOleControl::Loaded() {
    TWinControl::Loaded();
    CompleteCreation();
}

// Completes creation on demand, so reading a property before Loaded fixes the state from the data
// stored so far. The result is null if no object was created.
TComInterface<IDispatch> TOleControl::DefaultDispatch() {
    CompleteCreation();
    return dispatch_;
}

bool TOleControl::ReadProperty(TReader& reader, const AnsiString& name, const TStreamValue& value) {
    if (name == "ControlData") {
        SetControlDataBytes(value.bytes);
        return true;
    }
    return TWinControl::ReadProperty(reader, name, value);
}

TNotifyEvent* TOleControl::EventHandler(int) { return nullptr; }

void TOleControl::CreateWnd() {
    CompleteCreation();
    RECT pos = BoundsRect();
    SIZEL extent = PixelsToHimetric(Width(), Height());
    oleObject_.Get()->SetExtent(DVASPECT_CONTENT, &extent);
    if (FAILED(oleObject_.Get()->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_.Get(), 0,
                                        ParentHandle(), &pos)))
        throw EOleError("OLE control activation failed");
    HWND w = nullptr;
    if (FAILED(oleObject_.Get()->QueryInterface(
            IID_IOleInPlaceObject, reinterpret_cast<void**>(inPlaceObject_.OutParam()))) ||
        FAILED(inPlaceObject_.Get()->GetWindow(&w)) || !w)
        throw EOleError("Could not obtain OLE control window handle");
    AttachHandle(w);
    // The control made this window itself, so the visible and enabled flags have to be applied
    // afterwards.
    if (!Visible()) ShowWindow(w, SW_HIDE);
    if (!Enabled()) EnableWindow(w, FALSE);
}

void TOleControl::DestroyWnd() {
    // The window belongs to the control: let it go, and have the control destroy it.
    DetachHandle();
    if (inPlaceObject_) inPlaceObject_.Get()->InPlaceDeactivate();
    inPlaceObject_.Reset();
    activeObject_.Reset();
    // Cleared so that UIActivate works again for the next window.
    uiActive_ = false;
}

void TOleControl::UIActivate() {
    // uiActive_ is not set in this method; SiteUIActivated sets it when the state is reported
    // back.
    if (uiActive_ || !oleObject_ || !HandleAllocated()) return;
    RECT pos = BoundsRect();
    oleObject_.Get()->DoVerb(OLEIVERB_UIACTIVATE, nullptr, site_.Get(), 0, ParentHandle(), &pos);
}

void TOleControl::SetFocus() {
    TWinControl::SetFocus();
    if (HandleAllocated() && GetFocus() == Handle()) UIActivate();
}

LRESULT TOleControl::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    LRESULT r = TWinControl::WndProc(msg, wp, lp);
    // The base class runs first and may move the focus or lose the window, hence the fresh checks.
    if (msg == WM_SETFOCUS && HandleAllocated() && GetFocus() == Handle()) UIActivate();
    return r;
}

bool TOleControl::PreTranslateMessage(MSG& msg) {
    if (activeObject_ && msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST)
        return activeObject_.Get()->TranslateAccelerator(&msg) == S_OK;
    return TWinControl::PreTranslateMessage(msg);
}

void TOleControl::SetBounds(int left, int top, int width, int height) {
    // The base call comes first so that BoundsRect already returns the new position for the
    // control.
    TWinControl::SetBounds(left, top, width, height);
    if (inPlaceObject_) {
        RECT pos = BoundsRect();
        inPlaceObject_.Get()->SetObjectRects(&pos, &pos);
    }
}

WideString TOleControl::GetWideStringProp(int index) {
    TComInterface<IDispatch> disp = DefaultDispatch();
    if (!disp) OleCheck(E_NOINTERFACE);
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    VARIANT result;
    VariantInit(&result);
    OleCheck(disp.Get()->Invoke(index, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none,
                                &result, nullptr, nullptr));
    if (result.vt != VT_BSTR) {
        HRESULT hr = VariantChangeType(&result, &result, 0, VT_BSTR);
        if (FAILED(hr)) {
            // A failed conversion leaves the original value in place, so it is freed before
            // OleCheck can throw.
            VariantClear(&result);
            OleCheck(hr);
        }
    }
    // The variant is not cleared here, since the returned string takes over its BSTR.
    return WideString::Attach(result.bstrVal);
}

void TOleControl::SetWideStringProp(int index, const WideString& value) {
    TComInterface<IDispatch> disp = DefaultDispatch();
    if (!disp) OleCheck(E_NOINTERFACE);
    VARIANT arg;
    VariantInit(&arg);
    arg.vt = VT_BSTR;
    arg.bstrVal = value.c_bstr();  // borrowed for the call; the callee copies what it keeps
    // Invoke requires the new value of a property put to be a named argument with this id.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params = {&arg, &named, 1, 1};
    OleCheck(disp.Get()->Invoke(index, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT,
                                &params, nullptr, nullptr, nullptr));
}

// ---- site and events ----

HWND TOleControl::SiteContainerWindow() { return ParentHandle(); }

RECT TOleControl::SitePosRect() { return BoundsRect(); }

void TOleControl::SiteActiveObject(IOleInPlaceActiveObject* obj) {
    activeObject_ = TComInterface<IOleInPlaceActiveObject>(obj, true);
}

void TOleControl::SiteUIActivated(bool active) { uiActive_ = active; }

void TOleControl::SitePosRectChanged(const RECT& r) {
    // Through SetBounds the control gets the rectangle it asked for back as SetObjectRects.
    SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// Translates a dispatch id to an index: with ids {5, 9}, id 9 calls EventHandler(1). Unlisted ids
// and unassigned handlers are ignored. The caller is the control, reached through COM, so
// exceptions go to the application instead of crossing that boundary.
void TOleControl::OleEventFired(DISPID id) noexcept {
    try {
        if (!controlData_ || !controlData_->EventDispIDs) return;
        for (int i = 0; i < controlData_->EventCount; ++i) {
            if (controlData_->EventDispIDs[i] != id) continue;
            TNotifyEvent* handler = EventHandler(i);
            if (handler && *handler) (*handler)(this);
            return;
        }
    } catch (...) {
        if (Application) Application->HandleException(this);
    }
}
