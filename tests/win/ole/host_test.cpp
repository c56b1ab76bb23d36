// The ActiveX host through the reader control's adapter and the test control: creation and
// stored state, activation and its failures, the window, focus, keys, WM_COPY, events, the
// wide-string property, and release.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "AcroPDFLib_OCX.h"
#include "boxwatch.h"
#include "hostwindow.h"
#include "testctlsetup.h"

namespace {

// The reader control's stored ControlData.
const std::string kStoredData("\x00\x09\x00\x00\xA8\x23\x00\x00\x9E\x28\x00\x00", 12);
// The status COM calls REGDB_E_CLASSNOTREG.
constexpr HRESULT kClassNotRegistered = static_cast<HRESULT>(0x80040154);

// Members are destroyed in reverse order, so the host window goes first, while the log file and
// the switches of ctl still exist. A control made inside a test is gone before either.
class HostTest : public ::testing::Test {
protected:
    // The control gets its bounds before any window exists; the window test expects the same 345 x
    // 393 pixels back.
    std::unique_ptr<TAcroPDF> Make() {
        auto c = std::make_unique<TAcroPDF>(host.Handle());
        c->SetBounds(10, 10, 345, 393);
        return c;
    }
    // Position of the first log line that begins with prefix, or -1. A line missing on the right
    // of EXPECT_LT therefore fails the test, since no index is below -1.
    int Index(const std::string& prefix) {
        auto log = ctl.Log();
        for (std::size_t i = 0; i < log.size(); ++i)
            if (log[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
        return -1;
    }

    TestCtlSetup ctl;
    HostWindow host;
};

// Returns an empty string when the clipboard cannot be opened or holds no text. The test control
// puts CF_UNICODETEXT there, and Windows converts it for this CF_TEXT request. The handle stays
// the clipboard's property, so it is unlocked but not freed.
std::string ClipboardText() {
    std::string text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE h = GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(GlobalLock(h))) {
            text = p;
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    return text;
}

void SetClipboardText(const char* s) {
    if (!OpenClipboard(nullptr)) return;
    EmptyClipboard();
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, strlen(s) + 1);
    memcpy(GlobalLock(mem), s, strlen(s) + 1);
    GlobalUnlock(mem);
    // After a successful call the system owns the memory, so it is not freed here.
    SetClipboardData(CF_TEXT, mem);
    CloseClipboard();
}

// The 12 stored bytes appear in the log as 24 hex digits. Verb -5 is OLEIVERB_INPLACEACTIVATE,
// logged on entry to DoVerb, so the three lines give the order load, activate, window.
TEST_F(HostTest, StoredDataIsLoadedBeforeTheWindowIsMade) {
    auto c = Make();
    c->SetControlDataBytes(kStoredData);
    HWND w = c->Handle();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ctl.Count("load 00090000A82300009E280000"), 1);
    EXPECT_EQ(ctl.Count("init new"), 0);
    EXPECT_LT(Index("load "), Index("doverb -5"));
    EXPECT_LT(Index("doverb -5"), Index("window created"));
}

TEST_F(HostTest, WithoutStoredDataInitNew) {
    auto c = Make();
    c->Handle();
    EXPECT_EQ(ctl.Count("init new"), 1);
    EXPECT_EQ(ctl.Count("load"), 0);
}

TEST_F(HostTest, HandleIsTheControlsOwnWindowInTheParent) {
    auto c = Make();
    HWND w = c->Handle();
    char cls[64] = {};
    GetClassNameA(w, cls, sizeof cls);
    EXPECT_STREQ(cls, "TestCtlWindow");
    EXPECT_EQ(GetParent(w), host.Handle());
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.right - r.left, 345);
    EXPECT_EQ(r.bottom - r.top, 393);
    EXPECT_EQ(TWinControl::FromHandle(w), c.get());
}

