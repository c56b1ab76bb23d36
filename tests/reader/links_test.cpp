// Links: the rules (URI schemes, hit test, same-document files, drag threshold) as pure
// functions, then the control driven with the real mouse and keyboard: the hand cursor over a
// link, clicks on internal and named links with back returning, and URI links that ask first
// (answered with keys) or are refused without asking.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "host/hosted_control.h"
#include "view/link_rules.h"

using namespace readertest;

TEST(LinkRules, OnlyWebAndMailSchemesMayOpen) {
    const struct {
        const wchar_t* uri;
        const wchar_t* scheme;
        bool opens;
    } cases[] = {
        {L"http://example.com/a", L"http", true},
        {L"HTTPS://example.com", L"https", true},
        {L"MailTo:someone@example.com", L"mailto", true},
        {L"javascript:alert(1)", L"javascript", false},
        {L"JavaScript:alert(1)", L"javascript", false},
        {L"file:///C:/windows/notepad.exe", L"file", false},
        {L"ftp://example.com", L"ftp", false},
        {L"ms-settings:", L"ms-settings", false},
        {L"C:\\windows\\notepad.exe", L"c", false},        // a drive letter parses as a scheme
        {L"\\\\server\\share\\x.exe", L"", false},           // no scheme at all
        {L"relative/page.html", L"", false},
        {L" http://example.com", L"", false},                // the scheme must come first
        {L"http:", L"http", false},                          // nothing to open
        {L"http://example.com/\r\nx", L"http", false},       // control characters
        {L"ht tp://example.com", L"", false},
        {L"1http://example.com", L"", false},
        {L"", L"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.uri);
        EXPECT_EQ(reader::uriScheme(c.uri), c.scheme);
        EXPECT_EQ(reader::uriMayOpen(c.uri), c.opens);
    }
}

TEST(LinkRules, TheTopmostLinkUnderAPointIsHit) {
    std::vector<pdf::Link> links(3);
    const float rects[3][4] = {{10, 10, 100, 30}, {50, 20, 150, 40}, {200, 200, 210, 210}};
    for (int i = 0; i < 3; ++i) {
        links[i].left = rects[i][0], links[i].top = rects[i][1];
        links[i].right = rects[i][2], links[i].bottom = rects[i][3];
    }
    const struct {
        float x, y;
        int hit;
    } cases[] = {
        {20, 15, 0}, {60, 25, 1},        // the later of two overlapping links lies on top
        {120, 35, 1}, {10, 10, 0},       // edges count
        {100, 30, 1}, {205, 210, 2},
        {5, 15, -1}, {160, 25, -1}, {20, 31, -1}, {300, 300, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(reader::linkAt(links, c.x, c.y), c.hit) << c.x << "," << c.y;
    EXPECT_EQ(reader::linkAt({}, 20, 15), -1);
}

TEST(LinkRules, ALinkWithQuadrilateralsIsHitOnlyInsideThem) {
    // Over two lines: the end of the upper one (a rectangle given round its edge) and the start
    // of the lower one (corners as two lines' ends, a bow-tie taken as a path), and a slanted one.
    std::vector<pdf::Link> links(1);
    pdf::Link& l = links[0];
    l.left = 10, l.top = 10, l.right = 200, l.bottom = 60;
    l.quads = {pdf::Link::Quad{{100, 200, 200, 100}, {10, 10, 30, 30}},
               pdf::Link::Quad{{10, 60, 10, 60}, {30, 30, 50, 50}},
               pdf::Link::Quad{{150, 190, 180, 140}, {40, 40, 60, 60}}};
    const struct {
        float x, y;
        int hit;
    } cases[] = {
        {150, 20, 0}, {100, 10, 0}, {200, 30, 0},  // the first quad, corners included
        {30, 40, 0},  {60, 50, 0},                 // the bow-tie's whole hull
        {165, 50, 0}, {141, 59, 0},                // the slanted one
        {50, 20, -1}, {120, 45, -1}, {145, 42, -1}, // in /Rect, outside every quad
        {250, 20, -1},                             // outside /Rect
    };
    for (const auto& c : cases) EXPECT_EQ(reader::linkAt(links, c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST(LinkRules, RemoteFilesNamingTheOpenDocument) {
    const wchar_t* doc = L"Z:\\work\\Docs\\Manual.pdf";
    const struct {
        const wchar_t* name;
        bool same;
    } cases[] = {
        {L"Manual.pdf", true},  {L"manual.PDF", true},         {L"./Manual.pdf", true},
        {L"../Docs/Manual.pdf", true}, {L"/Z/work/docs/manual.pdf", true}, {L"Z:/work/Docs/Manual.pdf", true},
        {L"Other.pdf", false},  {L"sub/Manual.pdf", false},    {L"/C/work/Docs/Manual.pdf", false},
        {L"Manual.pdf.exe", false}, {L"\\\\Z\\work\\Docs\\Manual.pdf", false}, {L"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(reader::namesDocument(c.name, doc), c.same) << testing::PrintToString(std::wstring(c.name));
    EXPECT_FALSE(reader::namesDocument(L"Manual.pdf", L""));

    pdf::Link remote;
    remote.kind = pdf::Link::Kind::Remote;
    remote.file = "Manual.pdf";
    remote.destination.page = 2;
    EXPECT_TRUE(reader::linkFollowable(remote, doc));
    remote.destination.page = -1;  // a name this document does not have
    EXPECT_FALSE(reader::linkFollowable(remote, doc));
    remote.destination.page = 2;
    remote.file = "Other.pdf";
    EXPECT_FALSE(reader::linkFollowable(remote, doc));
    pdf::Link unsupported;
    unsupported.action = "Launch";
    EXPECT_FALSE(reader::linkFollowable(unsupported, doc));
}

TEST(LinkRules, MovingPastTheDragThresholdIsNotAClick) {
    const SIZE t = {4, 4};
    EXPECT_FALSE(reader::movedBeyond({10, 10}, {10, 10}, t));
    EXPECT_FALSE(reader::movedBeyond({10, 10}, {14, 6}, t));
    EXPECT_TRUE(reader::movedBeyond({10, 10}, {15, 10}, t));
    EXPECT_TRUE(reader::movedBeyond({10, 10}, {10, 5}, t));
}

namespace {

// Geometry of the view (view/layout.h, view_window.cpp): toolbar strip and page gap.
constexpr int kToolbar = 22;
constexpr int kGap = 8;
// links.pdf (make_fixtures.py LINKS): the first page's links are lines of text, link i centred
// 186 pt from the left and 723 - 18 i pt above the bottom of the 792 pt page.
// Under them, lines kWrapped and kWrapped + 1 hold one link to page 2 whose /Rect covers both
// lines (x 72-300) but whose quadrilaterals cover only x 200-300 of the first, 72-160 of the second.
enum LinkLine { kToPage3, kNamed, kWeb, kScript, kLocalFile, kWrapped };
constexpr float kLinkX = 186;
float linkY(int i) { return 723.0f - 18.0f * i; }

using OpenerSetter = void (*)(void (*)(void*, const wchar_t*), void*);

int scrollPos(HWND w) {
    SCROLLINFO si = {sizeof(si), SIF_ALL};
    GetScrollInfo(w, SB_VERT, &si);
    return si.nPos;
}

void sendMouse(POINT screen, DWORD buttons) {
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dx = (screen.x * 65535 + (sw - 1) / 2) / (sw - 1);
    in.mi.dy = (screen.y * 65535 + (sh - 1) / 2) / (sh - 1);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttons;
    SendInput(1, &in, sizeof(in));
}

HCURSOR shownCursor() {
    CURSORINFO ci = {sizeof(ci)};
    return GetCursorInfo(&ci) ? ci.hCursor : nullptr;
}

// A visible message box of this process, if one is up. A named callback: 32-bit callbacks are
// stdcall, which a lambda does not convert to.
BOOL CALLBACK findMessageBoxIn(HWND h, LPARAM lp) {
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    wchar_t cls[16] = {};
    GetClassNameW(h, cls, 16);
    if (pid == GetCurrentProcessId() && IsWindowVisible(h) && std::wstring(cls) == L"#32770") {
        *reinterpret_cast<HWND*>(lp) = h;
        return FALSE;
    }
    return TRUE;
}

HWND findMessageBox() {
    HWND found = nullptr;
    EnumWindows(findMessageBoxIn, reinterpret_cast<LPARAM>(&found));
    return found;
}

void pressKey(WORD vk) {
    INPUT in[2] = {};
    for (INPUT& i : in) {
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = vk;
    }
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
}

// Watches, from its own thread, for a message box while the control's thread is inside it:
// records its text and its owner, and answers it with a real key press (none: never answers).
class BoxAnswerer {
public:
    explicit BoxAnswerer(WORD key) : key_(key), thread_([this] { run(); }) {}
    ~BoxAnswerer() {
        stop_ = true;
        thread_.join();
    }
    int seen() const { return seen_; }
    const std::wstring& text() const { return text_; }
    HWND owner() const { return owner_; }

private:
    void run() {
        while (!stop_) {
            if (HWND box = findMessageBox()) {
                wchar_t buf[1024] = {};
                GetDlgItemTextW(box, 0xFFFF, buf, 1024);
                text_ = buf;
                owner_ = GetWindow(box, GW_OWNER);
                // The box is the foreground window: the key goes to it as a user's would.
                SetForegroundWindow(box);
                pressKey(key_);
                ++seen_;
                while (!stop_ && IsWindow(box)) Sleep(10);
            }
            Sleep(10);
        }
    }
    const WORD key_;
    std::atomic<bool> stop_{false};
    std::atomic<int> seen_{0};
    std::wstring text_;
    HWND owner_ = nullptr;
    std::thread thread_;
};

class Links : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(host.created(), S_OK);
        ASSERT_TRUE(host.load(fixture("links.pdf")));
        w = host.window();
        SetForegroundWindow(host.form());
        pumpFor(50, &host.site());
        auto setter = reinterpret_cast<OpenerSetter>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"pdfreader.dll"), "ReaderSetUriOpener")));
        ASSERT_NE(setter, nullptr);
        setOpener = setter;
        setOpener([](void* self, const wchar_t* uri) { static_cast<Links*>(self)->opened.push_back(uri); }, this);
    }
    void TearDown() override {
        if (setOpener) setOpener(nullptr, nullptr);
        // The mouse is shared with the next test: park it off the form.
        sendMouse(POINT{GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2}, 0);
    }
    // The screen point of (x, yUp), in points on the first page, at the initial fit to width.
    POINT onFirstPage(float x, float yUp) {
        RECT c;
        GetClientRect(w, &c);
        const float scale = float(c.right - 2 * kGap) / 612.0f;
        POINT p = {kGap + int(x * scale), kToolbar + kGap + int((792 - yUp) * scale)};
        ClientToScreen(w, &p);
        return p;
    }
    POINT link(int i) { return onFirstPage(kLinkX, linkY(i)); }
    void click(POINT at) {
        sendMouse(at, 0);
        sendMouse(at, MOUSEEVENTF_LEFTDOWN);
        sendMouse(at, MOUSEEVENTF_LEFTUP);
    }
    // Where the view's top is when page n (from 1) is gone to, then back to the first page.
    int pageTop(long n) {
        host.shim()->setCurrentPage(n);
        const int y = scrollPos(w);
        host.shim()->gotoFirstPage();
        return y;
    }

    HostedControl host;
    HWND w = nullptr;
    OpenerSetter setOpener = nullptr;
    std::vector<std::wstring> opened;
};

}  // namespace

TEST_F(Links, TheCursorIsAHandOverALinkAndAnArrowElsewhere) {
    const HCURSOR hand = LoadCursor(nullptr, IDC_HAND), arrow = LoadCursor(nullptr, IDC_ARROW);
    ASSERT_NE(hand, arrow);
    for (int i : {kToPage3, kNamed, kWeb}) {
        sendMouse(link(i), 0);
        EXPECT_TRUE(pumpUntil(2000, [&] { return shownCursor() == hand; })) << "link " << i;
    }
    // Plain text below the links, the page's margin, and links the view will not follow.
    for (POINT p : {onFirstPage(kLinkX, 400), onFirstPage(30, linkY(kToPage3)), link(kScript), link(kLocalFile)}) {
        sendMouse(p, 0);
        EXPECT_TRUE(pumpUntil(2000, [&] { return shownCursor() == arrow; })) << p.x << "," << p.y;
    }
}

TEST_F(Links, ClickingAnInternalLinkGoesThereAndBackReturns) {
    const int page3 = pageTop(3);
    ASSERT_GT(page3, 0);
    ASSERT_EQ(scrollPos(w), 0);
    click(link(kToPage3));
    // The destination is the page's top edge: the view's top, without the gap above it.
    EXPECT_TRUE(pumpUntil(3000, [&] { return scrollPos(w) == page3 + kGap; })) << scrollPos(w);
    EXPECT_EQ(host.shim()->goBackwardStack(), S_OK);
    EXPECT_EQ(scrollPos(w), 0);
    EXPECT_EQ(host.shim()->goForwardStack(), S_OK);
    EXPECT_EQ(scrollPos(w), page3);
    EXPECT_TRUE(opened.empty());
}

TEST_F(Links, ClickingANamedDestinationLink) {
    const int page2 = pageTop(2);
    click(link(kNamed));
    EXPECT_TRUE(pumpUntil(3000, [&] { return scrollPos(w) == page2 + kGap; })) << scrollPos(w);
    EXPECT_EQ(host.shim()->goBackwardStack(), S_OK);
    EXPECT_EQ(scrollPos(w), 0);
}

TEST_F(Links, PressingOnALinkAndDraggingAwayFollowsNothing) {
    const POINT from = link(kToPage3);
    sendMouse(from, 0);
    sendMouse(from, MOUSEEVENTF_LEFTDOWN);
    pumpFor(50, &host.site());
    // Along the link's own line, so that the release is still on the same link.
    const POINT to = {from.x + 4 * GetSystemMetrics(SM_CXDRAG), from.y};
    sendMouse(to, 0);
    pumpFor(50, &host.site());
    sendMouse(to, MOUSEEVENTF_LEFTUP);
    pumpFor(300, &host.site());
    EXPECT_EQ(scrollPos(w), 0);
    // A press on a link released on plain text follows nothing either.
    sendMouse(from, MOUSEEVENTF_LEFTDOWN);
    sendMouse(onFirstPage(kLinkX, 400), MOUSEEVENTF_LEFTUP);
    pumpFor(300, &host.site());
    EXPECT_EQ(scrollPos(w), 0);
}

TEST_F(Links, AWebLinkAsksFirstAndOpensOnlyOnYes) {
    {
        BoxAnswerer no('N');
        click(link(kWeb));
        EXPECT_TRUE(pumpUntil(5000, [&] { return no.seen() > 0 && !findMessageBox(); }, &host.site()));
        pumpFor(100, &host.site());
        EXPECT_EQ(no.seen(), 1);
        EXPECT_NE(no.text().find(L"http://example.com/links"), std::wstring::npos) << no.text();
        // Owned by the control's window (the system makes its top-level form the owner).
        EXPECT_TRUE(no.owner() == w || no.owner() == GetAncestor(w, GA_ROOT));
    }
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(scrollPos(w), 0);
    {
        BoxAnswerer yes('Y');
        click(link(kWeb));
        EXPECT_TRUE(pumpUntil(5000, [&] { return !opened.empty(); }, &host.site()));
        EXPECT_EQ(yes.seen(), 1);
    }
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], L"http://example.com/links");
}

