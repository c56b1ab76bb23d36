// PdfText.exe with the real reader control: buttons clicked as a person would, temp.txt compared
// with the document's known text in the system code page, and the error paths.
#include <gtest/gtest.h>

#include "api/document.h"
#include "e2e/program_driver.h"
#include "text_lines.h"

using namespace readere2e;
using namespace readertext;

namespace {

// Generous waits: the program runs under an emulator on a loaded machine. Not assertions on speed.
constexpr DWORD kStartMs = 120000;
// The limit holds for each wait on its own, so a test with several waits can run for a multiple of
// these two minutes.
constexpr DWORD kWorkMs = 120000;

// The folder macro must be a string literal, since it is joined to the slash at compile time. The
// result is wide because copyIn passes it to CopyFileW.
std::wstring fixturePath(const char* name) {
    return widen(std::string(E2E_FIXTURES "/") + name, CP_UTF8);
}

std::wstring knownText(const char* txtName) { return widen(slurp(std::string(E2E_FIXTURES "/") + txtName), CP_UTF8); }

// Gives the expected text of a document that has no text fixture by reading it with the engine
// directly, without the program. If it cannot be opened, the marker text makes the comparison fail
// with a readable reason.
std::wstring engineText(const std::string& pdfPath) {
    auto doc = pdf::Document::openFile(pdfPath);
    if (!doc) return L"<engine could not open>";
    std::u16string t = doc.value->textUtf16();
    // Copies unit by unit: wchar_t is 16 bits on Windows, so surrogate pairs come through
    // unchanged.
    return std::wstring(t.begin(), t.end());
}

void putClipboard(const wchar_t* text) {
    if (!OpenClipboard(nullptr)) return;
    EmptyClipboard();
    // Counts the terminating null, which CF_UNICODETEXT requires, at two bytes a character: "ab"
    // needs (2 + 1) * 2 = 6 bytes.
    const std::size_t bytes = (wcslen(text) + 1) * 2;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes);
    memcpy(GlobalLock(h), text, bytes);
    GlobalUnlock(h);
    // Once this succeeds the system owns the memory, so it must not be freed here.
    SetClipboardData(CF_UNICODETEXT, h);
    CloseClipboard();
}

struct Doc {
    // Ends up in both the working folder's name and the test's name, so it must be unique and keep
    // to letters, digits and underscores, as googletest asks.
    const char* name;
    const char* pdf;       // fixture file, or corpus file when `corpus`
    const char* expected;  // fixture text; null: the engine's own text
    bool corpus;
};

class OneClick : public testing::TestWithParam<Doc> {};

}  // namespace

TEST_P(OneClick, ConvertButtonWritesTheWholeText) {
    const Doc& d = GetParam();
    ProgramDriver run(std::string("oneclick-") + d.name);
    const std::string src = d.corpus ? std::string(E2E_CORPUS "/") + d.pdf : std::string(E2E_FIXTURES "/") + d.pdf;
    run.copyIn(widen(src, CP_UTF8), "1.pdf");
    const std::wstring expected = d.expected ? knownText(d.expected) : engineText(src);
    // Text that differs from the document's, so that a conversion which saves without having
    // copied cannot pass.
    putClipboard(L"clipboard before the click");
    ASSERT_TRUE(run.start(kStartMs));
    run.click(Command::Convert);
    ASSERT_TRUE(waitForFile(run.path("temp.txt"), kWorkMs)) << run.focusReport();
    ASSERT_TRUE(run.waitIdle(kWorkMs));
    const std::string written = run.read("temp.txt");
    EXPECT_EQ(lines(widen(written, CP_ACP)), expectedThroughCodePage(expected));
    // The first LF must directly follow the first CR: in "ab\r\ncd" the LF is at 3 and the pair at
    // 2, and 2 + 1 = 3. Text of a single line has neither, and npos is kept apart because npos + 1
    // would wrap to 0. Only the first line end is checked.
    EXPECT_EQ(written.find('\n'), written.find("\r\n") == std::string::npos ? std::string::npos : written.find("\r\n") + 1)
        << "line ends are CR LF";
    // The raw bytes depend on the system code page, so they are compared only where it is this
    // one.
    if (GetACP() == 950 && std::string(d.name) == "chinese") {
        EXPECT_NE(written.find("\xC5\xAA\xA8\xFA"), std::string::npos);
    }
    EXPECT_EQ(run.close(kWorkMs), 0);
}

