// PdfText.exe end to end, hosting the test control registered under the reader control's
// class id: window and layout, start-up failure, and the commands.
#include <gtest/gtest.h>

#include "programrun.h"

namespace {

// Generous waits: the program runs in an emulator that may be slow.
constexpr DWORD kStartMs = 60000;
constexpr DWORD kBoxMs = 30000;
constexpr DWORD kExitMs = 30000;

// The form's children in window-list order: the control's window, then the buttons.
struct Placement {
    int left, top, width, height;
};

TEST(Program, WindowLayoutCaptionsAndTabOrder) {
    ProgramRun run("layout");
    run.Start();
    HWND form = run.WaitForForm(kStartMs);
    ASSERT_NE(form, nullptr);
    RECT outer;
    GetWindowRect(form, &outer);
    EXPECT_EQ(outer.left, 192);
    EXPECT_EQ(outer.top, 114);
    EXPECT_EQ(outer.right - outer.left, 696);
    EXPECT_EQ(outer.bottom - outer.top, 480);
    EXPECT_EQ(TextOfW(form), L"Form1");
    EXPECT_EQ(GetMenu(form), nullptr);

    std::vector<HWND> children = ChildWindows(form);
    ASSERT_EQ(children.size(), 5u);
    const Placement places[] = {
        {312, 16, 345, 393}, {56, 104, 129, 25}, {56, 136, 129, 25}, {56, 168, 129, 25}, {56, 208, 129, 25}};
    for (std::size_t i = 0; i < 5; ++i) {
        RECT r = RectInParent(children[i]);
        EXPECT_EQ(r.left, places[i].left) << i;
        EXPECT_EQ(r.top, places[i].top) << i;
        EXPECT_EQ(r.right - r.left, places[i].width) << i;
        EXPECT_EQ(r.bottom - r.top, places[i].height) << i;
    }
    for (std::size_t i = 1; i < 5; ++i) {
        EXPECT_EQ(ClassOf(children[i]), "Button");
        EXPECT_TRUE(GetWindowLongA(children[i], GWL_STYLE) & WS_TABSTOP) << i;
    }

    // Captions, made with the program's code page (the same as this process's).
    const std::wstring captions[] = {L" \x8B80\x53D6\x6A94\x6848", L"\x5168\x9078\x8CBC\x5230\x8A18\x61B6\x9AD4",
                                     L"\x5132\x5B58\x6210\x6587\x5B57\x6A94", L"\x8F49\x5B58\x6587\x5B57\x6A94"};
    for (std::size_t i = 0; i < 4; ++i) {
        std::wstring shown = TextOfW(children[i + 1]);
        if (GetACP() == 950) {
            EXPECT_EQ(shown, captions[i]) << i;
        } else {
            ASSERT_EQ(shown.size(), captions[i].size()) << i;
            for (std::size_t k = 0; k < shown.size(); ++k)
                EXPECT_EQ(shown[k], captions[i][k] == L' ' ? L' ' : L'?') << i << "," << k;
        }
    }

    // The first tab stop, the control, has the focus once the window is active; activation may
    // come a moment after the window shows on a loaded machine, so it is given a few seconds.
    auto focusOnControl = [&] {
        GUITHREADINFO gti{};
        gti.cbSize = sizeof gti;
        return GetGUIThreadInfo(run.ThreadId(), &gti) &&
               (gti.hwndFocus == children[0] || IsChild(children[0], gti.hwndFocus));
    };
    constexpr DWORD kFocusWaitMs = 5000;
    for (const DWORD start = GetTickCount(); !focusOnControl() && GetTickCount() - start < kFocusWaitMs;) Sleep(20);
    EXPECT_TRUE(focusOnControl());

    // Resizing moves nothing.
    SetWindowPos(form, nullptr, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER);
    RECT r = RectInParent(children[1]);
    EXPECT_EQ(r.left, 56);
    EXPECT_EQ(r.top, 104);

    PostMessageA(form, WM_CLOSE, 0, 0);
    EXPECT_EQ(run.WaitForExit(kExitMs), 0);
}

TEST(Program, ControlThatCannotBeCreatedGivesOneBoxAndExitCodeZero) {
    // The class factory refuses with "class not registered", as for a missing control.
    ProgramRun run("notregistered", {{"TESTCTL_CREATE_HR", "80040154"}});
    run.Start();
    HWND box = run.WaitForBox(kStartMs);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(run.AnyFormVisible());
    BoxSeen seen = run.AnswerBox(box);
    EXPECT_EQ(seen.caption, "Pdftext");
    char* sys = nullptr;
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, 0x80040154, 0x400, reinterpret_cast<char*>(&sys), 0, nullptr);
    if (n && sys) {
        EXPECT_NE(seen.text.find(std::string(sys, n).substr(0, 10)), std::string::npos) << seen.text;
        LocalFree(sys);
    } else {
        EXPECT_EQ(seen.text, "OLE error 80040154.");
    }
    EXPECT_EQ(run.WaitForExit(kExitMs), 0);
    EXPECT_EQ(run.WaitForBox(0), nullptr);
}

