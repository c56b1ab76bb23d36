// Optional content: what lies in a layer that is off is not drawn, yet its text is still read.
#include <gtest/gtest.h>

#include "draw_recorder.h"
#include "fixtures/content/test_fonts.h"
#include "pdf_builder.h"

namespace {

using pdftest::ref;
using pdftest::stream;

// Objects 1-3 are groups (On, Off, Unlisted); 4 is Helvetica. `extra` objects follow from 5.
// The catalog's /OCProperties is `ocProperties` (none when empty); the page's /Properties
// name the groups /On /Off /Other and `properties` adds more.
std::string layered(const std::string& content, const std::string& ocProperties,
                    const std::vector<std::string>& extra = {}, const std::string& properties = "",
                    const std::string& xobjects = "") {
    pdftest::PdfBuilder b;
    b.add("<< /Type /OCG /Name (On) >>");
    b.add("<< /Type /OCG /Name (Off) >>");
    b.add("<< /Type /OCG /Name (Unlisted) >>");
    b.add(pdftest::helvetica());
    for (const std::string& o : extra) b.add(o);
    const int contents = b.add(stream("", content));
    const int pages = b.reserve();
    const int page = b.add("<< /Type /Page /Parent " + ref(pages) + " /MediaBox [0 0 200 100] /Contents " +
                           ref(contents) + " /Resources << /Font << /F1 4 0 R >> /Properties << /On 1 0 R " +
                           "/Off 2 0 R /Other 3 0 R " + properties + " >> /XObject << " + xobjects + " >> >> >>");
    b.set(pages, "<< /Type /Pages /Kids [" + ref(page) + "] /Count 1 >>");
    const std::string oc = ocProperties.empty() ? "" : " /OCProperties " + ocProperties;
    const int catalog = b.add("<< /Type /Catalog /Pages " + ref(pages) + oc + " >>");
    return b.build(catalog);
}

const std::string kOffIsOff = "<< /OCGs [1 0 R 2 0 R 3 0 R] /D << /OFF [2 0 R] >> >>";

std::u32string pageText(const std::string& pdf) {
    auto opened = pdf::Document::openMemory(pdf);
    if (!opened) return U"(does not open)";
    return opened.value->pageText(0);
}

TEST(OptionalContent, LayerOffIsNotDrawnButItsTextIsRead) {
    const std::string pdf = layered(
        "/OC /Off BDC 0 0 10 10 re f BT /F1 10 Tf 10 50 Td (hidden) Tj ET EMC "
        "/OC /On BDC 20 20 5 5 re f BT /F1 10 Tf 10 30 Td (shown) Tj ET EMC",
        kOffIsOff);
    auto d = pdftest::drawFirstPage(pdf);
    EXPECT_EQ(d->rec.paths.size(), 1u);
    std::u32string drawn;
    for (const pdf::Glyph& g : d->rec.glyphs) drawn += g.text;
    EXPECT_EQ(drawn, U"shown");
    // Drawn glyphs keep the numbers of the text pass.
    ASSERT_FALSE(d->rec.glyphs.empty());
    EXPECT_EQ(d->rec.glyphs[0].seq, 6u);
    const std::u32string text = pageText(pdf);
    EXPECT_NE(text.find(U"hidden"), std::u32string::npos);
    EXPECT_NE(text.find(U"shown"), std::u32string::npos);
}

TEST(OptionalContent, GroupStatesAndMembershipPolicies) {
    struct Case {
        const char* name;
        std::string ocProperties;
        std::string properties;  // content draws inside /OC /X
        bool drawn;
    } cases[] = {
        {"on group", kOffIsOff, "/X 1 0 R", true},
        {"off group", kOffIsOff, "/X 2 0 R", false},
        {"unlisted group, base on", kOffIsOff, "/X 3 0 R", true},
        {"base off, listed on", "<< /OCGs [1 0 R 2 0 R 3 0 R] /D << /BaseState /OFF /ON [1 0 R] >> >>", "/X 1 0 R",
         true},
        {"base off, unlisted", "<< /OCGs [1 0 R 2 0 R 3 0 R] /D << /BaseState /OFF /ON [1 0 R] >> >>", "/X 3 0 R",
         false},
        {"no configuration: all on", "", "/X 2 0 R", true},
        {"any on (default)", kOffIsOff, "/X << /Type /OCMD /OCGs [1 0 R 2 0 R] >>", true},
        {"all on", kOffIsOff, "/X << /Type /OCMD /OCGs [1 0 R 2 0 R] /P /AllOn >>", false},
        {"any off", kOffIsOff, "/X << /Type /OCMD /OCGs [1 0 R 2 0 R] /P /AnyOff >>", true},
        {"all off", kOffIsOff, "/X << /Type /OCMD /OCGs [2 0 R] /P /AllOff >>", true},
        {"all off, one on", kOffIsOff, "/X << /Type /OCMD /OCGs [1 0 R 2 0 R] /P /AllOff >>", false},
        {"one group, not an array", kOffIsOff, "/X << /Type /OCMD /OCGs 2 0 R >>", false},
        {"no groups: no effect", kOffIsOff, "/X << /Type /OCMD /OCGs [] /P /AllOn >>", true},
        {"expression wins over policy", kOffIsOff,
         "/X << /Type /OCMD /OCGs [2 0 R] /VE [/Not 2 0 R] >>", true},
        {"and", kOffIsOff, "/X << /Type /OCMD /VE [/And 1 0 R 2 0 R] >>", false},
        {"or", kOffIsOff, "/X << /Type /OCMD /VE [/Or 2 0 R [/Not 2 0 R]] >>", true},
        {"unknown operator: shown", kOffIsOff, "/X << /Type /OCMD /VE [/Xor 2 0 R] >>", true},
        {"missing property: shown", kOffIsOff, "", true},
    };
    for (const Case& c : cases) {
        auto d = pdftest::drawFirstPage(
            layered("/OC /X BDC 0 0 10 10 re f EMC", c.ocProperties, {}, c.properties));
        EXPECT_EQ(d->rec.paths.size(), c.drawn ? 1u : 0u) << c.name;
    }
}

TEST(OptionalContent, NestedAndHiddenContentKeepsItsClips) {
    // Inside a hidden sequence everything is hidden, even under a group that is on; the
    // clip made there still narrows what follows, as the graphics state it belongs to. The
    // ActualText span around hidden content still gives its (empty, unpainted) glyph.
    auto d = pdftest::drawFirstPage(layered(
        "/OC /Off BDC /OC /On BDC 0 0 10 10 re f EMC 1 1 5 5 re W n EMC 0 0 20 20 re f "
        "/Span << /ActualText (x) >> BDC /OC /Off BDC 0 0 3 3 re f EMC EMC",
        kOffIsOff));
    EXPECT_EQ(d->rec.events, "save clip path glyph restore");
    ASSERT_EQ(d->rec.glyphs.size(), 1u);
    EXPECT_TRUE(d->rec.glyphs[0].text.empty());
}

TEST(OptionalContent, XObjectsAndAnnotationsWithOcOff) {
    const std::string image =
        stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 "
               "/OC 2 0 R",
               std::string(1, '\0'));
    const std::string form = stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /OC 2 0 R",
                                    "0 0 5 5 re f BT /F1 10 Tf 10 10 Td (inform) Tj ET");
    const std::string shownForm = stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /OC 1 0 R",
                                         "0 0 5 5 re f");
    const std::string pdf =
        layered("/Im Do /Fm Do /Fs Do", kOffIsOff, {image, form, shownForm}, "", "/Im 5 0 R /Fm 6 0 R /Fs 7 0 R");
    auto d = pdftest::drawFirstPage(pdf);
    EXPECT_TRUE(d->rec.images.empty());
    EXPECT_TRUE(d->rec.glyphs.empty());
    EXPECT_EQ(d->rec.paths.size(), 1u);  // the form in the layer that is on
    EXPECT_NE(pageText(pdf).find(U"inform"), std::u32string::npos);
}

TEST(OptionalContent, HostileExpressionsEnd) {
    // Object 5 negates itself; 6..45 each use the one before twice, 2^40 terms if walked whole.
    std::vector<std::string> extra = {"[/Not 5 0 R]"};
    for (int k = 6; k <= 45; ++k) extra.push_back("[/And " + ref(k - 1) + " " + ref(k - 1) + "]");
    auto d = pdftest::drawFirstPage(layered("/OC /A BDC 0 0 1 1 re f EMC /OC /B BDC 0 0 1 1 re f EMC 20 20 1 1 re f",
                                            kOffIsOff, extra,
                                            "/A << /Type /OCMD /VE 5 0 R >> /B << /Type /OCMD /VE 45 0 R >>"));
    // Whatever the two expressions are taken to say, the page goes on to its last path.
    ASSERT_FALSE(d->rec.paths.empty());
    EXPECT_NEAR(d->rec.paths.back().points[0].x, 20, 1e-3f);
}

}  // namespace
