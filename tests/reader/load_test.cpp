// LoadFile: relative names, and every way a file can fail to open. A failure returns false,
// fires OnError and leaves the previous document shown; a password asked for is cancelled.
#include <gtest/gtest.h>

#include "control/ids.h"
#include "host/hosted_control.h"
#include "host/password_typing.h"

using namespace readertest;

namespace {

// The name becomes the suffix of the generated test's name, so it must be unique in the table and
// hold only letters, digits or underscores.
struct BadFile {
    const char* name;
    std::wstring path;
    std::size_t passwordDialogs = 0;  // answered with Escape
};

class LoadErrors : public testing::TestWithParam<BadFile> {};

}  // namespace

TEST_P(LoadErrors, ReturnsFalseFiresOnErrorKeepsPreviousDocument) {
    HostedControl host;
    ASSERT_TRUE(host.load(fixture("hello.pdf")));
    EXPECT_EQ(host.events().count(kDispidOnError), 0);
    // Starts as true, so the check for false below passes only if LoadFile itself wrote the
    // result.
    VARIANT_BOOL ok = VARIANT_TRUE;
    // A writable copy, since GetParam() is const. For the empty name, &path[0] is the address of
    // the terminating null.
    std::wstring path = GetParam().path;
    {
        PasswordTyping person({PasswordTyping::escape()});
        EXPECT_EQ(host.shim()->LoadFile(&path[0], &ok), S_OK);
        // Compared for each row, so a password dialog for a file that should not ask fails the
        // test too.
        EXPECT_EQ(person.seen().size(), GetParam().passwordDialogs);
    }
    EXPECT_EQ(ok, VARIANT_FALSE);
    EXPECT_EQ(host.events().count(kDispidOnError), 1);
    EXPECT_TRUE(IsWindow(host.window()));
    // Matching hello.txt afterwards shows both that the copy replaced the sentinel and that the
    // earlier document is still the one loaded.
    setClipboardSentinel(L"sentinel");
    SendMessageW(host.window(), WM_COPY, 0, 0);
    EXPECT_EQ(contentLines(clipboardUnicode()), expectedLines("hello.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoadErrors,
    testing::Values(BadFile{"Missing", fixture("no-such-file.pdf")}, BadFile{"Damaged", fixture("damaged.pdf")},
                    BadFile{"NotPdf", fixture("notpdf.pdf")}, BadFile{"Password", fixture("password.pdf"), 1},
                    BadFile{"Directory", fixture("")}, BadFile{"EmptyName", L""}),
    [](const testing::TestParamInfo<BadFile>& i) { return std::string(i.param.name); });

TEST(Load, RelativeNameIsResolvedAgainstTheCurrentDirectory) {
    wchar_t old[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, old);
    ASSERT_TRUE(SetCurrentDirectoryW(fixture("").c_str()));
    HostedControl host;
    EXPECT_TRUE(host.load(L"hello.pdf"));
    // Restored before the remaining checks, so a failing one cannot leave later tests in the
    // fixture directory.
    SetCurrentDirectoryW(old);
    BSTR src = nullptr;
    ASSERT_EQ(host.shim()->get_src(&src), S_OK);
    // "hello.pdf" is 9 characters long, so this compares the end of the path.
    EXPECT_EQ(std::wstring(src).substr(std::wstring(src).size() - 9), L"hello.pdf");
    EXPECT_NE(std::wstring(src).find(L":"), std::wstring::npos) << "not made absolute";
    SysFreeString(src);
}

TEST(Load, FailureWithNothingLoadedLeavesAnEmptyView) {
    HostedControl host;
    EXPECT_FALSE(host.load(fixture("damaged.pdf")));
    EXPECT_EQ(host.events().count(kDispidOnError), 1);
    setClipboardSentinel(L"sentinel");
    SendMessageW(host.window(), WM_COPY, 0, 0);
    // With no document the copy must leave the clipboard alone, so the sentinel survives.
    EXPECT_EQ(clipboardUnicode(), L"sentinel");
    EXPECT_TRUE(host.load(fixture("hello.pdf")));
}

TEST(Load, CorpusDocumentsOpenOrFailWithoutHarm) {
    // A few real-world files of different kinds, including an encrypted one with an empty user
    // password, which must open.
    const char* files[] = {"pdfjs__issue17215.pdf", "pdfium__bug_1308.pdf", "pdfjs__issue12823.pdf"};
    // One control takes all the files in turn, so each load after the first also replaces an open
    // document.
    HostedControl host;
    for (const char* f : files) {
        const std::wstring path = toWide(std::string(READER_CORPUS "/") + f);
        EXPECT_TRUE(host.load(path)) << f;
        // Paints any pending update now, before the copy; neither result is checked.
        UpdateWindow(host.window());
        SendMessageW(host.window(), WM_COPY, 0, 0);
    }
}
