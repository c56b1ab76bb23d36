// The control object: the OLE embedding and in-place interfaces a host drives, persistence of
// its extent, the dual interface with the document operations, and its events.
#pragma once
#include <ocidl.h>
#include <oleidl.h>

#include <memory>
#include <string>

#include "reader_interface.h"
#include "control/event_source.h"
#include "util/com_ptr.h"
#include "util/variant.h"
#include "view/side_panes.h"
#include "view/view_window.h"

namespace reader {

// Only a pointer to it is held below, so a declaration is enough here. std::unique_ptr needs the
// complete type wherever it may destroy the object, so the constructor and destructor have to stay
// out of line, in a source file that includes document/loaded_document.h.
class LoadedDocument;

class ReaderControl final : public IOleObject,
                      public IOleInPlaceObject,
                      public IOleInPlaceActiveObject,
                      public IOleControl,
                      public IPersistStreamInit,
                      public IConnectionPointContainer,
                      public IAcroAXDocShim,
                      private ViewHost {
public:
    ReaderControl();
    virtual ~ReaderControl();

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IOleObject
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* site) override;
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** site) override;
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR app, LPCOLESTR obj) override;
    HRESULT STDMETHODCALLTYPE Close(DWORD saveOption) override;
    HRESULT STDMETHODCALLTYPE SetMoniker(DWORD which, IMoniker* mk) override;
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD assign, DWORD which, IMoniker** mk) override;
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject* data, BOOL creation, DWORD reserved) override;
    HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD reserved, IDataObject** data) override;
    HRESULT STDMETHODCALLTYPE DoVerb(LONG verb, LPMSG msg, IOleClientSite* site, LONG index, HWND parent,
                                     LPCRECT pos) override;
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB** verbs) override;
    HRESULT STDMETHODCALLTYPE Update() override;
    HRESULT STDMETHODCALLTYPE IsUpToDate() override;
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* clsid) override;
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD form, LPOLESTR* type) override;
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD aspect, SIZEL* size) override;
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, SIZEL* size) override;
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink* sink, DWORD* cookie) override;
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override;
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA** e) override;
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD aspect, DWORD* status) override;
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE* pal) override;

    // IOleWindow (shared by the two in-place interfaces)
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* hwnd) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL enter) override;
    // IOleInPlaceObject
    HRESULT STDMETHODCALLTYPE InPlaceDeactivate() override;
    HRESULT STDMETHODCALLTYPE UIDeactivate() override;
    HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT pos, LPCRECT clip) override;
    HRESULT STDMETHODCALLTYPE ReactivateAndUndo() override;
    // IOleInPlaceActiveObject
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG msg) override;
    HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL active) override;
    HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL active) override;
    HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT border, IOleInPlaceUIWindow* win, BOOL frame) override;
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL enable) override;

    // IOleControl
    HRESULT STDMETHODCALLTYPE GetControlInfo(CONTROLINFO* info) override;
    HRESULT STDMETHODCALLTYPE OnMnemonic(MSG* msg) override;
    HRESULT STDMETHODCALLTYPE OnAmbientPropertyChange(DISPID id) override;
    HRESULT STDMETHODCALLTYPE FreezeEvents(BOOL freeze) override;

    // IPersistStreamInit
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) override;
    // The answer is S_OK for changed and S_FALSE for unchanged. Both are success codes, so a
    // caller must compare with S_OK and not use SUCCEEDED.
    HRESULT STDMETHODCALLTYPE IsDirty() override;
    HRESULT STDMETHODCALLTYPE Load(LPSTREAM stream) override;
    HRESULT STDMETHODCALLTYPE Save(LPSTREAM stream, BOOL clearDirty) override;
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* size) override;
    // A host starts a fresh control with InitNew and a stored one with Load, one or the other for
    // a given object.
    HRESULT STDMETHODCALLTYPE InitNew() override;

    // IConnectionPointContainer
    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** e) override;
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** cp) override;

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
    // DISPPARAMS holds positional arguments last first: for setZoomScroll(percent, left, top),
    // rgvarg[0] is top and rgvarg[2] is percent.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* excep, UINT* argErr) override;

    // IAcroAXDocShim: the document operations (control/doc_operations.cpp)
    HRESULT STDMETHODCALLTYPE get_src(BSTR* value) override;
    // By COM's rules the string stays the caller's, so keeping it takes a copy, and a null BSTR
    // stands for the empty string.
    HRESULT STDMETHODCALLTYPE put_src(BSTR value) override;
    HRESULT STDMETHODCALLTYPE LoadFile(BSTR fileName, VARIANT_BOOL* ok) override;
    // VARIANT_TRUE is -1, not 1. Test such a value against VARIANT_FALSE; comparing it with TRUE
    // fails for a proper true.
    HRESULT STDMETHODCALLTYPE setShowToolbar(VARIANT_BOOL on) override;
    HRESULT STDMETHODCALLTYPE gotoFirstPage() override;
    HRESULT STDMETHODCALLTYPE gotoLastPage() override;
    HRESULT STDMETHODCALLTYPE gotoNextPage() override;
    HRESULT STDMETHODCALLTYPE gotoPreviousPage() override;
    HRESULT STDMETHODCALLTYPE setCurrentPage(long page) override;
    HRESULT STDMETHODCALLTYPE goForwardStack() override;
    HRESULT STDMETHODCALLTYPE goBackwardStack() override;
    HRESULT STDMETHODCALLTYPE setPageMode(BSTR mode) override;
    HRESULT STDMETHODCALLTYPE setLayoutMode(BSTR mode) override;
    HRESULT STDMETHODCALLTYPE setNamedDest(BSTR name) override;
    HRESULT STDMETHODCALLTYPE Print() override;
    HRESULT STDMETHODCALLTYPE printWithDialog() override;
    HRESULT STDMETHODCALLTYPE setZoom(float percent) override;
    HRESULT STDMETHODCALLTYPE setZoomScroll(float percent, float left, float top) override;
    HRESULT STDMETHODCALLTYPE setView(BSTR view) override;
    HRESULT STDMETHODCALLTYPE setViewScroll(BSTR view, float offset) override;
    HRESULT STDMETHODCALLTYPE setViewRect(float left, float top, float width, float height) override;
    HRESULT STDMETHODCALLTYPE printPages(long from, long to) override;
    HRESULT STDMETHODCALLTYPE printPagesFit(long from, long to, VARIANT_BOOL shrink) override;
    HRESULT STDMETHODCALLTYPE printAll() override;
    HRESULT STDMETHODCALLTYPE printAllFit(VARIANT_BOOL shrink) override;
    HRESULT STDMETHODCALLTYPE setShowScrollbars(VARIANT_BOOL on) override;
    HRESULT STDMETHODCALLTYPE GetVersions(VARIANT* result) override;
    // Both spellings are overrides, so the interface declares both. Correcting or dropping this
    // one would no longer match it.
    HRESULT STDMETHODCALLTYPE setCurrentHightlight(long a, long b, long c, long d) override;
    HRESULT STDMETHODCALLTYPE setCurrentHighlight(long a, long b, long c, long d) override;
    HRESULT STDMETHODCALLTYPE postMessage(VARIANT message) override;
    HRESULT STDMETHODCALLTYPE get_messageHandler(VARIANT* handler) override;
    // The VARIANT arrives by value but its contents still belong to the caller, so whatever is
    // kept after the call needs its own copy or reference.
    HRESULT STDMETHODCALLTYPE set_messageHandler(VARIANT handler) override;
    HRESULT STDMETHODCALLTYPE execCommand(VARIANT command) override;

