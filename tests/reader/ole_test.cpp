// The OLE side as a host drives it: interfaces, stored data and extent, in-place and UI
// activation, the window, deactivation.
#include <gtest/gtest.h>

#include "control/ids.h"
#include "host/hosted_control.h"

using namespace readertest;

// Drives the control through its OLE interfaces in the order a container would: create, restore or
// save the extent, activate, move, close. The host's site records what the control reports back,
// and the activation tests compare those records with the real window. The persistence tests pass
// false as the second constructor argument and work on the object without looking at a window.
TEST(Persistence, InterfacesAHostNeedsAreThere) {
    HostedControl host(HostedControl::Persist::StoredData, false);
    ASSERT_EQ(host.created(), S_OK);
    const IID needed[] = {IID_IOleObject, IID_IOleInPlaceObject, IID_IOleInPlaceActiveObject, IID_IOleControl,
                          IID_IPersistStreamInit, IID_IDispatch, IID_IAcroAXDocShim, IID_IConnectionPointContainer};
    for (const IID& iid : needed) {
        reader::ComPtr<IUnknown> p;
        EXPECT_EQ(host.ole()->QueryInterface(iid, p.putVoid()), S_OK);
    }
    DWORD misc = 0;
    EXPECT_EQ(host.ole()->GetMiscStatus(DVASPECT_CONTENT, &misc), S_OK);
    EXPECT_TRUE(misc & OLEMISC_ACTIVATEWHENVISIBLE);
    EXPECT_TRUE(misc & OLEMISC_SETCLIENTSITEFIRST);
    // The caller has to fill in the structure size before GetControlInfo.
    CONTROLINFO ci = {sizeof(ci)};
    EXPECT_EQ(host.ole().query<IOleControl>(IID_IOleControl)->GetControlInfo(&ci), S_OK);
}

TEST(Persistence, StoredDataGivesTheExtent) {
    HostedControl host(HostedControl::Persist::StoredData, false);
    ASSERT_EQ(host.created(), S_OK);
    SIZEL size = {};
    ASSERT_EQ(host.ole()->GetExtent(DVASPECT_CONTENT, &size), S_OK);
    // Extents are in HIMETRIC, hundredths of a millimetre, so this is 91.28 mm by 103.98 mm.
    EXPECT_EQ(size.cx, 9128);
    EXPECT_EQ(size.cy, 10398);
}

TEST(Persistence, InitNewGivesADefaultExtentAndSaveRoundTrips) {
    HostedControl host(HostedControl::Persist::InitNew, false);
    ASSERT_EQ(host.created(), S_OK);
    SIZEL size = {};
    ASSERT_EQ(host.ole()->GetExtent(DVASPECT_CONTENT, &size), S_OK);
    EXPECT_GT(size.cx, 0);
    EXPECT_GT(size.cy, 0);
    // The default must differ from the stored width, which shows that InitNew did not pick up the
    // stored data.
    EXPECT_NE(size.cx, 9128);

    SIZEL wanted = {5000, 6000};
    ASSERT_EQ(host.ole()->SetExtent(DVASPECT_CONTENT, &wanted), S_OK);
    auto persist = host.ole().query<IPersistStreamInit>(IID_IPersistStreamInit);
    reader::ComPtr<IStream> stream;
    // TRUE lets the stream free its memory block when it is released.
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, stream.put()), S_OK);
    ULARGE_INTEGER max = {};
    EXPECT_EQ(persist->GetSizeMax(&max), S_OK);
    EXPECT_EQ(max.QuadPart, 12u);
    ASSERT_EQ(persist->Save(stream.get(), TRUE), S_OK);
    LARGE_INTEGER zero = {};
    // Save leaves the position at the end of what it wrote. Without going back to the start, Load
    // would find nothing to read.
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);

    // A second control reads the stream, so the extent checked below cannot be left over from the
    // first one.
    HostedControl other(HostedControl::Persist::InitNew, false);
    auto persist2 = other.ole().query<IPersistStreamInit>(IID_IPersistStreamInit);
    ASSERT_EQ(persist2->Load(stream.get()), S_OK);
    SIZEL got = {};
    other.ole()->GetExtent(DVASPECT_CONTENT, &got);
    EXPECT_EQ(got.cx, 5000);
    EXPECT_EQ(got.cy, 6000);
    CLSID clsid = {};
    EXPECT_EQ(persist2->GetClassID(&clsid), S_OK);
    EXPECT_TRUE(IsEqualCLSID(clsid, CLSID_AcroPDF));
}

