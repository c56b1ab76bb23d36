// Encrypted documents: the load asks for the password up to three times and otherwise fails as a
// file that cannot be opened (PasswordLoad, with scripted answers and no window); the dialog
// itself with real key input (PasswordDialog); the control end to end, and where it must not ask
// (PasswordControl).
#include <gtest/gtest.h>

#include "control/ids.h"
#include "control/password_dialog.h"
#include "control/user_presence.h"
#include "document/loaded_document.h"
#include "host/hosted_control.h"
#include "host/password_typing.h"

using namespace readertest;

namespace {

// The encrypted fixtures hold hello.pdf's text (make_fixtures.py, ENCRYPTED).
constexpr char kPlainText[] = "hello.txt";
const std::wstring kUnicodePassword = L"Gr\u00fc\u00dfe\u5bc6\u78bc";

// Answers in order; a null answer gives up.
class ScriptedPrompt final : public reader::PasswordPrompt {
public:
    explicit ScriptedPrompt(std::vector<const wchar_t*> answers) : answers_(std::move(answers)) {}
    // Each call is recorded before its answer is looked up, so an attempt that is given up counts
    // too. The number of recorded attempts picks the answer: the second call reads answers_[1]. A
    // null entry and a list that has run out both return false.
    bool ask(const std::wstring& path, int attempt, reader::SecretText<wchar_t>& password) override {
        paths.push_back(path);
        attempts.push_back(attempt);
        const std::size_t i = attempts.size() - 1;
        if (i >= answers_.size() || !answers_[i]) return false;
        const std::wstring a = answers_[i];
        // copy() writes no terminator, so setLength() has to say how many characters of the buffer
        // count. The answers must fit the buffer, as its capacity is not checked here.
        a.copy(password.buffer(), a.size());
        password.setLength(a.size());
        return true;
    }
    std::vector<std::wstring> paths;
    std::vector<int> attempts;

private:
    std::vector<const wchar_t*> answers_;
};

std::wstring fullPath(const std::wstring& name) {
    wchar_t out[MAX_PATH];
    const DWORD n = GetFullPathNameW(name.c_str(), MAX_PATH, out, nullptr);
    // On success the count leaves out the terminator and is below MAX_PATH; for a longer path it
    // is the size needed, and out is not usable. That case and a failure (0) both give an empty
    // string.
    return std::wstring(out, n < MAX_PATH ? n : 0);
}

std::vector<std::wstring> documentLines(reader::LoadedDocument& doc) {
    bool complete = false;
    const std::wstring& text = doc.text(nullptr, &complete);
    // EXPECT rather than ASSERT, since a function that returns a value cannot use gtest's ASSERT
    // macros.
    EXPECT_TRUE(complete);
    return contentLines(text);
}

struct LoadCase {
    const char* name;
    const char* file;
    // A null pointer cancels the prompt, while an empty string is an answer that counts as a try.
    // Entries past `asked` must stay unread.
    std::vector<const wchar_t*> answers;
    bool opens;
    int asked;
};

class PasswordLoad : public testing::TestWithParam<LoadCase> {};

}  // namespace

TEST_P(PasswordLoad, AsksUpToThreeTimesThenFailsAsAPlainOpen) {
    const LoadCase& c = GetParam();
    ScriptedPrompt prompt(c.answers);
    reader::LoadError error;
    auto doc = reader::LoadedDocument::open(fixture(c.file), error, &prompt);
    ASSERT_EQ(doc != nullptr, c.opens) << std::string(error.message.begin(), error.message.end());
    // Must stop the test on a mismatch, because the loop below indexes both recorded vectors up to
    // c.asked.
    ASSERT_EQ(int(prompt.attempts.size()), c.asked);
    for (int i = 0; i < c.asked; ++i) {
        EXPECT_EQ(prompt.attempts[i], i + 1);
        EXPECT_EQ(prompt.paths[i], fullPath(fixture(c.file)));  // the absolute name the control loads
    }
    if (c.opens) {
        EXPECT_EQ(error.status, S_OK);
        if (c.asked) {
            EXPECT_EQ(documentLines(*doc), expectedLines(kPlainText));
        }
        return;
    }
    // The same error as opening without anyone to ask, and no answer in its text.
    reader::LoadError plain;
    EXPECT_EQ(reader::LoadedDocument::open(fixture(c.file), plain), nullptr);
    EXPECT_EQ(error.status, plain.status);
    EXPECT_EQ(error.message, plain.message);
    for (const wchar_t* a : c.answers) {
        // An empty answer has to be skipped: find() of an empty string returns 0, not npos, and
        // the check would fail.
        if (a && *a) {
            EXPECT_EQ(error.message.find(a), std::wstring::npos);
        }
    }
}

