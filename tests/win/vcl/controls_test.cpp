// Ownership, focus and the memo with its save to a file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "application.h"
#include "stdctrls.h"

namespace {

// Writes its id to the log when destroyed, which makes the order of destruction visible. The log
// must outlive the object.
class Counted : public TComponent {
public:
    Counted(TComponent* owner, std::vector<int>* log, int id) : TComponent(owner), log_(log), id_(id) {}
    ~Counted() override { log_->push_back(id_); }

private:
    std::vector<int>* log_;
    int id_;
};

TEST(Ownership, OwnerFreesWhatItOwnsLastFirstAndForgetsFreedOnes) {
    std::vector<int> freed;
    {
        TComponent owner(nullptr);
        new Counted(&owner, &freed, 1);
        auto* two = new Counted(&owner, &freed, 2);
        new Counted(two, &freed, 21);
        auto* three = new Counted(&owner, &freed, 3);
        delete three;  // leaves the owner's list
        EXPECT_EQ(owner.ComponentCount(), 2);
    }
    // 3 is deleted by hand. The owner then frees last first: 2 logs itself in its own destructor
    // body before the base destructor frees the 21 it owns, and 1 comes last.
    EXPECT_EQ(freed, (std::vector<int>{3, 2, 21, 1}));
}

// The form is declared first, so it exists when the constructor creates the button. The button is
// owned by the form, hence the plain pointer with no delete.
struct FormWithButton {
    TForm form{nullptr};
    TButton* button;
    FormWithButton() {
        form.SetBounds(100, 100, 300, 200);
        button = new TButton(&form);
        button->SetParent(&form);
        button->SetBounds(10, 10, 80, 25);
    }
};

TEST(Focus, HiddenOrDisabledControlCannotTakeTheFocus) {
    // Variant 0 hides the button, variant 1 disables it; both must give the same error text.
    for (int variant = 0; variant < 2; ++variant) {
        FormWithButton f;
        f.form.Show();
        if (variant == 0) f.button->SetVisible(false);
        else f.button->SetEnabled(false);
        try {
            f.button->SetFocus();
            ADD_FAILURE() << "variant " << variant << ": no error";
        } catch (const EInvalidOperation& e) {
            EXPECT_EQ(e.Message().str(), "Cannot focus a disabled or invisible window");
        }
    }
}

TEST(Focus, ControlHiddenFromOutsideIsSeenAsHidden) {
    FormWithButton f;
    f.form.Show();
    // Goes past SetVisible straight to the window, so Visible has to follow the window's real
    // state.
    ShowWindow(f.button->Handle(), SW_HIDE);
    EXPECT_FALSE(f.button->Visible());
    EXPECT_THROW(f.button->SetFocus(), EInvalidOperation);
}

TEST(Focus, VisibleControlGetsTheWindowFocusAndBecomesActive) {
    FormWithButton f;
    f.form.Show();
    f.button->SetFocus();
    EXPECT_EQ(GetFocus(), f.button->Handle());
    EXPECT_EQ(f.form.ActiveControl(), f.button);
}

TEST(Focus, HiddenFormThatIsNotActiveCannotTakeTheFocus) {
    FormWithButton shown;
    shown.form.Show();
    FormWithButton hidden;
    // Show is never called on this form, while the other form is on screen.
    hidden.form.HandleNeeded();
    EXPECT_THROW(hidden.button->SetFocus(), EInvalidOperation);
}

TEST(Focus, FirstTabStopGetsTheFocusWhenTheFormIsShown) {
    TForm form(nullptr);
    form.SetBounds(100, 100, 300, 200);
    auto* hidden = new TButton(&form);
    hidden->SetParent(&form);
    // First in creation order but hidden, so the search for a tab stop must pass over it.
    hidden->SetVisible(false);
    auto* second = new TButton(&form);
    second->SetParent(&form);
    form.Show();
    Application->ProcessMessages();
    EXPECT_EQ(GetFocus(), second->Handle());
}

// Clipboard text for the memo to paste.
void SetClipboardText(const std::string& text) {
    // A failed ASSERT leaves only this helper, which must return void for that; the calling test
    // goes on.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    if (!text.empty() || true) {
        // CF_TEXT data ends with a NUL, hence the extra byte, and the clipboard wants movable
        // memory.
        HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
        memcpy(GlobalLock(mem), text.c_str(), text.size() + 1);
        GlobalUnlock(mem);
        // Once this succeeds the system owns the memory, so it is not freed here.
        SetClipboardData(CF_TEXT, mem);
    }
    CloseClipboard();
}