TEST_F(Links, ScriptAndFileAddressesAreNeverAskedNorOpened) {
    BoxAnswerer watcher('N');
    for (int i : {kScript, kLocalFile}) {
        click(link(i));
        pumpFor(500, &host.site());
    }
    EXPECT_EQ(watcher.seen(), 0);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(scrollPos(w), 0);
}

TEST_F(Links, AWrappedLinkIsActiveOnlyOverItsQuadrilaterals) {
    const HCURSOR hand = LoadCursor(nullptr, IDC_HAND), arrow = LoadCursor(nullptr, IDC_ARROW);
    const POINT inFirst = onFirstPage(250, linkY(kWrapped)), inSecond = onFirstPage(100, linkY(kWrapped + 1));
    const POINT beforeFirst = onFirstPage(100, linkY(kWrapped)), afterSecond = onFirstPage(250, linkY(kWrapped + 1));
    for (POINT p : {inFirst, inSecond}) {
        sendMouse(p, 0);
        EXPECT_TRUE(pumpUntil(2000, [&] { return shownCursor() == hand; })) << p.x << "," << p.y;
    }
    for (POINT p : {beforeFirst, afterSecond}) {
        sendMouse(p, 0);
        EXPECT_TRUE(pumpUntil(2000, [&] { return shownCursor() == arrow; })) << p.x << "," << p.y;
    }
    // Clicks inside /Rect but outside both quadrilaterals follow nothing...
    for (POINT p : {beforeFirst, afterSecond}) {
        click(p);
        pumpFor(300, &host.site());
        EXPECT_EQ(scrollPos(w), 0) << p.x << "," << p.y;
        pumpFor(GetDoubleClickTime() + 50, &host.site());  // each press on its own, not a double-click
    }
    // ...and a click in either quadrilateral goes to page 2.
    const int page2 = pageTop(2);
    for (POINT p : {inFirst, inSecond}) {
        click(p);
        EXPECT_TRUE(pumpUntil(3000, [&] { return scrollPos(w) == page2 + kGap; })) << p.x << "," << p.y;
        host.shim()->gotoFirstPage();
        pumpFor(GetDoubleClickTime() + 50, &host.site());
    }
}
