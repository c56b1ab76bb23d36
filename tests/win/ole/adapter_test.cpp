// The adapter's default interface and its 31 forwarded methods, against the test control whose
// slots are laid out independently of our declaration.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "AcroPDFLib_OCX.h"
#include "boxwatch.h"
#include "hostwindow.h"
#include "olepalette.h"
#include "testctlsetup.h"

namespace {

// The box text ends with this question, while the exception text for the same failure stops before
// it.
const char kQuestion[] = "\nPress [Y]es to terminate, [N]o to continue and [C]ancel to Debug";

class AdapterTest : public ::testing::Test {
protected:
    AdapterTest() : pdf(std::make_unique<TAcroPDF>(host.Handle())) {
        pdf->SetBounds(0, 0, 345, 393);
    }
    // ctl is built before the host window and the adapter and outlives both. pdf needs
    // host.Handle() when it is built, so it must stay below host. It is a unique_ptr so that a
    // test can end the adapter early and then count the "destroy" lines in the log.
    TestCtlSetup ctl;
    HostWindow host;
    std::unique_ptr<TAcroPDF> pdf;
};

// One adapter call together with the slot it must reach. The expected text is a function, so it is
// worked out at the comparison, after the call has been made.
struct Forwarded {
    int slot;
    std::function<void(TAcroPDF&)> call;
    std::function<std::string()> expected;  // the log line after "slot <n> "
};

// Arguments that survive only if passed on unchanged.
WideString A(L"alpha"), B(L"beta");
// The string is static so that each call returns the same BSTR pointer. The log holds the value
// bytes, so the variant passed to postMessage and the one used for the expected line must agree on
// that pointer, not just on the characters.
VARIANT BstrVariant() {
    static WideString text(L"payload");
    VARIANT v;
    ZeroMemory(&v, sizeof v);  // the unused value bytes are logged too
    v.vt = VT_BSTR;
    v.bstrVal = text.c_bstr();
    return v;
}
// A VARIANT argument as the test control logs it: type, the 8 value bytes, a string's text.
std::string VarText(const VARIANT& v, const char* text = "payload") {
    // The 64-bit value is printed as two 32-bit halves, high half first. A VT_I4 holding 0x1234567
    // in zeroed memory gives "vt=3:0000000001234567"; a VT_BSTR gives "vt=8:", 16 digits for the
    // pointer, then ":" and the text.
    char buf[48];
    std::snprintf(buf, sizeof buf, "vt=%u:%08lx%08lx", static_cast<unsigned>(v.vt),
                  static_cast<unsigned long>(v.llVal >> 32),
                  static_cast<unsigned long>(v.llVal & 0xffffffffu));
    return std::string(buf) + (v.vt == VT_BSTR ? std::string(":") + text : std::string());
}
std::string S(const WideString& w, const char* text) { return PtrText(w.c_bstr()) + ":" + text; }

// Covers slots 9 to 39, one entry each, which makes 31. Where a method takes several arguments
// they all differ, so a swapped pair shows in the log, and the fractions used, such as -2.25 and
// 3.125, are exact in binary, so they print without rounding noise. Results are ignored here;
// other tests check them.
std::vector<Forwarded> Table() {
    return {
        {9, [](TAcroPDF& p) { p.LoadFile(A.c_bstr()); }, [] { return "LoadFile " + S(A, "alpha"); }},
        {10, [](TAcroPDF& p) { p.setShowToolbar(5); }, [] { return std::string("setShowToolbar 5"); }},
        {11, [](TAcroPDF& p) { p.gotoFirstPage(); }, [] { return std::string("gotoFirstPage"); }},
        {12, [](TAcroPDF& p) { p.gotoLastPage(); }, [] { return std::string("gotoLastPage"); }},
        {13, [](TAcroPDF& p) { p.gotoNextPage(); }, [] { return std::string("gotoNextPage"); }},
        {14, [](TAcroPDF& p) { p.gotoPreviousPage(); }, [] { return std::string("gotoPreviousPage"); }},
        {15, [](TAcroPDF& p) { p.setCurrentPage(-7); }, [] { return std::string("setCurrentPage -7"); }},
        {16, [](TAcroPDF& p) { p.goForwardStack(); }, [] { return std::string("goForwardStack"); }},
        {17, [](TAcroPDF& p) { p.goBackwardStack(); }, [] { return std::string("goBackwardStack"); }},
        {18, [](TAcroPDF& p) { p.setPageMode(A.c_bstr()); }, [] { return "setPageMode " + S(A, "alpha"); }},
        {19, [](TAcroPDF& p) { p.setLayoutMode(B.c_bstr()); }, [] { return "setLayoutMode " + S(B, "beta"); }},
        {20, [](TAcroPDF& p) { p.setNamedDest(A.c_bstr()); }, [] { return "setNamedDest " + S(A, "alpha"); }},
        {21, [](TAcroPDF& p) { p.Print(); }, [] { return std::string("Print"); }},
        {22, [](TAcroPDF& p) { p.printWithDialog(); }, [] { return std::string("printWithDialog"); }},
        {23, [](TAcroPDF& p) { p.setZoom(1.5f); }, [] { return std::string("setZoom 1.5"); }},
        {24, [](TAcroPDF& p) { p.setZoomScroll(150.f, -2.25f, 3.125f); },
         [] { return std::string("setZoomScroll 150 -2.25 3.125"); }},
        {25, [](TAcroPDF& p) { p.setView(B.c_bstr()); }, [] { return "setView " + S(B, "beta"); }},
        {26, [](TAcroPDF& p) { p.setViewScroll(A.c_bstr(), 0.5f); },
         [] { return "setViewScroll " + S(A, "alpha") + " 0.5"; }},
        {27, [](TAcroPDF& p) { p.setViewRect(1.f, 2.f, 300.25f, -4.f); },
         [] { return std::string("setViewRect 1 2 300.25 -4"); }},
        {28, [](TAcroPDF& p) { p.printPages(3, 9); }, [] { return std::string("printPages 3 9"); }},
        {29, [](TAcroPDF& p) { p.printPagesFit(1, 2, -1); }, [] { return std::string("printPagesFit 1 2 -1"); }},
        {30, [](TAcroPDF& p) { p.printAll(); }, [] { return std::string("printAll"); }},
        {31, [](TAcroPDF& p) { p.printAllFit(0); }, [] { return std::string("printAllFit 0"); }},
        {32, [](TAcroPDF& p) { p.setShowScrollbars(2); }, [] { return std::string("setShowScrollbars 2"); }},
        {33, [](TAcroPDF& p) { p.GetVersions(); }, [] { return std::string("GetVersions"); }},
        {34, [](TAcroPDF& p) { p.setCurrentHightlight(1, -2, 3, 400000); },
         [] { return std::string("setCurrentHightlight 1 -2 3 400000"); }},
        {35, [](TAcroPDF& p) { p.setCurrentHighlight(5, 6, 7, 8); },
         [] { return std::string("setCurrentHighlight 5 6 7 8"); }},
        {36, [](TAcroPDF& p) { p.postMessage(BstrVariant()); },
         [] { return "postMessage " + VarText(BstrVariant()); }},
        {37, [](TAcroPDF& p) { p.get_messageHandler(); }, [] { return std::string("get_messageHandler"); }},
        {38, [](TAcroPDF& p) { p.set_messageHandler(OptParam); },
         [] { return "set_messageHandler " + VarText(OptParam); }},
        {39, [](TAcroPDF& p) {
             VARIANT v;
             // VT_I4 fills just four of the eight logged bytes, so without this the first eight
             // digits of the expected text would not be sure to be zero.
             ZeroMemory(&v, sizeof v);
             v.vt = VT_I4;
             v.lVal = 0x1234567;
             p.execCommand(v);
         },
         [] { return std::string("execCommand vt=3:0000000001234567"); }},
    };
}

TEST_F(AdapterTest, EveryMethodReachesItsOwnSlotWithItsArguments) {
    auto table = Table();
    ASSERT_EQ(table.size(), 31u);
    for (const Forwarded& f : table) {
        // Clearing the log before each call ties the single "slot " line to that call. The prefix
        // also leaves out other entries, such as the interface query that the first call causes.
        // For slot 15 the whole line must read "slot 15 setCurrentPage -7".
        ctl.ClearLog();
        f.call(*pdf);
        auto lines = ctl.LogLines("slot ");
        ASSERT_EQ(lines.size(), 1u) << f.slot;
        EXPECT_EQ(lines[0], "slot " + std::to_string(f.slot) + " " + f.expected());
    }
}

TEST_F(AdapterTest, DroppedStatusesShowNothing) {
    BoxWatch boxes;
    for (const Forwarded& f : Table()) {
        // These three methods report failing statuses in a box and have their own tests below. The
        // other 28 are called with three statuses each, so the log must hold 84 slot lines; that
        // count proves the silence does not come from calls that never reached the control.
        if (f.slot == 9 || f.slot == 33 || f.slot == 37) continue;
        for (HRESULT hr : {E_FAIL, static_cast<HRESULT>(0x80040154), S_FALSE}) {
            ctl.SlotStatus(f.slot, hr);
            f.call(*pdf);
        }
    }
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(ctl.Count("slot "), 28 * 3);
}

TEST_F(AdapterTest, ConstructionAloneNeverAsksForTheInterface) {
    // The one "destroy" line at the end shows that a control really existed, so the zero count of
    // queries means something.
    pdf->Handle();
    pdf.reset();
    EXPECT_EQ(ctl.Count("query shim"), 0);
    EXPECT_EQ(ctl.Count("destroy"), 1);
}

TEST_F(AdapterTest, TheInterfaceIsQueriedOnceAndCached) {
    // Two forwarded calls and one direct request for the interface must share a single query.
    pdf->gotoFirstPage();
    pdf->gotoLastPage();
    TCOMIAcroAXDocShim a = pdf->GetDefaultInterface();
    EXPECT_TRUE(a);
    EXPECT_EQ(ctl.Count("query shim"), 1);
    pdf.reset();  // our copy keeps the object alive, the cache is gone
    EXPECT_EQ(ctl.Count("destroy"), 0);
    a.Reset();
    EXPECT_EQ(ctl.Count("destroy"), 1);
}

TEST_F(AdapterTest, WithoutTheInterfaceEveryCallQueriesAndReports) {
    ctl.Set("TESTCTL_NO_SHIM", "1");
    {
        // The first call gets No and the second Cancel, and both return normally, LoadFile with
        // VARIANT_FALSE. A failed query is not cached: two calls make two queries, and the call
        // answered with Yes further down makes the third. This watch sits in its own block because
        // it must end before the next one starts.
        BoxWatch boxes({IDNO, IDCANCEL});
        pdf->gotoFirstPage();
        EXPECT_EQ(pdf->LoadFile(A.c_bstr()), VARIANT_FALSE);
        ASSERT_EQ(boxes.boxes().size(), 2u);
        for (const ShownBox& b : boxes.boxes()) {
            EXPECT_EQ(b.caption, "_ASSERTE: ");
            // rfind with position 0 can match at the start only, so this checks the prefix.
            EXPECT_EQ(b.text.rfind("intf != 0 @ ", 0), 0u);
            EXPECT_NE(b.text.find("/2912\n"), std::string::npos);
        }
    }
    EXPECT_EQ(ctl.Count("query shim"), 2);
    EXPECT_EQ(ctl.Count("slot "), 0);
    BoxWatch boxes({IDYES});
    try {
        pdf->setZoom(2.f);
        ADD_FAILURE() << "no exception";
    } catch (const EOleException& e) {
        EXPECT_EQ(e.ErrorCode(), E_FAIL);
        EXPECT_EQ(e.Message().str().rfind("intf != 0 failed - ", 0), 0u);
    }
    EXPECT_EQ(ctl.Count("query shim"), 3);
}

// VARIANT_TRUE is -1, so outputs of 1, -1 and 5 must all come back as -1, and 0 as 0.
TEST_F(AdapterTest, LoadFileResultIsNormalised) {
    struct Case {
        const char* out;
        VARIANT_BOOL expected;
    } cases[] = {{"1", VARIANT_TRUE}, {"0", VARIANT_FALSE}, {"-1", VARIANT_TRUE}, {"5", VARIANT_TRUE}};
    for (const Case& k : cases) {
        ctl.Set("TESTCTL_LOADFILE_OUT", k.out);
        EXPECT_EQ(pdf->LoadFile(A.c_bstr()), k.expected) << k.out;
    }
}

// A method whose failing status is reported. callText and line must equal, character for
// character, the call and the line number quoted in the adapter's message, so they change together
// with it. The check inside call applies when the method returns; if it throws, the exception
// leaves before the comparison.
struct CheckedCall {
    int slot;
    const char* callText;
    int line;
    std::function<void(TAcroPDF&)> call;
};

std::vector<CheckedCall> CheckedCalls() {
    return {
        {9, "this->LoadFile(fileName, (VARIANT_BOOL*)&ret)", 222,
         [](TAcroPDF& p) { EXPECT_EQ(p.LoadFile(A.c_bstr()), VARIANT_FALSE); }},
        {33, "this->GetVersions((VARIANT*)&ret)", 229,
         [](TAcroPDF& p) { EXPECT_EQ(p.GetVersions().vt, VT_EMPTY); }},
        {37, "this->get_messageHandler((VARIANT*)&pVarOut)", 236,
         [](TAcroPDF& p) { EXPECT_EQ(p.get_messageHandler().vt, VT_EMPTY); }},
    };
}

// Builds the message in one of two forms, depending on whether the system has a text for the
// status. Without one, slot 33 and 0x80040154 give "(this->GetVersions((VARIANT*)&ret)) Error:
// 80040154 (-2147221164) @ ", then kTlbSource and "/229". The signed number is the same 32 bits
// read as a long.
std::string Expected(const CheckedCall& c, HRESULT hr) {
    std::string sys = SystemText(hr);
    char buf[1024];
    if (!sys.empty())
        std::snprintf(buf, sizeof buf, "'%s': %s @ %s/%d", c.callText, sys.c_str(), kTlbSource, c.line);
    else
        std::snprintf(buf, sizeof buf, "(%s) Error: %lX (%ld) @ %s/%d", c.callText,
                      static_cast<unsigned long>(hr), static_cast<long>(hr), kTlbSource, c.line);
    return buf;
}

// Both forms of the text: E_FAIL has a system text, 0x80040154 has none under Wine.
TEST_F(AdapterTest, CheckedCallsReportFailingStatuses) {
    // Stops the test where the system texts differ from this, since both statuses would then take
    // the same branch of Expected and one form would go untested.
    ASSERT_FALSE(SystemText(E_FAIL).empty());
    ASSERT_TRUE(SystemText(static_cast<HRESULT>(0x80040154)).empty());
    for (const CheckedCall& c : CheckedCalls()) {
        for (HRESULT hr : {E_FAIL, static_cast<HRESULT>(0x80040154)}) {
            ctl.SlotStatus(c.slot, hr);
            {
                BoxWatch boxes({IDNO, IDCANCEL});
                c.call(*pdf);  // No: returns normally, with nothing the control wrote
                c.call(*pdf);  // Cancel without a debugger: the same
                ASSERT_EQ(boxes.boxes().size(), 2u);
                EXPECT_EQ(boxes.boxes()[0].caption, "HRCHECK: ");
                EXPECT_EQ(boxes.boxes()[0].text, Expected(c, hr) + kQuestion);
            }
            // Yes turns the report into an exception that carries the same message without the
            // question, plus the status and the source.
            BoxWatch boxes({IDYES});
            try {
                c.call(*pdf);
                ADD_FAILURE() << "no exception for slot " << c.slot;
            } catch (const EOleException& e) {
                EXPECT_EQ(e.Message().str(), Expected(c, hr));
                EXPECT_EQ(e.ErrorCode(), hr);
                EXPECT_EQ(e.Source().str(), kTlbSource);
            }
        }
        ctl.Unset("TESTCTL_HR_" + std::to_string(c.slot));
    }
    // The per-call references were all released: only the cache holds the object.
    pdf.reset();
    EXPECT_EQ(ctl.Count("destroy"), 1);
}

TEST_F(AdapterTest, SuccessStatusOneShowsNothing) {
    // S_FALSE has the value 1 and counts as success, so the control's output must still be used
    // and no box may appear.
    BoxWatch boxes;
    ctl.SlotStatus(9, S_FALSE);
    EXPECT_EQ(pdf->LoadFile(A.c_bstr()), VARIANT_TRUE);
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(AdapterTest, VariantResultsAreDeepCopies) {
    // Both results are read after their calls have returned, and v is still alive while the second
    // call runs.
    ctl.SetW(L"TESTCTL_VERSIONS", L"v 7.1");
    TVariant v = pdf->GetVersions();
    ASSERT_EQ(v.vt, VT_BSTR);
    EXPECT_STREQ(v.bstrVal, L"v 7.1");
    TVariant h = pdf->get_messageHandler();
    ASSERT_EQ(h.vt, VT_BSTR);
    EXPECT_STREQ(h.bstrVal, L"handler");
}

TEST_F(AdapterTest, VariantArgumentStaysTheCallersOwn) {
    // A plain VARIANT is used so that no wrapper copies or frees the string on the test's side.
    // The pointer must be the same after the call, and the log line, which includes the pointer
    // bytes, must show that the control received that very string. VariantClear then frees it, as
    // it still belongs to the caller.
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(L"mine");
    BSTR before = v.bstrVal;
    pdf->postMessage(v);
    EXPECT_EQ(v.vt, VT_BSTR);
    EXPECT_EQ(v.bstrVal, before);
    auto lines = ctl.LogLines("slot 36 ");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "slot 36 postMessage " + VarText(v, "mine"));
    EXPECT_STREQ(v.bstrVal, L"mine");
    VariantClear(&v);
}

TEST(AdapterClass, DataRecordAndRegistration) {
    EXPECT_EQ(TAcroPDF::CControlData.Version, 300);
    EXPECT_EQ(TAcroPDF::CControlData.Flags, 0u);
    EXPECT_EQ(TAcroPDF::CControlData.EventCount, 2);
    EXPECT_EQ(TAcroPDF::EventDispIDs[0], 1);
    EXPECT_EQ(TAcroPDF::EventDispIDs[1], 2);
    EXPECT_TRUE(IsEqualGUID(TAcroPDF::DEF_CTL_INTF, IID_IAcroAXDocShim));
    // Registration has to run before the list is searched. The loop looks for one matching entry
    // and does not count, so components registered elsewhere do not disturb it.
    Acropdflib_ocx::Register();
    bool found = false;
    for (const TRegisteredComponent& r : RegisteredComponents())
        found = found || (r.page == "Standard" && r.entry.className == "TAcroPDF");
    EXPECT_TRUE(found);
}

}  // namespace
