/*
 * Hosts the reader control on a form and passes calls on to its IAcroAXDocShim interface. A call
 * enters a public method, GetDefaultInterface fills the cached FIntf through CreateControl if it
 * is still empty, and the slot is called on a local copy. LoadFile and the two getters that return
 * a VARIANT hand the status to OleHrCheck; the plain forwarders drop it. Apart from this, a count
 * of unit starts governs the lifetime of the shared OptParam, and Register enters the component on
 * the design palette.
 */
#include "AcroPDFLib_OCX.h"

#include <new>

#include "olecheck.h"
#include "olepalette.h"

namespace {

// Source text and line of the check on an empty DefaultDispatch: fixed by the program's
// documented behaviour (its report table), not by where the check sits in this file.
constexpr const char* kOcxSource = __FILE__;
constexpr int kDefaultDispatchCheckLine = 96;

// Zero before any dynamic initialiser runs, so the count holds whichever source file's unitInit
// starts first.
int g_unitStarts = 0;
bool g_optParamBuilt = false;
// Raw bytes, so that no initialiser of this file can construct the object again after another
// file's unitInit has built it.
alignas(TNoParam) unsigned char g_optParamStorage[sizeof(TNoParam)];

}  // namespace

TNoParam& OptParam = *reinterpret_cast<TNoParam*>(g_optParamStorage);

namespace Acropdflib_ocx {

// Each source file that includes the header has its own unitInit. With three of them the count
// goes 0, 1, 2, 3 and only the first builds; at exit it falls 2, 1, 0 and only the last destroys.
// The storage is named directly because OptParam itself may not be bound yet.
UnitInit::UnitInit() {
    if (g_unitStarts++ == 0) {
        new (g_optParamStorage) TNoParam();
        g_optParamBuilt = true;
    }
}

UnitInit::~UnitInit() {
    if (--g_unitStarts == 0 && g_optParamBuilt) {
        OptParam.~TNoParam();
        g_optParamBuilt = false;
    }
}

void Register() {
    RegisterComponents("Standard",
                       {TComponentClassEntry{"TAcroPDF", [](TComponent* owner) -> TComponent* {
                                                 return new Acropdflib_tlb::TAcroPDF(owner);
                                             }}});
}

}  // namespace Acropdflib_ocx

