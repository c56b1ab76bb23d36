// The control's connection points as a host finds them: enumerated (Next, Skip, Reset, Clone,
// reference counts) and advised through what the enumeration gives.
#include <gtest/gtest.h>

#include "control/ids.h"
#include "host/hosted_control.h"

using namespace readertest;

namespace {

// The object's current reference count, read through AddRef/Release (our objects report it).
ULONG refsOf(IUnknown* p) {
    p->AddRef();
    return p->Release();
}

}  // namespace

TEST(Events, EnumerationGivesTheOneEventPoint) {
    HostedControl host;
    ASSERT_EQ(host.created(), S_OK);
    auto cpc = host.ole().query<IConnectionPointContainer>(IID_IConnectionPointContainer);
    ASSERT_TRUE(bool(cpc));
    EXPECT_EQ(cpc->EnumConnectionPoints(nullptr), E_POINTER);

    reader::ComPtr<IEnumConnectionPoints> e;
    ASSERT_EQ(cpc->EnumConnectionPoints(e.put()), S_OK);
    ASSERT_TRUE(bool(e));
    IConnectionPoint* got[3] = {};
    ULONG fetched = 99;
    ASSERT_EQ(e->Next(1, got, &fetched), S_OK);
    ASSERT_EQ(fetched, 1u);
    IID iid = {};
    EXPECT_EQ(got[0]->GetConnectionInterface(&iid), S_OK);
    EXPECT_TRUE(IsEqualIID(iid, DIID__IAcroAXDocShimEvents));
    reader::ComPtr<IConnectionPoint> found;
    ASSERT_EQ(cpc->FindConnectionPoint(DIID__IAcroAXDocShimEvents, found.put()), S_OK);
    EXPECT_EQ(got[0], found.get());
    got[0]->Release();

    // At the end: nothing more, and fewer than asked is S_FALSE.
    fetched = 99;
    EXPECT_EQ(e->Next(1, got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(e->Reset(), S_OK);
    EXPECT_EQ(e->Next(3, got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 1u);
    got[0]->Release();
    // Without a count to fill in only one may be asked for; no array is an error.
    EXPECT_EQ(e->Reset(), S_OK);
    EXPECT_EQ(e->Next(2, got, nullptr), E_INVALIDARG);
    EXPECT_EQ(e->Next(1, nullptr, &fetched), E_POINTER);
    EXPECT_EQ(e->Next(1, got, nullptr), S_OK);
    got[0]->Release();
    // Skip: past the one point is S_FALSE and leaves the enumerator at the end.
    EXPECT_EQ(e->Reset(), S_OK);
    EXPECT_EQ(e->Skip(1), S_OK);
    EXPECT_EQ(e->Next(1, got, &fetched), S_FALSE);
    EXPECT_EQ(e->Reset(), S_OK);
    EXPECT_EQ(e->Skip(5), S_FALSE);
    EXPECT_EQ(e->Next(1, got, &fetched), S_FALSE);
    EXPECT_EQ(e->Skip(0), S_OK);
}

TEST(Events, ClonesKeepTheirOwnPosition) {
    HostedControl host;
    auto cpc = host.ole().query<IConnectionPointContainer>(IID_IConnectionPointContainer);
    reader::ComPtr<IEnumConnectionPoints> e;
    ASSERT_EQ(cpc->EnumConnectionPoints(e.put()), S_OK);
    EXPECT_EQ(e->Clone(nullptr), E_POINTER);
    reader::ComPtr<IEnumConnectionPoints> atStart, atEnd;
    ASSERT_EQ(e->Clone(atStart.put()), S_OK);
    ASSERT_EQ(e->Skip(1), S_OK);
    ASSERT_EQ(e->Clone(atEnd.put()), S_OK);
    IConnectionPoint* cp = nullptr;
    ULONG fetched = 0;
    EXPECT_EQ(atEnd->Next(1, &cp, &fetched), S_FALSE);
    EXPECT_EQ(atStart->Next(1, &cp, &fetched), S_OK);
    cp->Release();
    // Moving a clone does not move the original.
    EXPECT_EQ(e->Reset(), S_OK);
    EXPECT_EQ(atStart->Next(1, &cp, &fetched), S_FALSE);
    EXPECT_EQ(e->Next(1, &cp, &fetched), S_OK);
    cp->Release();
    auto unk = e.query<IUnknown>(IID_IUnknown);
    EXPECT_EQ(unk.get(), static_cast<IUnknown*>(e.get()));
    reader::ComPtr<IConnectionPoint> notThat;
    EXPECT_EQ(e->QueryInterface(IID_IConnectionPoint, notThat.putVoid()), E_NOINTERFACE);
}

TEST(Events, EnumeratorsAndPointsHoldTheControl) {
    HostedControl host;
    IUnknown* control = host.ole().get();
    auto cpc = host.ole().query<IConnectionPointContainer>(IID_IConnectionPointContainer);
    const ULONG base = refsOf(control);
    IEnumConnectionPoints* e = nullptr;
    ASSERT_EQ(cpc->EnumConnectionPoints(&e), S_OK);
    EXPECT_EQ(refsOf(control), base + 1);  // the enumerator holds the point, the point its container
    IConnectionPoint* cp = nullptr;
    ASSERT_EQ(e->Next(1, &cp, nullptr), S_OK);
    EXPECT_EQ(refsOf(control), base + 2);
    IEnumConnectionPoints* clone = nullptr;
    ASSERT_EQ(e->Clone(&clone), S_OK);
    EXPECT_EQ(refsOf(control), base + 3);
    EXPECT_EQ(clone->Release(), 0u);
    EXPECT_EQ(e->Release(), 0u);
    EXPECT_EQ(refsOf(control), base + 1);

    // The enumerated point takes a sink like the one found by interface id.
    EventSink* sink = new EventSink();
    DWORD cookie = 0;
    ASSERT_EQ(cp->Advise(sink, &cookie), S_OK);
    EXPECT_EQ(host.shim()->setNamedDest(const_cast<wchar_t*>(L"nowhere")), S_FALSE);
    EXPECT_EQ(sink->count(kDispidOnError), 1);
    EXPECT_EQ(cp->Unadvise(cookie), S_OK);
    EXPECT_EQ(host.shim()->setNamedDest(const_cast<wchar_t*>(L"nowhere")), S_FALSE);
    EXPECT_EQ(sink->count(kDispidOnError), 1);
    sink->Release();
    cp->Release();
    EXPECT_EQ(refsOf(control), base);
}