INSTANTIATE_TEST_SUITE_P(Documents, OneClick,
                         testing::Values(Doc{"hello", "hello.pdf", "hello.txt", false},
                                         Doc{"chinese", "chinese.pdf", "chinese.txt", false},
                                         Doc{"latin1", "latin1.pdf", "latin1.txt", false},
                                         Doc{"long", "long.pdf", "long.txt", false},
                                         Doc{"corpus", "pdfjs__issue12823.pdf", nullptr, true}),
                         [](const testing::TestParamInfo<Doc>& i) { return std::string(i.param.name); });

TEST(Commands, OpenCopySaveOneAfterAnother) {
    ProgramDriver run("three-commands");
    run.copyIn(fixturePath("chinese.pdf"), "1.pdf");
    putClipboard(L"clipboard before the clicks");
    ASSERT_TRUE(run.start(kStartMs));
    run.click(Command::Open);
    ASSERT_TRUE(run.waitIdle(kWorkMs));
    // Taken only after Open has been handled, so that a later change of the number can be put down
    // to the copy. Windows raises it whenever the clipboard's content changes.
    const DWORD before = GetClipboardSequenceNumber();
    run.click(Command::CopyAll);
    ASSERT_TRUE(run.waitIdle(kWorkMs));
    // The keys are handled after the click returns; a person waits until the copy is done.
    for (int i = 0; i < 1000 && GetClipboardSequenceNumber() == before; ++i) Sleep(20);
    // The loop above gives up after 1000 * 20 ms = 20 s. Saving without a new copy would write the
    // old clipboard text, so the test stops here.
    ASSERT_NE(GetClipboardSequenceNumber(), before) << run.focusReport();
    ASSERT_TRUE(run.waitIdle(kWorkMs));
    run.click(Command::Save);
    ASSERT_TRUE(waitForFile(run.path("temp.txt"), kWorkMs)) << run.focusReport();
    ASSERT_TRUE(run.waitIdle(kWorkMs));
    EXPECT_EQ(lines(widen(run.read("temp.txt"), CP_ACP)), expectedThroughCodePage(knownText("chinese.txt")));
    EXPECT_EQ(run.close(kWorkMs), 0);
}

TEST(Errors, MissingOrDamagedDocumentLeavesTheProgramUsable) {
    // asks: the reader asks for a password, and the person cancels.
    struct Case { const char* name; const char* pdf; bool asks; };
    for (const Case& c : {Case{"missing", nullptr, false}, Case{"damaged", "damaged.pdf", false},
                          Case{"password", "password.pdf", true}}) {
        SCOPED_TRACE(c.name);
        ProgramDriver run(std::string("error-") + c.name);
        // Without a file the folder has no 1.pdf at all, since the driver's constructor deletes
        // one left by an earlier run.
        if (c.pdf) run.copyIn(fixturePath(c.pdf), "1.pdf");
        putClipboard(L"clipboard before the click");
        ASSERT_TRUE(run.start(kStartMs));
        run.click(Command::Convert);
        if (c.asks) {
            HWND dialog = run.waitForPasswordDialog(kWorkMs);
            ASSERT_NE(dialog, nullptr);
            // A null password makes the driver press Escape.
            EXPECT_TRUE(run.answerPasswordDialog(dialog, nullptr));
        }
        ASSERT_TRUE(waitForFile(run.path("temp.txt"), kWorkMs)) << run.focusReport();
        ASSERT_TRUE(run.waitIdle(kWorkMs));
        // Nothing was copied: the save took what the clipboard already held. No box, no crash.
        EXPECT_EQ(run.read("temp.txt"), "clipboard before the click");
        // Here null is the good result, reached after half a second of looking.
        EXPECT_EQ(run.waitForBox(500), nullptr);
        ASSERT_TRUE(run.alive());
        // A good document now works in the same program.
        run.copyIn(fixturePath("hello.pdf"), "1.pdf");
        // Must come before the next click: waitForFile accepts any file with content, so the first
        // result would end the wait at once.
        DeleteFileA(run.path("temp.txt").c_str());
        run.click(Command::Convert);
        ASSERT_TRUE(waitForFile(run.path("temp.txt"), kWorkMs)) << run.focusReport();
        ASSERT_TRUE(run.waitIdle(kWorkMs));
        EXPECT_EQ(lines(widen(run.read("temp.txt"), CP_ACP)), lines(knownText("hello.txt")));
        EXPECT_EQ(run.close(kWorkMs), 0);
    }
}