// A right answer placed after the expected end shows that asking stopped:
// ThreeWrongNeverAsksAFourthTime has the right password as its fourth answer, so a fourth prompt
// would open the file and contradict both `opens` and `asked`. Cancel does the same with its
// second answer.
INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordLoad,
    testing::Values(
        LoadCase{"UserPassword", "password.pdf", {L"secret"}, true, 1},
        LoadCase{"OwnerPassword", "password.pdf", {L"owner"}, true, 1},
        LoadCase{"WrongThenRight", "password.pdf", {L"Secret", L"secret"}, true, 2},
        LoadCase{"RightOnTheThirdTry", "password.pdf", {L"one", L"two", L"secret"}, true, 3},
        LoadCase{"ThreeWrongNeverAsksAFourthTime", "password.pdf", {L"one", L"two", L"three", L"secret"}, false, 3},
        LoadCase{"Cancel", "password.pdf", {nullptr, L"secret"}, false, 1},
        LoadCase{"WrongThenCancel", "password.pdf", {L"one", nullptr}, false, 2},
        LoadCase{"EmptyAnswerIsWrong", "password.pdf", {L"", nullptr}, false, 2},
        LoadCase{"NonAsciiRevision6", "password_unicode.pdf", {kUnicodePassword.c_str()}, true, 1},
        // Revision 6 prepares a password (normalisation form KC): a decomposed u-umlaut is the same.
        LoadCase{"NonAsciiDecomposed", "password_unicode.pdf", {L"Gru\u0308\u00dfe\u5bc6\u78bc"}, true, 1},
        LoadCase{"Latin1Rc4Revision3", "password_rc4.pdf", {L"\u00e9t\u00e9"}, true, 1},
        LoadCase{"Rc4Wrong", "password_rc4.pdf", {L"ete", L"\u00c9T\u00c9", L"etc"}, false, 3},
        LoadCase{"PlainFileAsksNothing", "hello.pdf", {}, true, 0},
        LoadCase{"DamagedFileAsksNothing", "damaged.pdf", {}, false, 0},
        LoadCase{"MissingFileAsksNothing", "no-such-file.pdf", {}, false, 0}),
    [](const testing::TestParamInfo<LoadCase>& i) { return std::string(i.param.name); });

TEST(PasswordLoad, SecretTextIsZeroedAndNeverGrows) {
    reader::SecretText<wchar_t> s(8);
    const std::wstring typed = L"secret-and-more";
    // typed has 15 characters and the capacity is 8, so just the first 8 are copied. setLength()
    // still gets 15 and has to limit it itself.
    typed.copy(s.buffer(), s.capacity());
    s.setLength(typed.size());
    EXPECT_EQ(s.str(), L"secret-a");  // cut at the capacity
    const wchar_t* held = s.str().data();
    // The string's capacity may exceed the 8 characters in use, and the loop after wipe() checks
    // all of it.
    const std::size_t room = s.str().capacity();
    s.wipe();
    EXPECT_EQ(s.size(), 0u);
    // Has to be an ASSERT: if the buffer had been replaced, held could point to freed memory and
    // the loop below would read it.
    ASSERT_EQ(s.str().data(), held);  // the same buffer, still owned
    for (std::size_t i = 0; i < room; ++i) EXPECT_EQ(held[i], L'\0') << i;
}

// ---- the dialog itself, owned by a hosted control's window

namespace {

struct DialogCase {
    const char* name;
    std::wstring typed;
};

class PasswordDialog : public testing::TestWithParam<DialogCase> {};

}  // namespace

TEST_P(PasswordDialog, TypedAnswerAndEnterComeBack) {
    HostedControl host;
    ASSERT_TRUE(IsWindow(host.window()));
    reader::PasswordDialog dialog(host.window());
    reader::SecretText<wchar_t> answer(reader::kMaxPasswordChars);
    bool given = false;
    std::vector<SeenDialog> seen;
    {
        // ask() returns only once the dialog has ended, so the helper that types must exist before
        // the call. What it saw is copied out before the block ends its life.
        PasswordTyping person({PasswordTyping::type(GetParam().typed)});
        given = dialog.ask(fixture("hello.pdf"), 1, answer);
        seen = person.seen();
    }
    EXPECT_TRUE(given);
    EXPECT_EQ(answer.str(), GetParam().typed);
    ASSERT_EQ(seen.size(), 1u);
    // The dialog is constructed with the control's window but is owned by the form, which is why
    // the form is the window checked for being enabled at the end.
    EXPECT_EQ(seen[0].owner, host.form());
    EXPECT_EQ(seen[0].prompt, L"Enter the password to open \"hello.pdf\".");
    EXPECT_TRUE(seen[0].masked);
    EXPECT_EQ(seen[0].limit, reader::kMaxPasswordChars);
    EXPECT_TRUE(seen[0].focusedEntry);
    EXPECT_EQ(seen[0].entered, GetParam().typed);
    EXPECT_TRUE(IsWindowEnabled(host.form()));  // enabled again once the dialog is gone
}