TEST(Persistence, ShortStreamIsRefusedAndExtentKept) {
    HostedControl host(HostedControl::Persist::InitNew, false);
    // Taken before the failing Load, so that a partly applied extent would show up as a
    // difference.
    SIZEL before = {};
    host.ole()->GetExtent(DVASPECT_CONTENT, &before);
    auto persist = host.ole().query<IPersistStreamInit>(IID_IPersistStreamInit);
    reader::ComPtr<IStream> stream;
    CreateStreamOnHGlobal(nullptr, TRUE, stream.put());
    // Seven bytes are fewer than the 12 that GetSizeMax reports, so Load runs out of data and must
    // fail.
    stream->Write(kStoredData.data(), 7, nullptr);
    LARGE_INTEGER zero = {};
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    EXPECT_TRUE(FAILED(persist->Load(stream.get())));
    SIZEL after = {};
    host.ole()->GetExtent(DVASPECT_CONTENT, &after);
    EXPECT_EQ(after.cx, before.cx);
    EXPECT_EQ(after.cy, before.cy);
}

TEST(Activation, InPlaceGivesAChildWindowOfTheForm) {
    HostedControl host;
    ASSERT_EQ(host.created(), S_OK);
    // No verb is called here: a host built with the default arguments is expected to be in place
    // already.
    EXPECT_TRUE(host.site().inPlace);
    HWND w = host.window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(GetParent(w), host.form());
    EXPECT_TRUE(IsWindowVisible(w));
    RECT r;
    GetWindowRect(w, &r);
    // The stored extent in pixels at 96 dpi: 9128 * 96 / 2540 gives 345 wide, and 10398 * 96 /
    // 2540 gives 393 high.
    EXPECT_EQ(r.right - r.left, 345);
    EXPECT_EQ(r.bottom - r.top, 393);
    // A host moves it through SetObjectRects.
    RECT moved = {20, 30, 220, 330};
    EXPECT_EQ(host.ole().query<IOleInPlaceObject>(IID_IOleInPlaceObject)->SetObjectRects(&moved, &moved), S_OK);
    GetClientRect(w, &r);
    GetWindowRect(w, &r);
    // 220 - 20, the width of the rectangle handed to SetObjectRects.
    EXPECT_EQ(r.right - r.left, 200);
}

TEST(Activation, FocusUiActivatesAndHandsTheFrameTheActiveObject) {
    HostedControl host;
    HWND w = host.window();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(host.site().uiActive);
    SetFocus(w);
    // Runs the message loop for a moment, so that anything posted by the focus change is handled
    // before the checks.
    pumpFor(50);
    EXPECT_EQ(GetFocus(), w);
    EXPECT_TRUE(host.site().uiActive);
    // Fatal, because the pointer is used two lines further down.
    ASSERT_TRUE(bool(host.site().active));
    HWND fromActive = nullptr;
    EXPECT_EQ(host.site().active->GetWindow(&fromActive), S_OK);
    EXPECT_EQ(fromActive, w);
}

TEST(Activation, CloseDeactivatesAndDestroysTheWindow) {
    HostedControl host;
    HWND w = host.window();
    ASSERT_TRUE(IsWindow(w));
    // Focus first makes the control UI active, so Close has both that state and the in-place state
    // to undo.
    SetFocus(w);
    pumpFor(20);
    EXPECT_EQ(host.ole()->Close(OLECLOSE_NOSAVE), S_OK);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_FALSE(host.site().inPlace);
    EXPECT_FALSE(host.site().uiActive);
    // The frame must have been told to let go of the active object, or it would go on calling a
    // closed control.
    EXPECT_FALSE(bool(host.site().active));
    HWND none = reinterpret_cast<HWND>(1);
    EXPECT_TRUE(FAILED(host.ole().query<IOleInPlaceObject>(IID_IOleInPlaceObject)->GetWindow(&none)));
    // And it can come back.
    RECT r = {0, 0, 100, 100};
    EXPECT_EQ(host.ole()->DoVerb(OLEIVERB_UIACTIVATE, nullptr, &host.site(), 0, host.form(), &r), S_OK);
    // Asks the host for the window again, since w names the destroyed one.
    EXPECT_TRUE(IsWindow(host.window()));
}

TEST(Activation, NoSiteNoActivation) {
    HostedControl host(HostedControl::Persist::InitNew, false);
    // The site is taken away here and DoVerb is given none either, so the control has nowhere to
    // activate.
    host.ole()->SetClientSite(nullptr);
    RECT r = {0, 0, 100, 100};
    EXPECT_TRUE(FAILED(host.ole()->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0, host.form(), &r)));
}
