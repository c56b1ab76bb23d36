// Forms read from a form stream: values, classes and fields by name, events by name,
// tab order, captions through the code page, and malformed streams.
#include <gtest/gtest.h>

#include "application.h"
#include "formstream.h"
#include "stdctrls.h"
#include "streambuilder.h"

namespace {

// Target of most loads below. The two tables tie the names in a stream to the fields and the
// handler of this class; a name used in a stream must match its table entry exactly.
class TTestForm : public TForm {
public:
    TButton* First = nullptr;
    TButton* Second = nullptr;
    TMemo* Notes = nullptr;
    std::vector<TObject*> clicked;
    void FirstClick(TObject* Sender) { clicked.push_back(Sender); }

    explicit TTestForm(TComponent* owner) : TForm(owner) {}
    const std::vector<TPublishedField>& PublishedFields() const override {
        // Built once and shared by all instances, which works because the entries hold member
        // pointers and not addresses inside one form.
        static const std::vector<TPublishedField> f = {
            PublishField("First", "TButton", &TTestForm::First),
            PublishField("Second", "TButton", &TTestForm::Second),
            PublishField("Notes", "TMemo", &TTestForm::Notes),
        };
        return f;
    }
    const std::vector<TPublishedMethod>& PublishedMethods() const override {
        static const std::vector<TPublishedMethod> m = {PublishMethod("FirstClick", &TTestForm::FirstClick)};
        return m;
    }
};

// Writes the form's name and properties. The end here closes only the property list; the child
// list stays open, so the caller adds the children and one more end.
StreamBuilder FormHeader() {
    StreamBuilder b;
    b.begin("TTestForm", "TestForm")
        .integer("Left", 192)
        .integer("Top", 114)
        .integer("Width", 400)
        .integer("Height", 300)
        .str("Caption", "Test form")
        .ident("Color", "clBtnFace")
        .ident("Font.Charset", "DEFAULT_CHARSET")
        .integer("Font.Height", -11)
        .str("Font.Name", "MS Sans Serif")
        .emptySet("Font.Style")
        .boolean("OldCreateOrder", false)
        .integer("PixelsPerInch", 96)
        .integer("TextHeight", 13)
        .end();
    return b;
}

// The given caption goes to First as a wide string, while Second gets a plain one and no OnClick.
std::vector<std::uint8_t> TwoButtons(const std::wstring& caption) {
    StreamBuilder b = FormHeader();
    // Stored out of tab order on purpose: TabOrder decides, not the stream's order.
    b.begin("TButton", "Second").integer("Left", 8).integer("Top", 40).integer("Width", 129).integer("Height", 25)
        .str("Caption", "two").integer("TabOrder", 1).end().end();
    b.begin("TButton", "First").integer("Left", 8).integer("Top", 8).integer("Width", 129).integer("Height", 25)
        .wide("Caption", caption).integer("TabOrder", 0).ident("OnClick", "FirstClick").end().end();
    // Closes the child list that FormHeader left open.
    b.end();
    return b.bytes();
}

std::string WindowText(HWND w) {
    char buf[256] = {};
    GetWindowTextA(w, buf, sizeof buf);
    return buf;
}

RECT ChildRect(HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    // A RECT is passed as two points, and a null source window means screen coordinates. The
    // result is relative to the parent's client area, as Left and Top are.
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

TEST(FormLoad, PropertiesFieldsEventsAndTabOrder) {
    TTestForm form(nullptr);
    auto bytes = TwoButtons(L" \x8B80\x53D6");
    form.ReadLayout(bytes.data(), bytes.size());
    ASSERT_NE(form.First, nullptr);
    ASSERT_NE(form.Second, nullptr);
    // The stream holds no component of this name, so the field keeps its null.
    EXPECT_EQ(form.Notes, nullptr);
    EXPECT_EQ(form.Name().str(), "TestForm");
    EXPECT_EQ(form.First->Name().str(), "First");
    EXPECT_EQ(form.First->Owner(), &form);
    EXPECT_EQ(form.First->Parent(), &form);

    HWND w = form.Handle();
    RECT outer;
    GetWindowRect(w, &outer);
    // Left, Top, Width and Height of a form describe the whole window with its frame, hence
    // GetWindowRect without mapping.
    EXPECT_EQ(outer.left, 192);
    EXPECT_EQ(outer.top, 114);
    EXPECT_EQ(outer.right - outer.left, 400);
    EXPECT_EQ(outer.bottom - outer.top, 300);
    EXPECT_EQ(WindowText(w), "Test form");

    RECT r = ChildRect(form.First->Handle());
    EXPECT_EQ(r.left, 8);
    EXPECT_EQ(r.top, 8);
    EXPECT_EQ(r.right - r.left, 129);
    EXPECT_EQ(r.bottom - r.top, 25);

    // Tab order, and the window list in the same order.
    EXPECT_EQ(form.First->TabOrder(), 0);
    EXPECT_EQ(form.Second->TabOrder(), 1);
    // GW_CHILD gives the child at the top of the Z order. Second came first in the stream, so the
    // windows must have been put in tab order.
    EXPECT_EQ(GetWindow(w, GW_CHILD), form.First->Handle());
    EXPECT_EQ(GetWindow(form.First->Handle(), GW_HWNDNEXT), form.Second->Handle());

    // Only the bound button calls the handler, with itself as sender.
    SendMessageA(form.Second->Handle(), BM_CLICK, 0, 0);
    SendMessageA(form.First->Handle(), BM_CLICK, 0, 0);
    // Both buttons were clicked, but Second has no handler, so one entry is left.
    ASSERT_EQ(form.clicked.size(), 1u);
    EXPECT_EQ(form.clicked[0], form.First);
    EXPECT_EQ(GetWindowLongA(form.First->Handle(), GWL_STYLE) & WS_TABSTOP, WS_TABSTOP);
}

TEST(FormLoad, WideCaptionGoesThroughTheAnsiCodePage) {
    TTestForm form(nullptr);
    auto bytes = TwoButtons(L" \x8B80\x53D6");
    form.ReadLayout(bytes.data(), bytes.size());
    std::string caption = WindowText(form.First->Handle());
    // The expected bytes depend on the machine's ANSI code page; in code page 950 each of the two
    // characters takes two bytes.
    if (GetACP() == 950) {
        EXPECT_EQ(caption, " \xC5\xAA\xA8\xFA");  // Big5
    } else {
        EXPECT_EQ(caption, " ??");  // the code page's replacement character; the blank stays
    }
}

TEST(FormLoad, OwnedChildrenAreFreedWithTheForm) {
    auto* form = new TTestForm(nullptr);
    auto bytes = TwoButtons(L"x");
    form->ReadLayout(bytes.data(), bytes.size());
    // Saved before the delete, after which First points to a freed button.
    HWND button = form->First->Handle();
    EXPECT_TRUE(IsWindow(button));
    EXPECT_EQ(form->ComponentCount(), 2);
    delete form;
    EXPECT_FALSE(IsWindow(button));
}

struct BadStream {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* message;  // start of the expected message
};

// Works on its own copy, so the full stream can be cut again. n must not exceed the size, or
// resize would add zero bytes instead.
std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> v, std::size_t n) {
    v.resize(n);
    return v;
}

TEST(FormLoad, MalformedOrUnknownContentIsAReadError) {
    auto good = TwoButtons(L"x");
    std::vector<BadStream> cases;
    // Differs from the builder's signature in the fourth byte only.
    cases.push_back({"no signature", {'T', 'P', 'F', '1', 1, 'X', 0, 0, 0}, "Invalid stream format"});
    cases.push_back({"empty", {}, "Stream read error"});
    // 5 bytes end after the length of the class name, 20 inside the form's name, 100 inside the
    // property name Font.Charset, and size - 1 lacks only the end of the form's child list.
    for (std::size_t n : {5u, 20u, 100u, static_cast<unsigned>(good.size() - 1)})
        cases.push_back({"truncated", Cut(good, n), "Stream read error"});
    {
        StreamBuilder b = FormHeader();
        // The three ends close the box's properties, the box's children and the form's children.
        b.begin("TCheckBox", "Box").end().end().end();
        cases.push_back({"unknown class", b.bytes(), "Class TCheckBox not found"});
    }
    {
        StreamBuilder b;
        // The expected message joins the component's name and the property's name with a dot.
        b.begin("TTestForm", "F").integer("Nonsense", 1).end().end();
        cases.push_back({"unknown property", b.bytes(), "Error reading F.Nonsense"});
    }
    {
        StreamBuilder b;
        b.begin("TTestForm", "F").end();
        b.begin("TButton", "First").ident("OnClick", "NoSuchClick").end().end().end();
        cases.push_back({"unknown method", b.bytes(), "Invalid property value"});
    }
    {
        StreamBuilder b;
        // 99 is a tag that no value method of StreamBuilder writes.
        b.begin("TTestForm", "F").shortStr("Left").byte(99).end().end();
        cases.push_back({"unknown value tag", b.bytes(), "Invalid property value"});
    }
    {
        StreamBuilder b;
        // The wide string claims 0x7FFFFFFF characters, but two bytes follow. The load must end in
        // a read error, whatever the count says.
        b.begin("TTestForm", "F").shortStr("Left").byte(18).u32(0x7FFFFFFF).end().end();
        cases.push_back({"huge wide string", b.bytes(), "Stream read error"});
    }
    {
        StreamBuilder b;
        // A well-formed string value, but for a property that holds a number.
        b.begin("TTestForm", "F").str("Left", "text").end().end();
        cases.push_back({"wrong value type", b.bytes(), "Invalid property value"});
    }
    for (const auto& c : cases) {
        // A new form for each case, so nothing from a failed load reaches the next one.
        TTestForm form(nullptr);
        try {
            form.ReadLayout(c.bytes.data(), c.bytes.size());
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EReadError& e) {
            // rfind with position 0 can match only at the start, so this tests for a prefix and
            // does not search the whole message.
            EXPECT_EQ(e.Message().str().rfind(c.message, 0), 0u) << c.what << ": " << e.Message().str();
        }
    }
}

TEST(FormLoad, DeepNestingIsRefusedNotRecursedWithoutEnd) {
    StreamBuilder b;
    b.raw("");
    // Each end closes a property list and no child list is ever closed, so every panel is nested
    // in the one before it, 10000 deep.
    for (int i = 0; i < 10000; ++i) b.begin("TPanel", "P").end();
    std::vector<std::uint8_t> bytes = b.bytes();
    EXPECT_THROW(ParseFormStream(bytes.data(), bytes.size()), EReadError);
}

TEST(FormLoad, MissingResourceIsReported) {
    TTestForm form(nullptr);
    EXPECT_THROW(form.ReadLayout("NO_SUCH_FORM"), EResNotFound);
}

// A child whose construction fails leaves no half-loaded children behind.
class TFailing : public TWinControl {
public:
    // The base part is complete when this throws, so its destructor still runs; the test relies on
    // that to remove the child from its owner.
    explicit TFailing(TComponent* owner) : TWinControl(owner) { throw Exception("cannot create"); }
};

class TFailingForm : public TForm {
public:
    TButton* First = nullptr;
    TFailing* Bad = nullptr;
    using TForm::TForm;
    const std::vector<TPublishedField>& PublishedFields() const override {
        static const std::vector<TPublishedField> f = {PublishField("First", "TButton", &TFailingForm::First),
                                                       PublishField("Bad", "TFailing", &TFailingForm::Bad)};
        return f;
    }
};

TEST(FormLoad, AFailingChildStopsTheLoad) {
    StreamBuilder b;
    b.begin("TFailingForm", "F").end();
    // Placed before the button so that the load fails before it reaches First.
    b.begin("TFailing", "Bad").end().end();
    b.begin("TButton", "First").end().end();
    b.end();
    TFailingForm form(nullptr);
    try {
        // bytes returns a reference to the builder's one vector, so both calls see the same data.
        form.ReadLayout(b.bytes().data(), b.bytes().size());
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        // The child's own exception must arrive with its message unchanged.
        EXPECT_EQ(e.Message().str(), "cannot create");
    }
    EXPECT_EQ(form.ComponentCount(), 0);
    EXPECT_EQ(form.First, nullptr);  // the button after it was never created
}

}  // namespace