private:
    // ViewHost
    void viewFocused() override;
    // Private in this class, yet callable through a ViewHost pointer or reference, since access is
    // checked against the type the call is made through.
    void copyRequested() override;

    // The uiActivate parameter hides the method of the same name inside the body; calling the
    // method there needs this->uiActivate().
    HRESULT activateInPlace(HWND parent, LPCRECT pos, bool uiActivate);
    HRESULT uiActivate();
    // Naming the struct in the parameter also declares it in namespace reader, if it is not
    // declared already, so this header needs no include for it. The full definition must live in
    // that namespace to be the same type.
    HRESULT print(const struct PrintRequest& request);
    void reportError(const std::wstring& message);

    LONG refs_ = 1;
    ComPtr<IOleClientSite> site_;
    ComPtr<IOleInPlaceSite> inPlaceSite_;
    ComPtr<IOleInPlaceFrame> frame_;
    ComPtr<IOleInPlaceUIWindow> uiWindow_;
    ComPtr<IOleAdviseHolder> adviseHolder_;
    SIZEL extent_;          // HIMETRIC
    bool inPlace_ = false;
    bool uiActive_ = false;
    EventSource events_;
    ViewWindow view_;
    SidePanes panes_{view_};  // after the view: docked in it, gone before it
    std::unique_ptr<LoadedDocument> doc_;
    std::wstring src_;
    std::wstring lastError_;
    bool asking_ = false;  // a load is waiting in the password dialog
    Variant messageHandler_;
};

}  // namespace reader
