// setNamedDest: names from the document's name tree and its older /Dests dictionary move the
// view to their page and point; back returns; unknown names are reported and change nothing.
#include <gtest/gtest.h>

#include "control/ids.h"
#include "host/hosted_control.h"

using namespace readertest;

namespace {

int scrollPos(HWND w) {
    SCROLLINFO si = {sizeof(si), SIF_ALL};
    GetScrollInfo(w, SB_VERT, &si);
    return si.nPos;
}

wchar_t* text(const wchar_t* s) { return const_cast<wchar_t*>(s); }

// destinations.pdf: six letter pages. chapter1 -> page 2 /Fit; chapter2 -> page 4, 400 pt from
// the bottom (a /D dictionary); figure -> page 3 /FitH 700; table -> page number 4 (page 5),
// 300 pt from the bottom; appendix (old /Dests dictionary) -> page 6, its top.
class Destinations : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(host.created(), S_OK);
        ASSERT_TRUE(host.load(fixture("destinations.pdf")));
        w = host.window();
        pumpFor(20);
    }
    // Where the view's top is when page n (from 1) is gone to in the current zoom.
    int pageTop(long n) {
        host.shim()->setCurrentPage(n);
        const int y = scrollPos(w);
        host.shim()->gotoFirstPage();
        return y;
    }
    IAcroAXDocShim* s() { return host.shim(); }
    HostedControl host;
    HWND w = nullptr;
};

}  // namespace

TEST_F(Destinations, NamesFromTheTreeMoveToTheirPageAndPoint) {
    const int page4 = pageTop(4), page5 = pageTop(5);
    ASSERT_GT(page5, page4);
    ASSERT_EQ(scrollPos(w), 0);
    // Page 4, with the point 400 pt above its bottom (392 pt below its top) at the view's top.
    EXPECT_EQ(s()->setNamedDest(text(L"chapter2")), S_OK);
    const int perPage = page5 - page4;  // page height plus one gap, in pixels
    const int expected = page4 + 8 + int((792 - 400) * (perPage - 8) / 792.0 + 0.5);
    EXPECT_NEAR(scrollPos(w), expected, 2);
    // A page given by its number rather than its object.
    EXPECT_EQ(s()->setNamedDest(text(L"table")), S_OK);
    EXPECT_NEAR(scrollPos(w), page5 + 8 + int((792 - 300) * (perPage - 8) / 792.0 + 0.5), 2);
    EXPECT_EQ(host.events().count(kDispidOnError), 0);
    // Back and forward go over the pages visited through destinations.
    EXPECT_EQ(s()->goBackwardStack(), S_OK);
    EXPECT_EQ(scrollPos(w), page4);
    EXPECT_EQ(s()->goBackwardStack(), S_OK);
    EXPECT_EQ(scrollPos(w), 0);
}

TEST_F(Destinations, FitsAndTheOlderDictionary) {
    // The older /Dests dictionary: page 6's top.
    const int page6 = pageTop(6);
    EXPECT_EQ(s()->setNamedDest(text(L"appendix")), S_OK);
    EXPECT_NEAR(scrollPos(w), page6 + 8, 2);
    // /Fit shows the whole page 2: the page's height fits the view.
    EXPECT_EQ(s()->setNamedDest(text(L"chapter1")), S_OK);
    SCROLLINFO si = {sizeof(si), SIF_ALL};
    GetScrollInfo(w, SB_VERT, &si);
    EXPECT_LE(si.nMax, 6 * int(si.nPage) + 7 * 8);  // six pages each no taller than the view
    const int shown = scrollPos(w);
    EXPECT_EQ(shown, pageTop(2));
    EXPECT_EQ(host.events().count(kDispidOnError), 0);
}

TEST_F(Destinations, UnknownNamesAreReportedAndTheViewStays) {
    EXPECT_EQ(s()->setCurrentPage(3), S_OK);
    const int before = scrollPos(w);
    for (const wchar_t* name : {L"chapter3", L"", L"CHAPTER1"}) {
        EXPECT_EQ(s()->setNamedDest(text(name)), S_FALSE);
        EXPECT_EQ(scrollPos(w), before);
    }
    EXPECT_EQ(host.events().count(kDispidOnError), 3);
    // A null name is the empty name.
    EXPECT_EQ(s()->setNamedDest(nullptr), S_FALSE);
    EXPECT_EQ(host.events().count(kDispidOnError), 4);
}

TEST(DestinationsWithoutDocument, AreReported) {
    HostedControl host;
    ASSERT_EQ(host.created(), S_OK);
    EXPECT_EQ(host.shim()->setNamedDest(text(L"chapter1")), S_FALSE);
    EXPECT_EQ(host.events().count(kDispidOnError), 1);
}