HWND Button(HWND form, int index) { return ChildWindows(form)[static_cast<std::size_t>(index)]; }

// Button windows in window order: 1 open, 2 copy, 3 save, 4 one step.
constexpr int kOpen = 1, kCopy = 2, kSave = 3, kOneStep = 4;

TEST(Program, OneClickConversionWritesTheWholeTextAfterTheKeysAreHandled) {
    // Latin-1 letters survive code page 1252; code page 950 turns them into its own bytes.
    const std::string text = GetACP() == 950 ? "Line one\r\nLine two, end" : "Caf\xE9 one\r\nLine two, end";
    ProgramRun run("onestep", {{"TESTCTL_CLIP", text}});
    run.Start();
    HWND form = run.WaitForForm(kStartMs);
    ASSERT_NE(form, nullptr);
    SetClipboardAnsi("stale text from before");
    run.WriteFile("temp.txt", "an older and much longer output file than the new one");
    SendMessageA(Button(form, kOneStep), BM_CLICK, 0, 0);  // returns once the handler is done
    EXPECT_EQ(run.ReadFile("temp.txt"), text);
    std::string log = run.Log();
    std::size_t selectAll = log.find("select all");
    std::size_t keyCopy = log.find("copy key") != std::string::npos ? log.find("copy key") : log.find("copy accel");
    std::size_t wmCopy = log.find("copy wm_copy");
    ASSERT_NE(selectAll, std::string::npos) << log;
    ASSERT_NE(keyCopy, std::string::npos) << log;
    ASSERT_NE(wmCopy, std::string::npos) << log;
    EXPECT_LT(selectAll, keyCopy);
    EXPECT_LT(keyCopy, wmCopy) << "the save ran before the keystrokes were handled";
    EXPECT_NE(log.find("slot 9"), std::string::npos) << log;   // LoadFile
    EXPECT_NE(log.find("slot 11"), std::string::npos) << log;  // gotoFirstPage
    PostMessageA(form, WM_CLOSE, 0, 0);
    EXPECT_EQ(run.WaitForExit(kExitMs), 0);
}

TEST(Program, SaveToAFileHeldOpenShowsTheCreateErrorAndLeavesTheFile) {
    ProgramRun run("heldopen", {{"TESTCTL_CLIP", "new text"}});
    run.Start();
    HWND form = run.WaitForForm(kStartMs);
    ASSERT_NE(form, nullptr);
    run.WriteFile("temp.txt", "old content");
    HANDLE held = CreateFileA(run.FilePath("temp.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    PostMessageA(Button(form, kSave), BM_CLICK, 0, 0);
    HWND box = run.WaitForBox(kBoxMs);
    ASSERT_NE(box, nullptr);
    BoxSeen seen = run.AnswerBox(box);
    CloseHandle(held);
    EXPECT_EQ(seen.caption, "Pdftext");
    EXPECT_EQ(seen.text, "Cannot create file temp.txt.");
    EXPECT_EQ(run.ReadFile("temp.txt"), "old content");
    for (HWND child : ChildWindows(form)) EXPECT_NE(ClassOf(child), "Edit") << "a memo was left on the form";
    EXPECT_EQ(ChildWindows(form).size(), 5u);
    // The window keeps working: the same button now saves.
    SendMessageA(Button(form, kSave), BM_CLICK, 0, 0);
    EXPECT_EQ(run.ReadFile("temp.txt"), "new text");
    PostMessageA(form, WM_CLOSE, 0, 0);
    EXPECT_EQ(run.WaitForExit(kExitMs), 0);
}

TEST(Program, HiddenControlCannotBeFocusedAndNoKeyIsSent) {
    ProgramRun run("hidden", {{"TESTCTL_CLIP", "text"}});
    run.Start();
    HWND form = run.WaitForForm(kStartMs);
    ASSERT_NE(form, nullptr);
    HWND control = ChildWindows(form)[0];
    ShowWindow(control, SW_HIDE);
    struct Click {
        int button;
        bool opens;
    };
    for (Click click : {Click{kCopy, false}, Click{kOneStep, true}}) {
        PostMessageA(Button(form, click.button), BM_CLICK, 0, 0);
        HWND box = run.WaitForBox(kBoxMs);
        ASSERT_NE(box, nullptr);
        BoxSeen seen = run.AnswerBox(box);
        EXPECT_EQ(seen.caption, "Pdftext");
        EXPECT_EQ(seen.text, "Cannot focus a disabled or invisible window.");
        // Let queued input, if any had been sent, reach the control before looking.
        SendMessageA(form, WM_NULL, 0, 0);
        std::string log = run.Log();
        EXPECT_EQ(log.find("select all"), std::string::npos) << log;
        EXPECT_EQ(log.find("copy"), std::string::npos) << log;
        EXPECT_EQ(log.find("slot 9") != std::string::npos, click.opens) << log;
    }
    EXPECT_EQ(run.ReadFile("temp.txt"), "");
    PostMessageA(form, WM_CLOSE, 0, 0);
    EXPECT_EQ(run.WaitForExit(kExitMs), 0);
}

}  // namespace
