// TAcroPDF: the windowed component through which a form hosts the reader control. The base
// does the OLE work; this class adds the control's data record and event table, its
// properties and events, and the 31 forwarded operations over a cached IAcroAXDocShim.
#pragma once
#include <windows.h>

#include "AcroPDFLib_TLB.h"
#include "olecontrol.h"
#include "variant.h"
#include "widestring.h"

namespace Acropdflib_tlb {

class TAcroPDF : public TOleControl {
public:
    // The layout loader's constructor: the form as owner.
    explicit TAcroPDF(TComponent* AOwner);
    // A child of an outside window, with no owner.
    explicit TAcroPDF(HWND Parent);
    ~TAcroPDF() override;

    // Fills the interface cache from DefaultDispatch once; see the .cpp.
    void CreateControl();
    // A counted copy of the cache (empty when the control lacks the interface).
    TCOMIAcroAXDocShim GetDefaultInterface();

    // The forwarded operations, in slot order (9 to 39).
    VARIANT_BOOL LoadFile(BSTR fileName);
    void setShowToolbar(VARIANT_BOOL On);
    void gotoFirstPage();
    void gotoLastPage();
    void gotoNextPage();
    void gotoPreviousPage();
    void setCurrentPage(long n);
    void goForwardStack();
    void goBackwardStack();
    void setPageMode(BSTR pageMode);
    void setLayoutMode(BSTR layoutMode);
    void setNamedDest(BSTR namedDest);
    void Print();
    void printWithDialog();
    void setZoom(float percent);
    void setZoomScroll(float percent, float left, float top);
    void setView(BSTR viewMode);
    void setViewScroll(BSTR viewMode, float offset);
    void setViewRect(float left, float top, float width, float height);
    void printPages(long from, long to);
    void printPagesFit(long from, long to, VARIANT_BOOL shrinkToFit);
    void printAll();
    void printAllFit(VARIANT_BOOL shrinkToFit);
    void setShowScrollbars(VARIANT_BOOL On);
    TVariant GetVersions();
    void setCurrentHightlight(long a, long b, long c, long d);
    void setCurrentHighlight(long a, long b, long c, long d);
    void postMessage(VARIANT strArray);
    TVariant get_messageHandler();
    void set_messageHandler(VARIANT pVarIn);
    void execCommand(VARIANT strArray);

    // The src property: dispatch id 1 through the control's dispatch interface; never stored.
    WideString src() { return GetWideStringProp(kDispidSrc); }
    void set_src(const WideString& value) { SetWideStringProp(kDispidSrc, value); }

    // Events, at handler positions 0 and 1 (dispatch ids 1 and 2).
    TNotifyEvent OnError;
    TNotifyEvent OnMessage;

    static DISPID EventDispIDs[2];
    // Shared and writable: the base counts live adapters in it.
    static TControlData CControlData;
    static const GUID DEF_CTL_INTF;

protected:
    void InitControlData() override;
    TNotifyEvent* EventHandler(int position) override;

private:
    // Calls one slot whose status is dropped; nothing when the user let an empty
    // reference pass.
    template <class Slot, class... Args>
    void Forward(Slot slot, Args... args) {
        TCOMIAcroAXDocShim intf = GetDefaultInterface();
        if (IAcroAXDocShim* p = intf.Checked()) (p->*slot)(args...);
    }
    // The checked calls that hand back a VARIANT.
    TVariant ForwardVariant(HRESULT (STDMETHODCALLTYPE IAcroAXDocShim::*slot)(VARIANT*),
                            const char* callText, int line);

    TCOMIAcroAXDocShim FIntf;
};

}  // namespace Acropdflib_tlb

namespace Acropdflib_ocx {

// Puts TAcroPDF on the design palette page "Standard".
void Register();

// Counted unit start and end: the first start builds OptParam, the last end clears it.
struct UnitInit {
    UnitInit();
    ~UnitInit();
};
static UnitInit unitInit;

}  // namespace Acropdflib_ocx

// The value for an omitted optional argument (VT_ERROR, DISP_E_PARAMNOTFOUND).
extern TNoParam& OptParam;

using namespace Acropdflib_tlb;