// The exception leaves the constructor, so no destructor runs for c; the instance count must be
// back at its old value without one.
TEST_F(HostTest, CreationFailureRaisesEOleSysErrorAndCountsNothing) {
    ctl.Set("TESTCTL_CREATE_HR", "80040154");
    int before = TAcroPDF::CControlData.InstanceCount;
    try {
        TAcroPDF c(host.Handle());
        ADD_FAILURE() << "no exception";
    } catch (const EOleSysError& e) {
        EXPECT_EQ(e.ErrorCode(), kClassNotRegistered);
        EXPECT_EQ(e.Message().str(), OleErrorMessage(kClassNotRegistered).str());
        EXPECT_EQ(e.Message().str(), "OLE error 80040154");  // Wine has no text for it
    }
    EXPECT_EQ(TAcroPDF::CControlData.InstanceCount, before);
}

// A class id nobody registered: the real "class not registered" path of COM.
class UnregisteredControl : public TOleControl {
public:
    // InitializeControl runs in this constructor's body, when data_ is already constructed and
    // virtual calls reach the InitControlData below. In the base constructor neither would hold.
    explicit UnregisteredControl(HWND parent) : TOleControl(nullptr) {
        SetParentWindow(parent);
        InitializeControl();
    }

protected:
    void InitControlData() override {
        // Works on a copy, so the class id can change without touching the data TAcroPDF shares
        // among its instances.
        data_ = TAcroPDF::CControlData;
        // {0E9C4D52-7F0B-4B8E-9E3A-5D1C2B7A8F61}: registered nowhere.
        data_.ClassID = {0x0E9C4D52, 0x7F0B, 0x4B8E, {0x9E, 0x3A, 0x5D, 0x1C, 0x2B, 0x7A, 0x8F, 0x61}};
        controlData_ = &data_;
    }

private:
    TControlData data_;
};

TEST_F(HostTest, UnregisteredClassGivesOleError80040154) {
    try {
        UnregisteredControl c(host.Handle());
        ADD_FAILURE() << "no exception";
    } catch (const EOleSysError& e) {
        EXPECT_EQ(e.ErrorCode(), kClassNotRegistered);
        EXPECT_EQ(e.Message().str(), "OLE error 80040154");
    }
}

// The first case makes DoVerb fail; the second makes a window but lets GetWindow report none. Both
// must raise plain EOleError, not the EOleSysError that carries a status, and leave no handle
// allocated. The switch is unset after each round so it cannot influence the next one.
TEST_F(HostTest, ActivationFailures) {
    struct Case {
        const char* variable;
        const char* value;
        const char* message;
    } cases[] = {
        {"TESTCTL_ACTIVATE_HR", "80004005", "OLE control activation failed"},
        {"TESTCTL_NO_WINDOW", "1", "Could not obtain OLE control window handle"},
    };
    for (const Case& k : cases) {
        ctl.Set(k.variable, k.value);
        auto c = Make();
        try {
            c->Handle();
            ADD_FAILURE() << "no exception for " << k.variable;
        } catch (const EOleError& e) {
            EXPECT_EQ(e.Message().str(), k.message);
            EXPECT_EQ(dynamic_cast<const EOleSysError*>(&e), nullptr);
        }
        EXPECT_FALSE(c->HandleAllocated());
        ctl.Unset(k.variable);
    }
}

TEST_F(HostTest, FocusUIActivatesAndKeysReachTheControl) {
    ctl.Set("TESTCTL_CLIP", "whole document text");
    // A known old value, so the final comparison cannot pass on text left by an earlier test.
    SetClipboardText("before");
    auto c = Make();
    c->Handle();
    c->SetFocus();
    EXPECT_EQ(GetFocus(), c->Handle());
    EXPECT_TRUE(c->UIActive());
    EXPECT_EQ(ctl.Count("ui activate"), 1);

    // The same eight key events the copy command sends.
    const BYTE keys[][2] = {{VK_CONTROL, 0}, {'A', 0}, {'A', 2}, {VK_CONTROL, 2},
                            {VK_CONTROL, 0}, {'C', 0}, {'C', 2}, {VK_CONTROL, 2}};
    // keybd_event only queues input for the foreground window's thread; a second value of 2 is
    // KEYEVENTF_KEYUP. Nothing reaches the control until PumpUntil runs the message loop.
    for (const auto& k : keys) keybd_event(k[0], 0, k[1], 0);
    EXPECT_TRUE(PumpUntil([&] { return ctl.Count("copy ") > 0; }));
    // The loop offered them to TranslateAccelerator, which took them.
    EXPECT_EQ(ctl.Count("select all accel"), 1);
    EXPECT_EQ(ctl.Count("copy accel"), 1);
    // The "key" route is the control's own WM_KEYDOWN handler. None here means an accepted key was
    // not dispatched to the window as well.
    EXPECT_EQ(ctl.Count("select all key"), 0);
    EXPECT_EQ(ClipboardText(), "whole document text");
}

