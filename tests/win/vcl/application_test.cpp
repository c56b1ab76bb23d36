// The application object: its title, the error box and the loop's handling of exceptions.
#include <gtest/gtest.h>

#include "application.h"
#include "boxwatch.h"
#include "stdctrls.h"

namespace {

struct TitleCase {
    const char* path;
    const char* title;
};

TEST(ApplicationTitle, FileNameCutAtFirstDotRestLowerCase) {
    const TitleCase cases[] = {
        {"C:\\Program Files\\PdfText.exe", "Pdftext"},
        {"C:\\x\\PDFTEXT.EXE", "Pdftext"},
        {"Z:\\a.b\\Convert.Tool.EXE", "Convert"},
        {"pdftext.exe", "pdftext"},
        {"C:\\noext", "noext"},
        {"C:\\X", "X"},
        {"C:\\.hidden", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TitleFromExeName(c.path).str(), c.title) << c.path;
}

TEST(ApplicationTitle, IsThisExecutablesName) {
    EXPECT_EQ(Application->Title().str(), "vcl_tests");  // the first character keeps its case
}

struct BoxTextCase {
    const char* message;
    const char* shown;
};

// The last character is compared with "." as a string: only what sorts after it gets one.
TEST(ErrorBoxText, FullStopAppendedOnlyAfterCharactersGreaterThanIt) {
    const BoxTextCase cases[] = {
        {"", ""},
        {"Cannot create file temp.txt", "Cannot create file temp.txt."},
        {"OLE error 80040154", "OLE error 80040154."},
        {"ends with a slash/", "ends with a slash/."},
        {"Already.", "Already."},
        {"(paren)", "(paren)"},
        {"wow!", "wow!"},
        {"dash-", "dash-"},
        {"comma,", "comma,"},
        {"line\r\n", "line\r\n"},
        {"blank ", "blank "},
        {"tilde~", "tilde~."},
        {"high\xE9", "high\xE9."},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorBoxText(c.message).str(), c.shown) << c.message;
}

TEST(ErrorBoxText, DoubleByteLastCharacterCountsAsOne) {
    if (GetACP() != 950) GTEST_SKIP() << "needs code page 950";
    // "讀" in Big5 is C5 AA: a lead and a trail byte, one character, greater than ".".
    EXPECT_EQ(ErrorBoxText("\xC5\xAA").str(), "\xC5\xAA.");
    // A lone trailing lead byte is a character of its own.
    EXPECT_EQ(ErrorBoxText("a\xC5").str(), "a\xC5.");
}

TEST(ShowException, OneStopBoxWithTitleAsCaptionAndOkOnly) {
    BoxWatch watch({IDOK});
    Application->ShowException(Exception("Cannot focus a disabled or invisible window"));
    ASSERT_EQ(watch.boxes().size(), 1u);
    const ShownBox& box = watch.boxes()[0];
    EXPECT_EQ(box.caption, Application->Title().str());
    EXPECT_EQ(box.text, "Cannot focus a disabled or invisible window.");
    EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
    EXPECT_TRUE(box.stopIcon);
}

TEST(ShowException, EmptyMessageGivesEmptyBox) {
    BoxWatch watch({IDOK});
    Application->ShowException(Exception(""));
    ASSERT_EQ(watch.boxes().size(), 1u);
    EXPECT_EQ(watch.boxes()[0].text, "");
}

class ThrowingForm : public TForm {
public:
    using TForm::TForm;
    TButton* button = nullptr;
};

// A click handler that throws: the window procedure hands the exception to the application,
// which shows it (or keeps quiet for EAbort) and the window goes on working.
TEST(HandleException, ExceptionsFromAClickReachTheBoxAndTheFormStaysUsable) {
    ThrowingForm form(nullptr);
    form.SetBounds(10, 10, 300, 200);
    auto* button = new TButton(&form);
    button->SetParent(&form);
    int clicks = 0;
    int kind = 0;
    button->OnClick = [&](TObject*) {
        ++clicks;
        if (kind == 0) throw EFCreateError("Cannot create file temp.txt");
        if (kind == 1) throw EAbort("quiet");
        if (kind == 2) throw 42;
    };
    form.Show();
    BoxWatch watch({IDOK});
    SendMessageA(button->Handle(), BM_CLICK, 0, 0);
    kind = 1;
    SendMessageA(button->Handle(), BM_CLICK, 0, 0);
    kind = 2;
    SendMessageA(button->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 3);
    ASSERT_EQ(watch.boxes().size(), 2u);
    EXPECT_EQ(watch.boxes()[0].text, "Cannot create file temp.txt.");
    EXPECT_EQ(watch.boxes()[1].text, "");  // not of the family: a box with no text
    EXPECT_TRUE(IsWindowEnabled(form.Handle()));
}

TEST(HandleException, OnExceptionReplacesTheBox) {
    std::vector<std::string> seen;
    Application->OnException = [&](TObject*, const Exception& e) { seen.push_back(e.Message().str()); };
    try {
        throw EWriteError("Stream write error");
    } catch (...) {
        Application->HandleException(nullptr);
    }
    Application->OnException = nullptr;
    EXPECT_EQ(seen, std::vector<std::string>{"Stream write error"});
}

// A control that consumes key messages before they are dispatched.
class KeyEater : public TWinControl {
public:
    using TWinControl::TWinControl;
    int offered = 0;
    int delivered = 0;

protected:
    void CreateParams(TCreateParams& p) override {
        TWinControl::CreateParams(p);
        p.WinClassName = "STATIC";
    }
    bool PreTranslateMessage(MSG& msg) override {
        if (msg.message == WM_KEYDOWN) ++offered;
        return msg.message == WM_KEYDOWN && msg.wParam == 'A';
    }
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == WM_KEYDOWN) ++delivered;
        return TWinControl::WndProc(msg, wp, lp);
    }
};

TEST(MessageLoop, KeyMessagesAreOfferedBeforeDispatch) {
    TForm form(nullptr);
    form.SetBounds(10, 10, 300, 200);
    auto* eater = new KeyEater(&form);
    eater->SetParent(&form);
    eater->SetBounds(0, 0, 50, 20);
    PostMessageA(eater->Handle(), WM_KEYDOWN, 'A', 0);
    PostMessageA(eater->Handle(), WM_KEYDOWN, 'B', 0);
    Application->ProcessMessages();
    EXPECT_EQ(eater->offered, 2);
    EXPECT_EQ(eater->delivered, 1);  // 'A' consumed, 'B' dispatched
}

}  // namespace
