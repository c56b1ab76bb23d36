// The status check and the assertion check: texts, buttons, what each answer does.
#include <gtest/gtest.h>

#include <string>

#include "boxwatch.h"
#include "olecheck.h"
#include "oleexcept.h"
#include "testctlsetup.h"

namespace {

// Ends the text of a box, but is not part of the message an exception carries.
const char kQuestion[] = "\nPress [Y]es to terminate, [N]o to continue and [C]ancel to Debug";
const char kSource[] = "C:\\src\\Imports\\AcroPDFLib_TLB.h";
const char kCall[] = "this->LoadFile(fileName, (VARIANT_BOOL*)&ret)";

// A failing status the system has a text for, and one it has none for (under Wine).
constexpr HRESULT kWithText = E_FAIL;
constexpr HRESULT kClassNotRegistered = static_cast<HRESULT>(0x80040154);

// Builds the message the check should produce, without the question. It asks SystemText which form
// applies, so it fits systems with and without a text for hr. For 0x80040154 without a text, %lX
// prints 80040154 and %ld prints -2147221164.
std::string ExpectedHrMessage(HRESULT hr, const char* call, const char* source, int line) {
    std::string sys = SystemText(hr);
    char buf[2048];
    if (!sys.empty())
        std::snprintf(buf, sizeof buf, "'%s': %s @ %s/%d", call, sys.c_str(), source, line);
    else
        std::snprintf(buf, sizeof buf, "(%s) Error: %lX (%ld) @ %s/%d", call,
                      static_cast<unsigned long>(hr), static_cast<long>(hr), source, line);
    return buf;
}

TEST(HrCheck, SuccessStatusesShowNothing) {
    // A status fails when its top bit is set, so 0x7FFFFFFF is the largest success value.
    for (HRESULT hr : {S_OK, S_FALSE, static_cast<HRESULT>(0x7FFFFFFF)}) {
        BoxWatch boxes;
        EXPECT_EQ(OleHrCheck(hr, kCall, kSource, 222), hr);
        EXPECT_TRUE(boxes.boxes().empty()) << hr;
    }
}

TEST(HrCheck, FailureWithSystemTextShowsItInQuotesForm) {
    ASSERT_FALSE(SystemText(kWithText).empty()) << "the system has no text for E_FAIL here";
    BoxWatch boxes({IDNO});
    EXPECT_EQ(OleHrCheck(kWithText, kCall, kSource, 222), kWithText);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    const ShownBox& box = boxes.boxes()[0];
    EXPECT_EQ(box.caption, "HRCHECK: ");
    // The system text goes in exactly as FormatMessage gives it, trailing line break included;
    // OleErrorMessage, by contrast, trims it.
    std::string expected = "'" + std::string(kCall) + "': " + SystemText(kWithText) + " @ " +
                           kSource + "/222" + kQuestion;
    EXPECT_EQ(box.text, expected);
    EXPECT_TRUE(box.has(IDYES) && box.has(IDNO) && box.has(IDCANCEL));
    EXPECT_FALSE(box.has(IDOK));
}

TEST(HrCheck, FailureWithoutSystemTextShowsHexAndDecimal) {
    // Checked first because the hex form is used only when the system has no text.
    ASSERT_TRUE(SystemText(kClassNotRegistered).empty()) << "this system has a text for it";
    BoxWatch boxes({IDNO});
    OleHrCheck(kClassNotRegistered, "this->GetVersions((VARIANT*)&ret)", kSource, 229);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text,
              std::string("(this->GetVersions((VARIANT*)&ret)) Error: 80040154 (-2147221164) @ ") +
                  kSource + "/229" + kQuestion);
}

TEST(HrCheck, YesRaisesEOleExceptionWithTheMessage) {
    // One round for each message form. The exception must carry the bare message, the status and
    // the source path, while the box shows the same message followed by the question.
    for (HRESULT hr : {kWithText, kClassNotRegistered}) {
        BoxWatch boxes({IDYES});
        try {
            OleHrCheck(hr, kCall, kSource, 236);
            ADD_FAILURE() << "no exception for " << hr;
        } catch (const EOleException& e) {
            EXPECT_EQ(e.Message().str(), ExpectedHrMessage(hr, kCall, kSource, 236));
            EXPECT_EQ(e.ErrorCode(), hr);
            EXPECT_EQ(e.Source().str(), kSource);
            EXPECT_TRUE(e.HelpFile().IsEmpty());
            EXPECT_EQ(e.HelpContext(), 0);
        }
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, ExpectedHrMessage(hr, kCall, kSource, 236) + kQuestion);
    }
}