// No SetFocus here: the message is sent straight to the window, so this route needs neither focus
// nor UI activation.
TEST_F(HostTest, WmCopyPutsTheTextOnTheClipboard) {
    ctl.Set("TESTCTL_CLIP", "copied by message");
    SetClipboardText("before");
    auto c = Make();
    SendMessageA(c->Handle(), WM_COPY, 0, 0);
    EXPECT_EQ(ctl.Count("copy wm_copy"), 1);
    EXPECT_EQ(ClipboardText(), "copied by message");
}

// Any slot call makes the control fire the ids in TESTCTL_FIRE; gotoFirstPage is just a convenient
// one. Id 1 must reach OnError and id 2 OnMessage. The three "fire" lines show that the control
// sent all the events, so a count that stays put is the host's dispatching at work.
TEST_F(HostTest, EventsReachHandlersByDispatchId) {
    auto c = Make();
    c->Handle();
    int errors = 0, messages = 0;
    c->OnError = [&](TObject* sender) {
        EXPECT_EQ(sender, c.get());
        ++errors;
    };
    ctl.Set("TESTCTL_FIRE", "1,2,3");
    c->gotoFirstPage();  // an empty OnMessage and an unknown id 3 call nothing
    EXPECT_EQ(ctl.Count("fire "), 3);
    EXPECT_EQ(errors, 1);
    c->OnMessage = [&](TObject*) { ++messages; };
    ctl.Set("TESTCTL_FIRE", "2");
    c->gotoFirstPage();
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(messages, 1);
}

TEST_F(HostTest, SrcGoesThroughDispatchIdOneEachTime) {
    auto c = Make();
    ctl.SetW(L"TESTCTL_SRC", L"stored.pdf");
    EXPECT_STREQ(c->src().c_bstr(), L"stored.pdf");
    // The second read must reach the control again: two reads, two logged gets, so nothing is
    // cached on the host's side.
    EXPECT_STREQ(c->src().c_bstr(), L"stored.pdf");
    EXPECT_EQ(ctl.Count("invoke src get"), 2);
    c->set_src(WideString(L"other.pdf"));
    EXPECT_EQ(ctl.Count("invoke src put other.pdf"), 1);
    // Property access is through IDispatch, not the interface slots.
    EXPECT_EQ(ctl.Count("slot 7"), 0);
    EXPECT_EQ(ctl.Count("slot 8"), 0);
}

TEST_F(HostTest, InstanceCountAndRelease) {
    int before = TAcroPDF::CControlData.InstanceCount;
    {
        auto a = Make();
        auto b = Make();
        EXPECT_EQ(TAcroPDF::CControlData.InstanceCount, before + 2);
        // Only a gets a window. The counts of 2 below show that creation happens without one and
        // that b is closed and released all the same.
        a->Handle();
    }
    EXPECT_EQ(TAcroPDF::CControlData.InstanceCount, before);
    EXPECT_EQ(ctl.Count("create"), 2);
    EXPECT_EQ(ctl.Count("close"), 2);
    EXPECT_EQ(ctl.Count("destroy"), 2);  // every reference was released
    EXPECT_EQ(ctl.Count("clear client site"), 2);
}

TEST_F(HostTest, TabStopByDefault) {
    auto c = Make();
    EXPECT_TRUE(c->TabStop());
}

}  // namespace