INSTANTIATE_TEST_SUITE_P(Answers, PasswordDialog,
                         testing::Values(DialogCase{"LettersDigitsShifted", L"s3cRet!"},
                                         DialogCase{"NonAscii", kUnicodePassword}),
                         [](const testing::TestParamInfo<DialogCase>& i) { return std::string(i.param.name); });

TEST(PasswordDialog, EscapeGivesUpAndALaterAttemptSaysTheLastWasWrong) {
    HostedControl host;
    reader::PasswordDialog dialog(host.window());
    reader::SecretText<wchar_t> answer(reader::kMaxPasswordChars);
    PasswordTyping person({PasswordTyping::escape()});
    EXPECT_FALSE(dialog.ask(fixture("password.pdf"), 2, answer));
    EXPECT_EQ(answer.size(), 0u);
    const auto seen = person.seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].prompt, L"Wrong password. Enter the password to open \"password.pdf\" (try 2 of 3).");
}

TEST(PasswordDialog, AskedOnlyWhereAPersonCanAnswer) {
    HostedControl host;
    EXPECT_TRUE(reader::canAskUser(host.window(), &host.site()));
    EXPECT_FALSE(reader::canAskUser(nullptr, &host.site()));  // windowless: not active in place
    // Hiding comes last because it changes the host for any check after it. The same two arguments
    // gave true above, so the container's visibility alone turns the answer.
    ShowWindow(host.form(), SW_HIDE);
    EXPECT_FALSE(reader::canAskUser(host.window(), &host.site()));  // its container is hidden
}

// ---- the control: the dialog on LoadFile

namespace {

struct TypedCase {
    const char* name;
    const char* file;
    std::wstring typed;
};

class PasswordControl : public testing::TestWithParam<TypedCase> {};

struct Answered {
    bool loaded;
    std::vector<SeenDialog> seen;
};

// Loads `file` while a person answers the password dialogs it shows.
Answered loadAnswering(HostedControl& host, const char* file, std::vector<PasswordTyping::Answer> answers) {
    PasswordTyping person(std::move(answers));
    const bool loaded = host.load(fixture(file));
    return {loaded, person.seen()};
}

std::vector<std::wstring> copiedLines(HostedControl& host) {
    // The sentinel replaces whatever the clipboard held, so a WM_COPY that copies nothing cannot
    // pass on text left by an earlier copy. SendMessageW returns after the message is handled, so
    // the clipboard can be read at once.
    setClipboardSentinel(L"sentinel");
    SendMessageW(host.window(), WM_COPY, 0, 0);
    return contentLines(clipboardUnicode());
}

}  // namespace

TEST_P(PasswordControl, TypedPasswordOpensTheDocument) {
    HostedControl host;
    // A different document is loaded first, so the text copied at the end can match hello.txt only
    // if the encrypted file really replaced it.
    ASSERT_TRUE(host.load(fixture("latin1.pdf")));
    const auto [loaded, seen] = loadAnswering(host, GetParam().file, {PasswordTyping::type(GetParam().typed)});
    EXPECT_TRUE(loaded);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].owner, host.form());
    EXPECT_TRUE(seen[0].masked);
    EXPECT_EQ(seen[0].entered, GetParam().typed);
    EXPECT_EQ(host.events().count(kDispidOnError), 0);
    EXPECT_EQ(copiedLines(host), expectedLines(kPlainText));
}

INSTANTIATE_TEST_SUITE_P(
    Files, PasswordControl,
    testing::Values(TypedCase{"Aes256User", "password.pdf", L"secret"},
                    TypedCase{"Aes256Owner", "password.pdf", L"owner"},
                    TypedCase{"Aes256NonAscii", "password_unicode.pdf", kUnicodePassword},
                    TypedCase{"Rc4Latin1", "password_rc4.pdf", L"\u00e9t\u00e9"}),
    [](const testing::TestParamInfo<TypedCase>& i) { return std::string(i.param.name); });

namespace {

struct GiveUpCase {
    const char* name;
    std::vector<PasswordTyping::Answer> answers;
};

class PasswordGiveUp : public testing::TestWithParam<GiveUpCase> {};

}  // namespace