// Without a debugger attached, Cancel must not end the process: it goes on as after No.
TEST(HrCheck, CancelWithoutDebuggerReturnsTheStatus) {
    // Cancel stands for debugging, so the case holds only when no debugger is attached.
    ASSERT_FALSE(IsDebuggerPresent());
    BoxWatch boxes({IDCANCEL});
    EXPECT_EQ(OleHrCheck(kWithText, kCall, kSource, 222), kWithText);
    EXPECT_EQ(boxes.boxes().size(), 1u);
}

// The buffer size includes the terminator. With size N the message is "(" and N - 2 of the x
// characters, N - 1 in all, so the source and line are cut off. The box text keeps to the same
// limit, question included.
TEST(HrCheck, LongTextsAreCutToTheBuffer) {
    std::string longCall(1000, 'x');
    BoxWatch boxes({IDYES});
    try {
        OleHrCheck(kClassNotRegistered, longCall.c_str(), kSource, 222);
        ADD_FAILURE() << "no exception";
    } catch (const EOleException& e) {
        EXPECT_EQ(e.Message().Length(), static_cast<int>(kOleReportBufferSize - 1));
        EXPECT_EQ(e.Message().str(), "(" + longCall.substr(0, kOleReportBufferSize - 2));
    }
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text.size(), kOleReportBufferSize - 1);
}

// The answers that do not raise come back to the caller as the button id, so it can tell No from
// Cancel.
TEST(AssertReport, AnswersAndTexts) {
    for (int answer : {IDNO, IDCANCEL}) {
        BoxWatch boxes({answer});
        EXPECT_EQ(OleAssertReport("intf != 0", "C:\\inc\\holder.h", 2912), answer);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].caption, "_ASSERTE: ");
        EXPECT_EQ(boxes.boxes()[0].text, std::string("intf != 0 @ C:\\inc\\holder.h/2912") + kQuestion);
    }
}

// The exception words it as "failed - " with the path, where the box has " @ ". An assertion has
// no status of its own, so E_FAIL stands in.
TEST(AssertReport, YesRaisesEFail) {
    BoxWatch boxes({IDYES});
    try {
        OleAssertReport("DefaultDispatch", "C:\\src\\Imports\\AcroPDFLib_OCX.cpp", 96);
        ADD_FAILURE() << "no exception";
    } catch (const EOleException& e) {
        EXPECT_EQ(e.Message().str(), "DefaultDispatch failed - C:\\src\\Imports\\AcroPDFLib_OCX.cpp/96");
        EXPECT_EQ(e.ErrorCode(), E_FAIL);
        EXPECT_EQ(e.Source().str(), "C:\\src\\Imports\\AcroPDFLib_OCX.cpp");
        EXPECT_TRUE(e.HelpFile().IsEmpty());
    }
}

TEST(OleErrorMessage, SystemTextTrimmedElseHexForm) {
    EXPECT_EQ(OleErrorMessage(kClassNotRegistered).str(), "OLE error 80040154");
    std::string sys = SystemText(E_FAIL);
    ASSERT_FALSE(sys.empty());
    // Strips trailing spaces, control characters and full stops, so "Text.\r\n" becomes "Text".
    // Without the unsigned cast, bytes from 0x80 up could be negative and would be stripped as
    // well.
    while (!sys.empty() && (static_cast<unsigned char>(sys.back()) <= ' ' || sys.back() == '.'))
        sys.pop_back();
    EXPECT_EQ(OleErrorMessage(E_FAIL).str(), sys);
    try {
        OleCheck(kClassNotRegistered);
        ADD_FAILURE() << "no exception";
    } catch (const EOleSysError& e) {
        EXPECT_EQ(e.ErrorCode(), kClassNotRegistered);
    }
    // S_FALSE is a success status, so it is returned unchanged instead of raising.
    EXPECT_EQ(OleCheck(S_FALSE), S_FALSE);
}

}  // namespace