// Leaves no format at all on the clipboard, which differs from placing an empty text there.
void EmptyTheClipboard() {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
}

// Binary mode keeps CR and LF as stored. A file that cannot be opened reads as an empty string.
std::string ReadFile(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const char* name, const std::string& text) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << text;
}

// The memo is a local object owned by the form. Being declared later it is destroyed first and
// leaves the form's list, so the form does not try to delete it.
std::string PasteAndSave(const char* fileName) {
    TForm form(nullptr);
    form.SetBounds(100, 100, 300, 200);
    TMemo memo(&form);
    memo.SetParent(&form);
    SendMessageA(memo.Handle(), WM_PASTE, 0, 0);
    memo.Lines()->SaveToFile(fileName);
    return ReadFile(fileName);
}

std::string LongParagraphs() {
    // More than the edit control's default limit and more lines than the memo shows.
    std::string s;
    // Each line has 48 fixed characters plus its number. The numbers add 3690 digits, so the whole
    // is 1200 * 48 + 3690 = 61290 characters.
    for (int i = 0; i < 1200; ++i) s += "line " + std::to_string(i) + " with some words to wrap in a narrow memo\r\n";
    return s;
}

TEST(Memo, SavesThePastedTextExactly) {
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"one line, no final break", "Hello world"},
        {"line breaks kept as they are", "a\r\nb\nc\rd\r\n"},
        {"long line wrapped on screen only",
         std::string(300, 'x') + " " + std::string(300, 'y')},
        {"past the default limit", LongParagraphs()},
    };
    // All cases write the same file, so saving must also drop old content: the second text has 10
    // bytes and follows one of 11.
    for (const auto& c : cases) {
        SetClipboardText(c.text);
        EXPECT_EQ(PasteAndSave("memo_out.txt"), c.text) << c.what;
    }
}

TEST(Memo, NoTextOnTheClipboardTruncatesToZeroBytes) {
    // With old content in place, a save that skipped writing an empty text would show up.
    WriteFile("memo_out.txt", "an older, longer content");
    EmptyTheClipboard();
    EXPECT_EQ(PasteAndSave("memo_out.txt"), "");
}

TEST(Memo, DefaultsOfANewMemo) {
    TForm form(nullptr);
    TMemo memo(&form);
    memo.SetParent(&form);
    EXPECT_EQ(memo.Left(), 0);
    EXPECT_EQ(memo.Top(), 0);
    EXPECT_EQ(memo.Width(), 185);
    EXPECT_EQ(memo.Height(), 89);
    LONG style = GetWindowLongA(memo.Handle(), GWL_STYLE);
    EXPECT_TRUE(style & ES_MULTILINE);
    // Without ES_AUTOHSCROLL a multiline edit control wraps long lines on screen, and those breaks
    // must not reach the file.
    EXPECT_FALSE(style & (WS_HSCROLL | WS_VSCROLL | ES_AUTOHSCROLL));
    EXPECT_TRUE(style & WS_VISIBLE);
    EXPECT_NE(SendMessageA(memo.Handle(), EM_GETLIMITTEXT, 0, 0), 30000);
}

TEST(Memo, FileHeldOpenElsewhereIsACreateErrorAndStaysUntouched) {
    WriteFile("held.txt", "old content");
    // Share mode 0 refuses every other open of the file while this handle is open.
    HANDLE held = CreateFileA("held.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    SetClipboardText("new");
    try {
        PasteAndSave("held.txt");
        ADD_FAILURE() << "no error";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message().str(), "Cannot create file held.txt");
    }
    // Has to come before the read below, which the share mode would refuse as well.
    CloseHandle(held);
    EXPECT_EQ(ReadFile("held.txt"), "old content");
}

TEST(Memo, FreedMemoLeavesOwnerAndParent) {
    TForm form(nullptr);
    auto* owner = new TButton(&form);
    owner->SetParent(&form);
    HWND memoWindow;
    {
        // Owner and parent differ here, so destroying the memo must take it out of two separate
        // lists.
        std::unique_ptr<TMemo> memo(new TMemo(owner));
        memo->SetParent(&form);
        memoWindow = memo->Handle();
        EXPECT_EQ(owner->ComponentCount(), 1);
        EXPECT_EQ(form.TabOrderList().size(), 2u);
    }
    EXPECT_EQ(owner->ComponentCount(), 0);
    EXPECT_EQ(form.TabOrderList().size(), 1u);
    // The handle was copied earlier because the memo object is gone by now.
    EXPECT_FALSE(IsWindow(memoWindow));
}

}  // namespace