namespace Acropdflib_tlb {

// The index here is the position EventHandler switches on, so the table, that switch and the count
// of 2 in CControlData must change together.
DISPID TAcroPDF::EventDispIDs[2] = {kDispidOnError, kDispidOnMessage};

// The values of this record (version 300, flags 0) are the program's documented behaviour.
TControlData TAcroPDF::CControlData = {
    CLSID_AcroPDF,
    DIID__IAcroAXDocShimEvents,
    2,
    EventDispIDs,
    0,    // flags: no font, colour or enabled state goes to the control
    300,  // version
    0, nullptr,
    0, nullptr,
    0,
    0,    // instance count
    nullptr,
};

// Must stay the id of FIntf's interface type: CreateControl casts the query's result through
// void** and nothing else checks the match.
const GUID TAcroPDF::DEF_CTL_INTF = IID_IAcroAXDocShim;

// InitializeControl runs from this body, where virtual calls already reach the overrides below; in
// the base's constructor they would not. The cache starts empty and is filled on first use.
TAcroPDF::TAcroPDF(TComponent* AOwner) : TOleControl(AOwner) {
    InitializeControl();
    FIntf.Reset();
}

TAcroPDF::TAcroPDF(HWND Parent) : TOleControl(nullptr) {
    SetParentWindow(Parent);
    InitializeControl();
    FIntf.Reset();
}

// The cached reference goes before the base closes the control.
TAcroPDF::~TAcroPDF() { FIntf.Reset(); }

void TAcroPDF::InitControlData() { controlData_ = &CControlData; }

TNotifyEvent* TAcroPDF::EventHandler(int position) {
    switch (position) {
    case 0:
        return &OnError;
    case 1:
        return &OnMessage;
    default:
        return nullptr;
    }
}

// DefaultDispatch is fetched twice: once to be tested, once to be queried. The query's status
// is not examined; a control without the interface leaves the cache empty, and the forwarded
// call's own check reports that.
void TAcroPDF::CreateControl() {
    // Only success is remembered: while the cache is empty, each forwarded call repeats the
    // fetches and may report again.
    if (FIntf) return;
    int answer = 0;
    {
        TComInterface<IDispatch> disp = DefaultDispatch();
        if (!disp) answer = OleAssertReport("DefaultDispatch", kOcxSource, kDefaultDispatchCheckLine);
    }
    // Cancel alone leads to the break; after any other answer the second fetch is still tried.
    if (answer == IDCANCEL) OleBreakIfDebugged();
    TComInterface<IDispatch> disp = DefaultDispatch();
    IAcroAXDocShim** cache = FIntf.OutParam();
    // QueryInterface stores a reference it has already counted, so the cache owns it without
    // another AddRef.
    if (disp) disp.Get()->QueryInterface(DEF_CTL_INTF, reinterpret_cast<void**>(cache));
}

TCOMIAcroAXDocShim TAcroPDF::GetDefaultInterface() {
    CreateControl();
    return FIntf;
}

VARIANT_BOOL TAcroPDF::LoadFile(BSTR fileName) {
    // The local copy holds its own reference, so the interface outlives the call even if FIntf is
    // reset meanwhile.
    TCOMIAcroAXDocShim intf = GetDefaultInterface();
    IAcroAXDocShim* p = intf.Checked();
    if (!p) return VARIANT_FALSE;
    VARIANT_BOOL ret = VARIANT_FALSE;
    HRESULT hr = OleHrCheck(p->LoadFile(fileName, &ret),
                            "this->LoadFile(fileName, (VARIANT_BOOL*)&ret)", kTlbSource,
                            kLoadFileCheckLine);
    // A failure the user let pass leaves nothing the control wrote.
    if (FAILED(hr)) return VARIANT_FALSE;
    // Any nonzero answer becomes VARIANT_TRUE, which is -1: a control that writes 1 still compares
    // equal to it.
    return ret ? VARIANT_TRUE : VARIANT_FALSE;
}

// Serves the slots whose one parameter is a VARIANT*. With no interface, or after a failed status,
// the caller gets the result as constructed, never what the control wrote.
TVariant TAcroPDF::ForwardVariant(HRESULT (STDMETHODCALLTYPE IAcroAXDocShim::*slot)(VARIANT*),
                                  const char* callText, int line) {
    TVariant result;
    TCOMIAcroAXDocShim intf = GetDefaultInterface();
    IAcroAXDocShim* p = intf.Checked();
    if (!p) return result;
    TVariant out;  // the control's value; cleared on every exit
    HRESULT hr = OleHrCheck((p->*slot)(&out), callText, kTlbSource, line);
    if (SUCCEEDED(hr)) {
        VariantClear(&result);
        // VariantCopy duplicates a string or array, so clearing `out` does not touch the result.
        VariantCopy(&result, &out);
    }
    return result;
}

TVariant TAcroPDF::GetVersions() {
    return ForwardVariant(&IAcroAXDocShim::GetVersions, "this->GetVersions((VARIANT*)&ret)",
                          kGetVersionsCheckLine);
}

TVariant TAcroPDF::get_messageHandler() {
    return ForwardVariant(&IAcroAXDocShim::get_messageHandler,
                          "this->get_messageHandler((VARIANT*)&pVarOut)",
                          kGetMessageHandlerCheckLine);
}

// Flags go through unchanged, without the normalising LoadFile does on its answer.
void TAcroPDF::setShowToolbar(VARIANT_BOOL On) { Forward(&IAcroAXDocShim::setShowToolbar, On); }
void TAcroPDF::gotoFirstPage() { Forward(&IAcroAXDocShim::gotoFirstPage); }
void TAcroPDF::gotoLastPage() { Forward(&IAcroAXDocShim::gotoLastPage); }
void TAcroPDF::gotoNextPage() { Forward(&IAcroAXDocShim::gotoNextPage); }
void TAcroPDF::gotoPreviousPage() { Forward(&IAcroAXDocShim::gotoPreviousPage); }
// The number is not range-checked here; the control gets it as given.
void TAcroPDF::setCurrentPage(long n) { Forward(&IAcroAXDocShim::setCurrentPage, n); }
void TAcroPDF::goForwardStack() { Forward(&IAcroAXDocShim::goForwardStack); }
void TAcroPDF::goBackwardStack() { Forward(&IAcroAXDocShim::goBackwardStack); }
// As an input argument under COM rules, the string still belongs to the caller, who frees it.
void TAcroPDF::setPageMode(BSTR pageMode) { Forward(&IAcroAXDocShim::setPageMode, pageMode); }
void TAcroPDF::setLayoutMode(BSTR layoutMode) {
    Forward(&IAcroAXDocShim::setLayoutMode, layoutMode);
}
void TAcroPDF::setNamedDest(BSTR namedDest) { Forward(&IAcroAXDocShim::setNamedDest, namedDest); }
void TAcroPDF::Print() { Forward(&IAcroAXDocShim::Print); }
void TAcroPDF::printWithDialog() { Forward(&IAcroAXDocShim::printWithDialog); }
void TAcroPDF::setZoom(float percent) { Forward(&IAcroAXDocShim::setZoom, percent); }
void TAcroPDF::setZoomScroll(float percent, float left, float top) {
    Forward(&IAcroAXDocShim::setZoomScroll, percent, left, top);
}
void TAcroPDF::setView(BSTR viewMode) { Forward(&IAcroAXDocShim::setView, viewMode); }
void TAcroPDF::setViewScroll(BSTR viewMode, float offset) {
    Forward(&IAcroAXDocShim::setViewScroll, viewMode, offset);
}
void TAcroPDF::setViewRect(float left, float top, float width, float height) {
    Forward(&IAcroAXDocShim::setViewRect, left, top, width, height);
}
void TAcroPDF::printPages(long from, long to) { Forward(&IAcroAXDocShim::printPages, from, to); }
void TAcroPDF::printPagesFit(long from, long to, VARIANT_BOOL shrinkToFit) {
    Forward(&IAcroAXDocShim::printPagesFit, from, to, shrinkToFit);
}
void TAcroPDF::printAll() { Forward(&IAcroAXDocShim::printAll); }
void TAcroPDF::printAllFit(VARIANT_BOOL shrinkToFit) {
    Forward(&IAcroAXDocShim::printAllFit, shrinkToFit);
}
void TAcroPDF::setShowScrollbars(VARIANT_BOOL On) { Forward(&IAcroAXDocShim::setShowScrollbars, On); }
// Not a duplicate of the next method: the two spellings are separate slots, 34 and 35.
void TAcroPDF::setCurrentHightlight(long a, long b, long c, long d) {
    Forward(&IAcroAXDocShim::setCurrentHightlight, a, b, c, d);
}
void TAcroPDF::setCurrentHighlight(long a, long b, long c, long d) {
    Forward(&IAcroAXDocShim::setCurrentHighlight, a, b, c, d);
}
// The VARIANT is passed as a plain struct copy that shares its string or array with the caller's,
// so the caller alone clears it.
void TAcroPDF::postMessage(VARIANT strArray) { Forward(&IAcroAXDocShim::postMessage, strArray); }
// Unlike get_messageHandler, a failed status is not reported here.
void TAcroPDF::set_messageHandler(VARIANT pVarIn) {
    Forward(&IAcroAXDocShim::set_messageHandler, pVarIn);
}
void TAcroPDF::execCommand(VARIANT strArray) { Forward(&IAcroAXDocShim::execCommand, strArray); }

}  // namespace Acropdflib_tlb
