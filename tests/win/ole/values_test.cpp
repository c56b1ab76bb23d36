// The counted interface holder, TVariant / TNoParam / OptParam and WideString.
#include <gtest/gtest.h>

#include "AcroPDFLib_OCX.h"
#include "boxwatch.h"
#include "cominterface.h"
#include "oleexcept.h"
#include "variant.h"
#include "widestring.h"

namespace {

// An object that only counts its references.
class Counted : public IUnknown {
public:
    // Refuses every interface, so the counts below can change only through AddRef and Release.
    STDMETHODIMP QueryInterface(REFIID, void** ppv) override {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    // Starts at 1, the reference its creator holds. Release does not delete, so the object can
    // live on the stack and its count can be read after the last release.
    ULONG refs = 1;
};

// The file name after the last slash or backslash. With neither, find_last_of gives npos, and npos
// + 1 is 0, so the whole string comes back.
std::string Ending(const char* path) {
    std::string p = path;
    return p.substr(p.find_last_of("/\\") + 1);
}

TEST(ComInterface, CopyAddsAndDestructionReleases) {
    Counted obj;
    {
        TComInterface<IUnknown> a(&obj);  // takes the caller's reference
        EXPECT_EQ(obj.refs, 1u);
        {
            TComInterface<IUnknown> b = a;
            EXPECT_EQ(obj.refs, 2u);
            // The second argument asks for a reference of its own; the form without it takes over
            // the caller's.
            TComInterface<IUnknown> c(&obj, true);
            EXPECT_EQ(obj.refs, 3u);
        }
        EXPECT_EQ(obj.refs, 1u);
        // Moving hands the reference over: the count stays at 1 and a is left empty.
        TComInterface<IUnknown> moved = std::move(a);
        EXPECT_EQ(obj.refs, 1u);
        EXPECT_FALSE(a);
    }
    EXPECT_EQ(obj.refs, 0u);
}

// Checked on an empty holder reports an assertion. After No it still returns the null pointer;
// after Yes it raises E_FAIL.
TEST(ComInterface, EmptyUseIsReportedAndYesRaises) {
    TComInterface<IUnknown> empty;
    {
        BoxWatch boxes({IDNO});
        EXPECT_EQ(empty.Checked(), nullptr);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].caption, "_ASSERTE: ");
        std::string text = boxes.boxes()[0].text;
        EXPECT_EQ(text.rfind("intf != 0 @ ", 0), 0u) << text;
        // Only the file name is compared, not its directory. The newline is where the question
        // starts, so 2912 must be the whole line number.
        EXPECT_NE(text.find(Ending(kComInterfaceSource) + "/2912\n"), std::string::npos) << text;
    }
    BoxWatch boxes({IDYES});
    try {
        empty.Checked();
        ADD_FAILURE() << "no exception";
    } catch (const EOleException& e) {
        EXPECT_EQ(e.ErrorCode(), E_FAIL);
        EXPECT_EQ(e.Message().str(), std::string("intf != 0 failed - ") + kComInterfaceSource + "/2912");
    }
}

// OutParam gives a callee the place to write a new pointer, so the holder should be empty. A
// filled one is reported, and after No it drops its reference and hands out a null slot. An empty
// one shows no box.
TEST(ComInterface, HandingOutAFilledOneIsReported) {
    Counted obj;
    TComInterface<IUnknown> held(&obj);
    {
        BoxWatch boxes({IDNO});
        IUnknown** out = held.OutParam();
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text.rfind("intf==0 @ ", 0), 0u);
        EXPECT_NE(boxes.boxes()[0].text.find("/2900\n"), std::string::npos);
        EXPECT_EQ(*out, nullptr);
        EXPECT_EQ(obj.refs, 0u);  // released rather than leaked
    }
    BoxWatch none;
    TComInterface<IUnknown> empty;
    EXPECT_NE(empty.OutParam(), nullptr);
    EXPECT_TRUE(none.boxes().empty());
}

// VT_ERROR with DISP_E_PARAMNOTFOUND is how Automation marks an optional argument that was left
// out.
TEST(Variant, NoParamAndOptParam) {
    TNoParam p;
    EXPECT_EQ(p.vt, VT_ERROR);
    EXPECT_EQ(p.scode, DISP_E_PARAMNOTFOUND);
    EXPECT_EQ(OptParam.vt, VT_ERROR);
    EXPECT_EQ(OptParam.scode, DISP_E_PARAMNOTFOUND);
}

// Each variant owns its string: the pointers differ, and clearing b leaves the text in a alone.
TEST(Variant, CopyIsDeep) {
    TVariant a(L"text");
    TVariant b = a;
    ASSERT_EQ(b.vt, VT_BSTR);
    EXPECT_NE(a.bstrVal, b.bstrVal);
    EXPECT_STREQ(b.bstrVal, L"text");
    b.Clear();
    EXPECT_EQ(b.vt, VT_EMPTY);
    EXPECT_STREQ(a.bstrVal, L"text");
}

TEST(WideStringTest, FromAnsiAndBack) {
    WideString w(AnsiString("1.pdf"));
    EXPECT_EQ(w.Length(), 5);
    EXPECT_STREQ(w.c_bstr(), L"1.pdf");
    EXPECT_EQ(w.ToAnsi().str(), "1.pdf");
    WideString copy = w;
    EXPECT_TRUE(copy == w);
    // Equal text but separate buffers, so each string can free its own.
    EXPECT_NE(copy.c_bstr(), w.c_bstr());
    EXPECT_TRUE(WideString().IsEmpty());
    EXPECT_TRUE(WideString(AnsiString("")).IsEmpty());
}

}  // namespace
