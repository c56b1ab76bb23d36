// Select-all and copy: keys through TranslateAccelerator or the window, WM_COPY, and what the
// clipboard then holds in both of its text formats.
#include <gtest/gtest.h>

#include <optional>

#include "copy/clipboard_text.h"
#include "host/hosted_control.h"
#include "util/clipboard_scope.h"

using namespace readertest;

namespace {

// Long enough for the first clipboard change under a loaded machine; not a timing assertion.
constexpr DWORD kWaitMs = 20000;

bool waitForClipboardChange(DWORD before, TestSite* accelerators) {
    return pumpUntil(kWaitMs, [&] { return GetClipboardSequenceNumber() != before; }, accelerators);
}

std::string ansiOf(const std::wstring& w) {
    if (w.empty()) return {};
    int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, w.data(), int(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(std::size_t(n), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, w.data(), int(w.size()), &s[0], n, nullptr, nullptr);
    return s;
}

void expectCrLfOnly(const std::wstring& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\n') {
            ASSERT_TRUE(i > 0 && text[i - 1] == L'\r') << "bare LF at " << i;
        }
        if (text[i] == L'\r') {
            ASSERT_TRUE(i + 1 < text.size() && text[i + 1] == L'\n') << "bare CR at " << i;
        }
    }
}

struct KeyRoute {
    const char* name;
    bool throughAccelerator;
};

class Keys : public testing::TestWithParam<KeyRoute> {};

}  // namespace

TEST_P(Keys, CtrlAThenCtrlCPutsTheWholeDocumentOnTheClipboard) {
    HostedControl host;
    ASSERT_TRUE(host.load(fixture("hello.pdf")));
    SetFocus(host.window());
    pumpFor(50);
    ASSERT_EQ(GetFocus(), host.window());
    setClipboardSentinel(L"sentinel");
    const DWORD before = GetClipboardSequenceNumber();
    TestSite* route = GetParam().throughAccelerator ? &host.site() : nullptr;
    pressCtrl('A');
    pressCtrl('C');
    ASSERT_TRUE(waitForClipboardChange(before, route));
    pumpFor(50, route);
    const std::wstring text = clipboardUnicode();
    EXPECT_EQ(contentLines(text), expectedLines("hello.txt"));
    expectCrLfOnly(text);
    EXPECT_EQ(clipboardAnsi(), ansiOf(text));
}

INSTANTIATE_TEST_SUITE_P(Routes, Keys,
                         testing::Values(KeyRoute{"TranslateAccelerator", true}, KeyRoute{"WindowProcedure", false}),
                         [](const testing::TestParamInfo<KeyRoute>& i) { return std::string(i.param.name); });

TEST(Copy, WmCopyCopiesTheDocumentEvenBeforeSelectAll) {
    // The program sends WM_COPY while its Ctrl+A is still queued.
    HostedControl host;
    ASSERT_TRUE(host.load(fixture("long.pdf")));
    setClipboardSentinel(L"sentinel");
    SendMessageW(host.window(), WM_COPY, 0, 0);
    const std::wstring text = clipboardUnicode();
    EXPECT_EQ(contentLines(text), expectedLines("long.txt"));
    expectCrLfOnly(text);
    EXPECT_EQ(clipboardAnsi(), ansiOf(text));
}

TEST(Copy, WithoutADocumentTheClipboardIsLeftAlone) {
    HostedControl host;
    setClipboardSentinel(L"sentinel");
    SendMessageW(host.window(), WM_COPY, 0, 0);
    SetFocus(host.window());
    pressCtrl('C');
    pumpFor(200, &host.site());
    EXPECT_EQ(clipboardUnicode(), L"sentinel");
}