TEST(Password, AWrongThenTheRightPasswordTypedConvertsTheDocument) {
    ProgramDriver run("password");
    run.copyIn(fixturePath("password.pdf"), "1.pdf");
    ASSERT_TRUE(run.start(kStartMs));
    run.click(Command::Convert);
    HWND first = run.waitForPasswordDialog(kWorkMs);
    ASSERT_NE(first, nullptr) << run.focusReport();
    EXPECT_EQ(run.dialogPrompt(first), "Enter the password to open \"1.pdf\".");
    EXPECT_TRUE(run.answerPasswordDialog(first, L"Secret"));
    // The dialogs are found by their title alone, so the first must be gone, or the next search
    // could return it again. Waits up to 500 * 20 ms = 10 s.
    for (int i = 0; i < 500 && IsWindow(first); ++i) Sleep(20);
    HWND second = run.waitForPasswordDialog(kWorkMs);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(run.dialogPrompt(second), "Wrong password. Enter the password to open \"1.pdf\" (try 2 of 3).");
    EXPECT_TRUE(run.answerPasswordDialog(second, L"secret"));
    ASSERT_TRUE(waitForFile(run.path("temp.txt"), kWorkMs)) << run.focusReport();
    ASSERT_TRUE(run.waitIdle(kWorkMs));
    EXPECT_EQ(lines(widen(run.read("temp.txt"), CP_ACP)), lines(knownText("hello.txt")));
    EXPECT_EQ(run.waitForBox(500), nullptr);
    EXPECT_EQ(run.close(kWorkMs), 0);
}

TEST(Errors, OutputHeldOpenShowsTheCreateErrorAndTheProgramGoesOn) {
    ProgramDriver run("held-open");
    run.copyIn(fixturePath("hello.pdf"), "1.pdf");
    {
        // The inner block closes the stream, which would otherwise stop the exclusive open below.
        std::ofstream old(run.path("temp.txt"), std::ios::binary);
        old << "old content";
    }
    // Share mode 0 refuses every other open while the handle lives, so the program cannot create
    // its output.
    HANDLE held = CreateFileA(run.path("temp.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(run.start(kStartMs));
    run.click(Command::Convert);
    HWND box = run.waitForBox(kWorkMs);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(run.boxText(box), "Cannot create file temp.txt.");
    run.answerBox(box);
    ASSERT_TRUE(run.waitIdle(kWorkMs));
    // Must be closed before the read, because the share mode shuts out this process's own opens
    // too.
    CloseHandle(held);
    EXPECT_EQ(run.read("temp.txt"), "old content");
    ASSERT_TRUE(run.alive());
    // Save alone is enough: the failed conversion had already put the document's text on the
    // clipboard.
    run.click(Command::Save);
    ASSERT_TRUE(run.waitIdle(kWorkMs));
    // waitForFile would return at once for the old content, so the loop waits for the content to
    // change.
    for (int i = 0; i < 500 && run.read("temp.txt") == "old content"; ++i) Sleep(20);
    EXPECT_EQ(lines(widen(run.read("temp.txt"), CP_ACP)), lines(knownText("hello.txt")));
    EXPECT_EQ(run.close(kWorkMs), 0);
}