TEST_P(PasswordGiveUp, FailsAsBeforeAndKeepsThePreviousDocument) {
    HostedControl host;
    ASSERT_TRUE(host.load(fixture("latin1.pdf")));
    const auto [loaded, seen] = loadAnswering(host, "password.pdf", GetParam().answers);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(seen.size(), GetParam().answers.size());
    // Starts at 1 because the first dialog has no wrong try to report. rfind() with position 0
    // tests for a prefix.
    for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_EQ(seen[i].prompt.rfind(L"Wrong password.", 0), 0u) << i;
    // One error for the whole load, however many tries it took: ThreeWrong also ends with a count
    // of 1.
    EXPECT_EQ(host.events().count(kDispidOnError), 1);
    EXPECT_EQ(copiedLines(host), expectedLines("latin1.txt"));
    // Still usable: the right password opens it now.
    EXPECT_TRUE(loadAnswering(host, "password.pdf", {PasswordTyping::type(L"secret")}).loaded);
    EXPECT_EQ(copiedLines(host), expectedLines(kPlainText));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, PasswordGiveUp,
    testing::Values(GiveUpCase{"ThreeWrong", {PasswordTyping::type(L"one"), PasswordTyping::type(L"two"),
                                              PasswordTyping::type(L"three")}},
                    GiveUpCase{"Escape", {PasswordTyping::escape()}},
                    GiveUpCase{"WrongThenEscape", {PasswordTyping::type(L"one"), PasswordTyping::escape()}}),
    [](const testing::TestParamInfo<GiveUpCase>& i) { return std::string(i.param.name); });

TEST(PasswordControl, NoDialogWithoutAWindowOrWhenHidden) {
    // false leaves the control without a window; true activates it, and the form is then hidden.
    // The right password is ready in both rounds, so a dialog that did appear would show up in
    // seen and could let the load succeed.
    for (bool activate : {false, true}) {
        SCOPED_TRACE(activate ? "hidden" : "windowless");
        HostedControl host(HostedControl::Persist::StoredData, activate);
        ASSERT_EQ(host.created(), S_OK);
        if (activate) ShowWindow(host.form(), SW_HIDE);
        const auto [loaded, seen] = loadAnswering(host, "password.pdf", {PasswordTyping::type(L"secret")});
        EXPECT_FALSE(loaded);
        EXPECT_EQ(host.events().count(kDispidOnError), 1);
        EXPECT_TRUE(seen.empty());
    }
}

namespace {

// A load started while the dialog waits (from a timer the dialog's message loop runs): its result,
// then the dialog is cancelled.
struct Nested {
    // Kept at namespace scope because a TimerProc gets no pointer from its caller. ran and loaded
    // start at the opposite of what the test expects, so a callback that never reached its load
    // fails the checks.
    HostedControl* host = nullptr;
    bool ran = false;
    bool loaded = true;
} nested;

BOOL CALLBACK findDialog(HWND w, LPARAM lp) {
    wchar_t title[32] = {};
    InternalGetWindowText(w, title, 32);
    if (wcscmp(title, reader::kPasswordDialogTitle) != 0) return TRUE;
    *reinterpret_cast<HWND*>(lp) = w;
    return FALSE;
}

void CALLBACK loadWhileAsking(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), findDialog, reinterpret_cast<LPARAM>(&dialog));
    // The dialog may not be up yet when the timer fires. Returning without killing the timer lets
    // the next tick try again.
    if (!dialog) return;
    // Stopped before the nested load, so that a tick during that load cannot start another one.
    KillTimer(nullptr, timer);
    nested.ran = true;
    nested.loaded = nested.host->load(fixture("hello.pdf"));
    // Posted rather than sent, so the dialog's loop handles the cancel after this callback has
    // returned.
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
}

}  // namespace

TEST(PasswordControl, ALoadWhileTheDialogWaitsFailsAndTheFirstGoesOn) {
    HostedControl host;
    ASSERT_TRUE(host.load(fixture("latin1.pdf")));
    nested = Nested{&host};
    // The smallest timer period (USER_TIMER_MINIMUM), in milliseconds.
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, loadWhileAsking);
    ASSERT_NE(timer, 0u);
    EXPECT_FALSE(host.load(fixture("password.pdf")));  // cancelled by the timer
    // Needed when the callback never found the dialog: a timer still running could later use
    // nested.host after this test's host is gone. Otherwise the timer is already dead and the call
    // has nothing to stop.
    KillTimer(nullptr, timer);
    EXPECT_TRUE(nested.ran);
    EXPECT_FALSE(nested.loaded);
    // One error from the nested load and one from the cancelled first load.
    EXPECT_EQ(host.events().count(kDispidOnError), 2);
    EXPECT_EQ(copiedLines(host), expectedLines("latin1.txt"));
}