TEST(Copy, KeysForAnotherWindowAreNotTaken) {
    HostedControl host;
    ASSERT_TRUE(host.load(fixture("hello.pdf")));
    SetFocus(host.window());
    pumpFor(50, &host.site());
    // Focus moves to an edit box on the same form; the control stays the frame's active object.
    HWND edit = CreateWindowExW(0, L"EDIT", L"edit text", WS_CHILD | WS_VISIBLE, 400, 10, 150, 24, host.form(),
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    SetFocus(edit);
    setClipboardSentinel(L"sentinel");
    SendMessageW(edit, EM_SETSEL, 0, -1);
    const DWORD before = GetClipboardSequenceNumber();
    pressCtrl('C');
    ASSERT_TRUE(waitForClipboardChange(before, &host.site()));
    pumpFor(50, &host.site());
    EXPECT_EQ(clipboardUnicode(), L"edit text");
    DestroyWindow(edit);
}

TEST(Copy, LatinTextKeepsItsAccents) {
    HostedControl host;
    ASSERT_TRUE(host.load(fixture("latin1.pdf")));
    SendMessageW(host.window(), WM_COPY, 0, 0);
    EXPECT_EQ(contentLines(clipboardUnicode()), expectedLines("latin1.txt"));
}

// One block handed to the clipboard: it must be freed when the hand-over fails (neither leaked
// nor left to a clipboard that never took it) and left alone once the clipboard owns it.
namespace {

struct HandOver {
    const char* name;
    reader::ClipboardSetter set;
    bool clipboardOpen;
    bool taken;
};

HANDLE g_handed = nullptr;  // the block on its way to the setter
HANDLE WINAPI refuseBlock(UINT, HANDLE block) {
    g_handed = block;
    return nullptr;
}
HANDLE WINAPI setBlock(UINT format, HANDLE block) {
    g_handed = block;
    return SetClipboardData(format, block);
}

class BlockHandOver : public testing::TestWithParam<HandOver> {};

}  // namespace

TEST_P(BlockHandOver, TheBlockIsFreedUnlessTheClipboardTookIt) {
    const HandOver& c = GetParam();
    const char data[] = "handed over";
    g_handed = nullptr;
    bool put = false;
    {
        std::optional<reader::ClipboardScope> clip;
        if (c.clipboardOpen) {
            clip.emplace(nullptr);
            ASSERT_TRUE(clip->open());
            ASSERT_TRUE(EmptyClipboard());
        }
        put = reader::putClipboardBlock(CF_TEXT, data, sizeof data, c.set);
    }
    ASSERT_NE(g_handed, nullptr);
    EXPECT_EQ(put, c.taken);
    if (c.taken) {
        ASSERT_GE(GlobalSize(g_handed), sizeof data);
        EXPECT_EQ(clipboardAnsi(), "handed over");
    } else {
        EXPECT_EQ(GlobalSize(g_handed), 0u) << "the refused block is still allocated";
    }
}

INSTANTIATE_TEST_SUITE_P(Copy, BlockHandOver,
                         testing::Values(HandOver{"Refused", &refuseBlock, true, false},
                                         HandOver{"ClipboardNotOpen", &setBlock, false, false},
                                         HandOver{"Taken", &setBlock, true, true}),
                         [](const testing::TestParamInfo<HandOver>& i) { return std::string(i.param.name); });

// Chinese text through CF_TEXT: Big5 under code page 950; under 1252 each character the code page
// lacks becomes its default character and the rest is unchanged. Which one runs depends on the
// locale the test is started in (see CMakeLists.txt).
TEST(CodePage, ChineseTextInTheAnsiFormat) {
    HostedControl host;
    ASSERT_TRUE(host.load(fixture("chinese.pdf")));
    SendMessageW(host.window(), WM_COPY, 0, 0);
    const std::wstring text = clipboardUnicode();
    EXPECT_EQ(contentLines(text), expectedLines("chinese.txt"));
    const std::string ansi = clipboardAnsi();
    if (GetACP() == 950) {
        // 讀取 in Big5.
        EXPECT_NE(ansi.find("\xC5\xAA\xA8\xFA"), std::string::npos);
        wchar_t back[256] = {};
        MultiByteToWideChar(950, 0, ansi.c_str(), -1, back, 256);
        EXPECT_EQ(std::wstring(back), text);
    } else {
        ASSERT_EQ(GetACP(), 1252u);
        std::string expected;
        for (wchar_t c : text) expected.push_back(c < 0x80 ? char(c) : '?');
        EXPECT_EQ(ansi, expected);
    }
}
