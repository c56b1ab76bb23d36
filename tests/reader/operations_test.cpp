// Every operation of the dual interface reached through its slot, and the same members through
// late binding, each with an effect that can be seen from outside.
#include <gtest/gtest.h>

#include "control/ids.h"
#include "host/hosted_control.h"

using namespace readertest;

namespace {

// Reads a scroll bar, which is how most tests here see the effect of a call: nPos tells where the
// view is, nMax how large the laid-out document is, and nPage how much of it shows. The fixture
// opens a long document in a live control, each test calls members on it and compares the bars
// before and after. The Dispatch tests repeat some calls by name and by vtable slot. The size and
// mask must be set before GetScrollInfo; the other fields start at zero.
SCROLLINFO scroll(HWND w, int bar) {
    SCROLLINFO si = {sizeof(si), SIF_ALL};
    GetScrollInfo(w, bar, &si);
    return si;
}

// Answers the print dialog with Cancel and remembers that it was shown.
bool g_printDialogSeen = false;
// Set only while the print dialog test runs; the hook procedure passes it on to the next hook.
HHOOK g_hook = nullptr;
LRESULT CALLBACK cancelDialogs(int code, WPARAM wp, LPARAM lp) {
    auto* m = reinterpret_cast<CWPRETSTRUCT*>(lp);
    // A negative code must be passed on untouched. This kind of hook runs after the window
    // procedure, so the dialog has already finished its own initialisation.
    if (code >= 0 && m->message == WM_INITDIALOG) {
        g_printDialogSeen = true;
        // Posted and not sent, so the Cancel click is handled by the dialog's own message loop
        // once that is running.
        PostMessageW(m->hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
    return CallNextHookEx(g_hook, code, wp, lp);
}

class Operations : public testing::Test {
protected:
    // A failed ASSERT in SetUp makes gtest skip the test body, so the tests may rely on a loaded
    // document and do not check for it again.
    void SetUp() override {
        ASSERT_EQ(host.created(), S_OK);
        ASSERT_TRUE(host.load(fixture("long.pdf")));
        w = host.window();
        pumpFor(20);
    }
    IAcroAXDocShim* s() { return host.shim(); }
    HostedControl host;
    HWND w = nullptr;
};

// Lets a literal go where the interface takes a non-const string. A literal has no BSTR length
// prefix and cannot be written to, so this suits only members that read up to the terminator.
wchar_t* text(const wchar_t* s) { return const_cast<wchar_t*>(s); }

}  // namespace

TEST_F(Operations, PageNavigationMovesTheView) {
    EXPECT_EQ(scroll(w, SB_VERT).nPos, 0);
    EXPECT_EQ(s()->gotoNextPage(), S_OK);
    const int page2 = scroll(w, SB_VERT).nPos;
    EXPECT_GT(page2, 0);
    EXPECT_EQ(s()->gotoLastPage(), S_OK);
    // The last page's top is shown, or as near as the scroll range allows.
    const SCROLLINFO last = scroll(w, SB_VERT);
    EXPECT_GT(last.nPos, page2);
    // The furthest a scroll bar can go is nMax - nPage + 1. With nMax 999 and nPage 100 that is
    // 900, even if the last page begins lower down.
    EXPECT_LE(last.nPos, last.nMax - int(last.nPage) + 1);
    EXPECT_EQ(s()->gotoNextPage(), S_OK);  // already on the last page: stays
    EXPECT_EQ(scroll(w, SB_VERT).nPos, last.nPos);
    EXPECT_EQ(s()->gotoPreviousPage(), S_OK);
    EXPECT_LT(scroll(w, SB_VERT).nPos, last.nPos);
    EXPECT_EQ(s()->gotoFirstPage(), S_OK);
    EXPECT_EQ(scroll(w, SB_VERT).nPos, 0);
    // Pages count from 1, so page 2 is the place one gotoNextPage reached from the start.
    EXPECT_EQ(s()->setCurrentPage(2), S_OK);
    EXPECT_EQ(scroll(w, SB_VERT).nPos, page2);
    // Out of range pages are clamped, not refused.
    EXPECT_EQ(s()->setCurrentPage(100000), S_OK);
    // The call before moved to the far end, so position 0 below is the work of this call and not a
    // leftover.
    EXPECT_EQ(s()->setCurrentPage(-5), S_OK);
    EXPECT_EQ(scroll(w, SB_VERT).nPos, 0);
}

TEST_F(Operations, BackAndForwardFollowTheVisitedPages) {
    // The visited pages become 1, 3, 7. Their positions are noted on the way and compared when the
    // history is walked back and forth.
    s()->setCurrentPage(3);
    const int p3 = scroll(w, SB_VERT).nPos;
    s()->setCurrentPage(7);
    const int p7 = scroll(w, SB_VERT).nPos;
    EXPECT_EQ(s()->goBackwardStack(), S_OK);
    EXPECT_EQ(scroll(w, SB_VERT).nPos, p3);
    EXPECT_EQ(s()->goBackwardStack(), S_OK);
    EXPECT_EQ(scroll(w, SB_VERT).nPos, 0);
    EXPECT_EQ(s()->goBackwardStack(), S_OK);  // nothing further back
    EXPECT_EQ(scroll(w, SB_VERT).nPos, 0);
    // Two steps forward lead from page 1 over 3 to 7. The extra step back above must not have cost
    // any forward entries.
    EXPECT_EQ(s()->goForwardStack(), S_OK);
    EXPECT_EQ(s()->goForwardStack(), S_OK);
    EXPECT_EQ(scroll(w, SB_VERT).nPos, p7);
}

TEST_F(Operations, ZoomChangesTheScrolledExtent) {
    EXPECT_EQ(s()->setZoom(100), S_OK);
    const int at100 = scroll(w, SB_VERT).nMax;
    EXPECT_EQ(s()->setZoom(200), S_OK);
    const int at200 = scroll(w, SB_VERT).nMax;
    // The range need not double exactly, since it can hold pixels that do not grow with the zoom,
    // such as the 8 counted above page 1 below.
    EXPECT_NEAR(double(at200) / at100, 2.0, 0.05);
    // 612 * 96 / 72 * 2 is 1632 pixels.
    EXPECT_GT(scroll(w, SB_HORZ).nMax, 1000);  // 612 pt at 200 % is wider than the window
    EXPECT_EQ(s()->setZoom(0), E_INVALIDARG);
    EXPECT_EQ(s()->setZoom(-3), E_INVALIDARG);
    EXPECT_EQ(s()->setZoomScroll(100, 0, 396), S_OK);  // half-way down page 1
    // At 100 % a point is 96/72 pixel, so 396 points are 528 pixels. With the 8 pixels above the
    // first page the position is 536, give or take 2 for rounding.
    EXPECT_NEAR(scroll(w, SB_VERT).nPos, 8 + 396 * 96 / 72, 2);
}

TEST_F(Operations, ViewModesFitThePage) {
    RECT c;
    GetClientRect(w, &c);
    EXPECT_EQ(s()->setView(text(L"FitH")), S_OK);
    EXPECT_LE(scroll(w, SB_HORZ).nMax, c.right);  // nothing to scroll sideways
    EXPECT_EQ(s()->setView(text(L"Fit")), S_OK);
    // Kept as the measure for setViewRect below, which must zoom in further than a whole page
    // fitted to the window.
    const int fitPage = scroll(w, SB_VERT).nMax;
    EXPECT_EQ(s()->setView(text(L"FitV")), S_OK);
    EXPECT_EQ(s()->setView(text(L"Sideways")), E_INVALIDARG);
    EXPECT_EQ(s()->setViewScroll(text(L"FitH"), 100), S_OK);
    EXPECT_GT(scroll(w, SB_VERT).nPos, 0);
    // 306 by 396 is half of a 612 by 792 page in each direction.
    EXPECT_EQ(s()->setViewRect(0, 0, 306, 396), S_OK);  // a quarter page fills the view: zoomed in
    EXPECT_GT(scroll(w, SB_VERT).nMax, fitPage);
    // A rectangle without width gives no zoom factor, so it is refused.
    EXPECT_EQ(s()->setViewRect(0, 0, 0, 10), E_INVALIDARG);
}

TEST_F(Operations, LayoutModes) {
    const int continuous = scroll(w, SB_VERT).nMax;
    EXPECT_EQ(s()->setLayoutMode(text(L"SinglePage")), S_OK);
    const int single = scroll(w, SB_VERT).nMax;
    // Holds only while the fixture has well over ten pages, because one page alone must need less
    // than a tenth of the continuous range.
    EXPECT_LT(single * 10, continuous);
    EXPECT_EQ(s()->setLayoutMode(text(L"TwoColumnLeft")), S_OK);
    const int two = scroll(w, SB_VERT).nMax;
    EXPECT_LT(two, continuous);
    EXPECT_EQ(s()->setLayoutMode(text(L"OneColumn")), S_OK);
    // Must match the range found right after loading exactly, which also fixes OneColumn as the
    // layout a document opens in.
    EXPECT_EQ(scroll(w, SB_VERT).nMax, continuous);
    EXPECT_EQ(s()->setLayoutMode(text(L"Spiral")), E_INVALIDARG);
    EXPECT_EQ(s()->setPageMode(text(L"bookmarks")), S_OK);
    EXPECT_EQ(s()->setPageMode(text(L"none")), S_OK);
    EXPECT_EQ(s()->setPageMode(text(L"cards")), E_INVALIDARG);
}

TEST_F(Operations, ToolbarAndScrollbarsToggle) {
    const UINT withBar = scroll(w, SB_VERT).nPage;
    EXPECT_EQ(s()->setShowToolbar(VARIANT_FALSE), S_OK);
    // Without the toolbar more of the document is visible, so the scroll bar's page size grows;
    // showing it again must give back the same size.
    EXPECT_GT(scroll(w, SB_VERT).nPage, withBar);
    EXPECT_EQ(s()->setShowToolbar(VARIANT_TRUE), S_OK);
    EXPECT_EQ(scroll(w, SB_VERT).nPage, withBar);
    EXPECT_TRUE(GetWindowLongW(w, GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(s()->setShowScrollbars(VARIANT_FALSE), S_OK);
    EXPECT_FALSE(GetWindowLongW(w, GWL_STYLE) & WS_VSCROLL);
    // VARIANT_TRUE is -1, so an implementation that compared with it would take this 1 for false.
    EXPECT_EQ(s()->setShowScrollbars(1), S_OK);  // any non-zero value is true
    EXPECT_TRUE(GetWindowLongW(w, GWL_STYLE) & WS_VSCROLL);
}

TEST_F(Operations, HighlightScrollsToItsRectangle) {
    s()->setCurrentPage(5);
    const int page5 = scroll(w, SB_VERT).nPos;
    EXPECT_EQ(s()->setCurrentHighlight(72, 700, 200, 20), S_OK);
    EXPECT_GT(scroll(w, SB_VERT).nPos, page5);
    // This spelling is a member of its own in the interface, and must accept the same arguments as
    // the one above.
    EXPECT_EQ(s()->setCurrentHightlight(72, 10, 200, 20), S_OK);
    EXPECT_EQ(s()->setCurrentHighlight(72, 10, 0, 20), E_INVALIDARG);
}

TEST_F(Operations, VersionsMessagesAndCommands) {
    VARIANT v;
    ASSERT_EQ(s()->GetVersions(&v), S_OK);
    EXPECT_EQ(v.vt, VT_BSTR);
    EXPECT_GT(SysStringLen(v.bstrVal), 0u);
    VariantClear(&v);

    EventSink* handler = new EventSink();
    VARIANT h;
    h.vt = VT_DISPATCH;
    // The variant only borrows the pointer and adds no reference. It is therefore never cleared,
    // as that would release the reference the test still needs.
    h.pdispVal = handler;
    EXPECT_EQ(s()->set_messageHandler(h), S_OK);
    VARIANT back;
    ASSERT_EQ(s()->get_messageHandler(&back), S_OK);
    EXPECT_EQ(back.vt, VT_DISPATCH);
    EXPECT_EQ(back.pdispVal, static_cast<IDispatch*>(handler));
    // Gives back the reference that came with the returned variant.
    VariantClear(&back);
    VARIANT msg;
    msg.vt = VT_BSTR;
    msg.bstrVal = SysAllocString(L"hello handler");
    EXPECT_EQ(s()->postMessage(msg), S_OK);
    EXPECT_EQ(handler->lastMessage, L"hello handler");
    // One postMessage reaches both receivers: the handler set above and the OnMessage event of the
    // host's sink.
    EXPECT_EQ(host.events().count(kDispidOnMessage), 1);
    EXPECT_EQ(msg.vt, VT_BSTR);  // still the caller's
    VariantClear(&msg);
    VARIANT empty;
    VariantInit(&empty);
    // An empty variant takes the handler out again before the test releases its own reference.
    EXPECT_EQ(s()->set_messageHandler(empty), S_OK);
    handler->Release();

    VARIANT cmd;
    cmd.vt = VT_BSTR;
    cmd.bstrVal = SysAllocString(L"gotoLastPage");
    EXPECT_EQ(s()->execCommand(cmd), S_OK);
    // The document starts at the top, so any position above 0 shows that the command ran.
    EXPECT_GT(scroll(w, SB_VERT).nPos, 0);
    VariantClear(&cmd);
    cmd.vt = VT_BSTR;
    cmd.bstrVal = SysAllocString(L"selfDestruct");
    EXPECT_EQ(s()->execCommand(cmd), E_INVALIDARG);
    VariantClear(&cmd);
}

TEST_F(Operations, NamedDestinationThatCannotBeFoundIsReported) {
    // S_FALSE still passes SUCCEEDED, so a caller who tests only for failure learns of the missing
    // destination through OnError.
    EXPECT_EQ(s()->setNamedDest(text(L"chapter1")), S_FALSE);
    EXPECT_EQ(host.events().count(kDispidOnError), 1);
}

TEST_F(Operations, PrintingWithoutAPrinterOrWithCancelDoesNothingHarmful) {
    // Without the dialog: the default printer, of which this machine may have none.
    const HRESULT all = s()->printAll();
    // Both results are accepted, since they depend on the machine. Where a default printer exists,
    // this call and the three below may send it real jobs.
    EXPECT_TRUE(all == S_OK || all == S_FALSE) << std::hex << all;
    EXPECT_TRUE(SUCCEEDED(s()->printAllFit(VARIANT_TRUE)));
    EXPECT_TRUE(SUCCEEDED(s()->printPages(2, 3)));
    EXPECT_TRUE(SUCCEEDED(s()->printPagesFit(2, 3, VARIANT_FALSE)));
    // With the dialog: it is shown and cancelled.
    g_printDialogSeen = false;
    // Installed before the calls because a modal dialog blocks them until it is answered. The hook
    // covers this thread only, so it sees just the dialogs created here.
    g_hook = SetWindowsHookExW(WH_CALLWNDPROCRET, cancelDialogs, nullptr, GetCurrentThreadId());
    const HRESULT dlg = s()->printWithDialog();
    const HRESULT plain = s()->Print();
    // Removed before the checks, so that no later dialog on this thread is cancelled by it.
    UnhookWindowsHookEx(g_hook);
    EXPECT_EQ(dlg, S_FALSE);
    EXPECT_EQ(plain, S_FALSE);
    EXPECT_TRUE(IsWindow(w));
    // Only printed and not checked, because without a printer no dialog may appear at all.
    std::printf("print dialog %s\n", g_printDialogSeen ? "shown and cancelled" : "not shown (no printer)");
}

TEST_F(Operations, SourceProperty) {
    BSTR src = nullptr;
    ASSERT_EQ(s()->get_src(&src), S_OK);
    EXPECT_NE(std::wstring(src).find(L"long.pdf"), std::wstring::npos);
    SysFreeString(src);
    std::wstring hello = fixture("hello.pdf");
    // Setting the property also loads the file: the copied text below must be that of the new
    // document.
    EXPECT_EQ(s()->put_src(&hello[0]), S_OK);
    setClipboardSentinel(L"x");
    SendMessageW(w, WM_COPY, 0, 0);
    EXPECT_EQ(contentLines(clipboardUnicode()), expectedLines("hello.txt"));
}

// Late binding reaches the same members.
TEST(Dispatch, NamesAndInvoke) {
    // Nothing is loaded at first; the document comes in through Invoke further down, and the later
    // calls depend on it.
    HostedControl host;
    auto disp = host.ole().query<IDispatch>(IID_IDispatch);
    ASSERT_TRUE(bool(disp));
    const wchar_t* names[] = {L"LoadFile", L"setShowToolbar", L"gotoFirstPage", L"gotoLastPage", L"gotoNextPage",
                              L"gotoPreviousPage", L"setCurrentPage", L"goForwardStack", L"goBackwardStack",
                              L"setPageMode", L"setLayoutMode", L"setNamedDest", L"Print", L"printWithDialog",
                              L"setZoom", L"setZoomScroll", L"setView", L"setViewScroll", L"setViewRect",
                              L"printPages", L"printPagesFit", L"printAll", L"printAllFit", L"setShowScrollbars",
                              L"GetVersions", L"setCurrentHightlight", L"setCurrentHighlight", L"postMessage",
                              L"messageHandler", L"execCommand", L"src"};
    for (const wchar_t* n : names) {
        DISPID id = DISPID_UNKNOWN;
        LPOLESTR name = const_cast<LPOLESTR>(n);
        EXPECT_EQ(disp->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK) << n;
        // Guards against a lookup that reports success but leaves the id unset.
        EXPECT_NE(id, DISPID_UNKNOWN);
    }
    LPOLESTR unknown = const_cast<LPOLESTR>(L"noSuchMember");
    DISPID id = 0;
    EXPECT_EQ(disp->GetIDsOfNames(IID_NULL, &unknown, 1, 0, &id), DISP_E_UNKNOWNNAME);

    // src is dispatch id 1; LoadFile through Invoke returns a VT_BOOL.
    LPOLESTR loadName = const_cast<LPOLESTR>(L"loadfile");
    DISPID loadId = 0;
    ASSERT_EQ(disp->GetIDsOfNames(IID_NULL, &loadName, 1, 0, &loadId), S_OK);
    VARIANT arg;
    arg.vt = VT_BSTR;
    arg.bstrVal = SysAllocString(fixture("hello.pdf").c_str());
    // One positional argument and no named ones; the last two fields are those counts.
    DISPPARAMS params = {&arg, nullptr, 1, 0};
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(disp->Invoke(loadId, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr), S_OK);
    EXPECT_EQ(result.vt, VT_BOOL);
    EXPECT_EQ(result.boolVal, VARIANT_TRUE);
    VariantClear(&arg);

    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    VARIANT src;
    VariantInit(&src);
    // A property read needs the PROPERTYGET flag and an empty argument list. The value must be the
    // path loaded through Invoke above.
    EXPECT_EQ(disp->Invoke(kDispidSrc, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &src, nullptr, nullptr), S_OK);
    EXPECT_EQ(src.vt, VT_BSTR);
    EXPECT_NE(std::wstring(src.bstrVal).find(L"hello.pdf"), std::wstring::npos);
    VariantClear(&src);

    // Arguments are converted: a page number given as text.
    LPOLESTR pageName = const_cast<LPOLESTR>(L"setCurrentPage");
    DISPID pageId = 0;
    disp->GetIDsOfNames(IID_NULL, &pageName, 1, 0, &pageId);
    VARIANT pageArg;
    pageArg.vt = VT_BSTR;
    pageArg.bstrVal = SysAllocString(L"2");
    DISPPARAMS pageParams = {&pageArg, nullptr, 1, 0};
    EXPECT_EQ(disp->Invoke(pageId, IID_NULL, 0, DISPATCH_METHOD, &pageParams, nullptr, nullptr, nullptr), S_OK);
    // The text "2" must have become page 2, which lies below the top of the document.
    EXPECT_GT(scroll(host.window(), SB_VERT).nPos, 0);
    VariantClear(&pageArg);
    // The same member called with no arguments, although it needs one.
    EXPECT_EQ(disp->Invoke(pageId, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(disp->Invoke(12345, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
}

// The slot order hosts compile against: LoadFile is slot 9, execCommand slot 39.
TEST(Dispatch, VtableSlots) {
    HostedControl host;
    // A COM interface pointer points at the address of its function table, so this reads the table
    // itself. Slots count from 0, and the first seven belong to IUnknown and IDispatch.
    void** vtbl = *reinterpret_cast<void***>(host.shim());
    using LoadFn = HRESULT(STDMETHODCALLTYPE*)(void*, const wchar_t*, VARIANT_BOOL*);
    using NoArg = HRESULT(STDMETHODCALLTYPE*)(void*);
    const std::wstring path = fixture("long.pdf");
    VARIANT_BOOL ok = VARIANT_FALSE;
    // Calls by number with the object as first argument, as a compiled host does. If the interface
    // members were reordered, the calls by name would still compile and pass, but this one would
    // reach another function.
    EXPECT_EQ(reinterpret_cast<LoadFn>(vtbl[9])(host.shim(), path.c_str(), &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_TRUE);
    // Goes to the last page first, so that the return to 0 below shows slot 11 doing its work.
    EXPECT_EQ(reinterpret_cast<NoArg>(vtbl[12])(host.shim()), S_OK);  // gotoLastPage
    EXPECT_GT(scroll(host.window(), SB_VERT).nPos, 0);
    EXPECT_EQ(reinterpret_cast<NoArg>(vtbl[11])(host.shim()), S_OK);  // gotoFirstPage
    EXPECT_EQ(scroll(host.window(), SB_VERT).nPos, 0);
}
