// The stored layout and the icon as the executable carries them (same resource script as
// PdfText.exe): every stored value decoded, and the icon's format and language.
#include <gtest/gtest.h>

#include <map>

#include "formstream.h"
#include "resource.h"

namespace {

// Language of the program's resources: Chinese as used in Taiwan.
constexpr WORD kResourceLanguage = 1028;

// Returns the first property whose name matches exactly, including case. The result is a reference
// into r, so the record must outlive it.
const TStreamValue& Prop(const TObjectRecord& r, const std::string& name) {
    for (const auto& p : r.properties)
        if (p.name == name) return p.value;
    // GoogleTest turns the exception into a failure of the running test, with the missing name in
    // its message.
    throw std::runtime_error("no property " + name);
}

TEST(StoredLayout, IsTheExact758ByteStreamInLanguage1028) {
    // A null module means the running executable, so this looks at the resources linked into the
    // test program itself.
    HRSRC info = FindResourceExA(nullptr, MAKEINTRESOURCEA(10) /*RT_RCDATA*/, "TFORM1", kResourceLanguage);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(SizeofResource(nullptr, info), 758u);
    // Found by the class name regardless of case.
    EXPECT_NE(FindResourceBytes("TForm1", RT_RCDATA).data, nullptr);
}

TEST(StoredLayout, FormValues) {
    ResourceBytes res = FindResourceBytes("TFORM1", RT_RCDATA);
    ASSERT_NE(res.data, nullptr);
    TObjectRecord form = ParseFormStream(res.data, res.size);
    EXPECT_EQ(form.className, "TForm1");
    EXPECT_EQ(form.objectName, "Form1");
    std::vector<std::string> names;
    for (const auto& p : form.properties) names.push_back(p.name);
    // Comparing whole lists catches a property that is missing, added or out of order, which
    // looking them up one by one below would not.
    EXPECT_EQ(names, (std::vector<std::string>{"Left", "Top", "Width", "Height", "Caption", "Color", "Font.Charset",
                                               "Font.Color", "Font.Height", "Font.Name", "Font.Style",
                                               "OldCreateOrder", "PixelsPerInch", "TextHeight"}));
    EXPECT_EQ(Prop(form, "Left").AsInteger(), 192);
    // The type is checked as well as the number, since the stream stores an integer in the
    // smallest form that holds it: 192 is beyond the 127 of a signed byte and takes 16 bits, while
    // 114 fits in 8.
    EXPECT_EQ(Prop(form, "Left").type, TValueType::vaInt16);
    EXPECT_EQ(Prop(form, "Top").type, TValueType::vaInt8);
    EXPECT_EQ(Prop(form, "Top").AsInteger(), 114);
    EXPECT_EQ(Prop(form, "Width").AsInteger(), 696);
    EXPECT_EQ(Prop(form, "Height").AsInteger(), 480);
    EXPECT_EQ(Prop(form, "Caption").type, TValueType::vaString);
    EXPECT_EQ(Prop(form, "Caption").AsAnsiText().str(), "Form1");
    // Constants such as colours are stored by name, so the parser is expected to hand back the
    // identifier and not a number.
    EXPECT_EQ(Prop(form, "Color").AsIdent().str(), "clBtnFace");
    EXPECT_EQ(Prop(form, "Font.Charset").AsIdent().str(), "DEFAULT_CHARSET");
    EXPECT_EQ(Prop(form, "Font.Color").AsIdent().str(), "clWindowText");
    // A negative value checks the sign: the byte for -11 is 0xF5, which would come out as 245 if
    // read as unsigned.
    EXPECT_EQ(Prop(form, "Font.Height").AsInteger(), -11);
    EXPECT_EQ(Prop(form, "Font.Name").AsAnsiText().str(), "MS Sans Serif");
    EXPECT_EQ(Prop(form, "Font.Style").type, TValueType::vaSet);
    EXPECT_TRUE(Prop(form, "Font.Style").members.empty());
    // For a boolean the type is the whole value, so there is nothing further to compare.
    EXPECT_EQ(Prop(form, "OldCreateOrder").type, TValueType::vaFalse);
    EXPECT_EQ(Prop(form, "PixelsPerInch").AsInteger(), 96);
    EXPECT_EQ(Prop(form, "TextHeight").AsInteger(), 13);
}

// One expected child of the form. A null onClick marks a control without caption and handler, and
// its caption field is then not compared.
struct Child {
    const char* cls;
    const char* name;
    int left, top, width, height, tabOrder;
    std::wstring caption;
    const char* onClick;
};

TEST(StoredLayout, ChildrenInStoredOrder) {
    // The order is that of the stream, in which Button2 comes last, and the tab order follows it
    // from 0 to 4. The captions are written as UTF-16 code units, so they do not depend on the
    // encoding of this source file; the first begins with a blank that belongs to it.
    const Child expected[] = {
        {"TAcroPDF", "AcroPDF1", 312, 16, 345, 393, 0, L"", nullptr},
        {"TButton", "Button1", 56, 104, 129, 25, 1, L" \x8B80\x53D6\x6A94\x6848", "Button1Click"},
        {"TButton", "Button3", 56, 136, 129, 25, 2, L"\x5168\x9078\x8CBC\x5230\x8A18\x61B6\x9AD4", "Button3Click"},
        {"TButton", "Button4", 56, 168, 129, 25, 3, L"\x5132\x5B58\x6210\x6587\x5B57\x6A94", "Button4Click"},
        {"TButton", "Button2", 56, 208, 129, 25, 4, L"\x8F49\x5B58\x6587\x5B57\x6A94", "Button2Click"},
    };
    ResourceBytes res = FindResourceBytes("TFORM1", RT_RCDATA);
    ASSERT_NE(res.data, nullptr);
    TObjectRecord form = ParseFormStream(res.data, res.size);
    // Has to stop the test on a mismatch, because the loop indexes five children without looking
    // at the size again.
    ASSERT_EQ(form.children.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        const TObjectRecord& c = form.children[i];
        const Child& e = expected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(c.className, e.cls);
        EXPECT_EQ(c.objectName, e.name);
        EXPECT_TRUE(c.children.empty());
        EXPECT_EQ(Prop(c, "Left").AsInteger(), e.left);
        EXPECT_EQ(Prop(c, "Top").AsInteger(), e.top);
        EXPECT_EQ(Prop(c, "Width").AsInteger(), e.width);
        EXPECT_EQ(Prop(c, "Height").AsInteger(), e.height);
        EXPECT_EQ(Prop(c, "TabOrder").AsInteger(), e.tabOrder);
        // Captions outside the ANSI range are stored as wide strings, unlike the form's own
        // caption, so the type and the wide text are both checked.
        if (e.onClick) {
            EXPECT_EQ(Prop(c, "Caption").type, TValueType::vaWString);
            EXPECT_EQ(Prop(c, "Caption").wide, e.caption);
            EXPECT_EQ(Prop(c, "OnClick").type, TValueType::vaIdent);
            EXPECT_EQ(Prop(c, "OnClick").AsIdent().str(), e.onClick);
        }
    }
    const TStreamValue& data = Prop(form.children[0], "ControlData");
    EXPECT_EQ(data.type, TValueType::vaBinary);
    // The length is given explicitly because the data starts with a zero byte; without it the
    // expected string would be empty.
    EXPECT_EQ(data.bytes, std::string("\x00\x09\x00\x00\xA8\x23\x00\x00\x9E\x28\x00\x00", 12));
}

TEST(ApplicationIcon, OneImage32By32In16ColoursLanguage1028) {
    HRSRC group = FindResourceExA(nullptr, MAKEINTRESOURCEA(14) /*RT_GROUP_ICON*/, "MAINICON", kResourceLanguage);
    ASSERT_NE(group, nullptr);
    // The pointer leads straight into the loaded executable and needs no freeing.
    const auto* dir = static_cast<const std::uint8_t*>(LockResource(LoadResource(nullptr, group)));
    ASSERT_NE(dir, nullptr);
    // The directory has a header of 6 bytes that ends with the image count in bytes 4 and 5, low
    // byte first. The first entry starts at byte 6, so its bit depth, 6 bytes further on, is at 12
    // and 13.
    EXPECT_EQ(dir[4] | (dir[5] << 8), 1);  // one image
    EXPECT_EQ(dir[6], 32);                 // width
    EXPECT_EQ(dir[7], 32);                 // height
    EXPECT_EQ(dir[8], 16);                 // colours
    EXPECT_EQ(dir[12] | (dir[13] << 8), 4);  // bits per pixel
    // The checks above read only the directory; this one has Windows load the image it points to.
    EXPECT_NE(LoadIconA(GetModuleHandleA(nullptr), "MAINICON"), nullptr);
}

}  // namespace
