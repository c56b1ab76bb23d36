// Annotation appearances run over the page: which annotations are shown (flags, popups, the
// appearance state), where their appearance lands (BBox after Matrix fitted onto Rect), that
// their glyphs follow the page's own, and that the view gets them too.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "api/document.h"
#include "fixtures/content/test_fonts.h"
#include "draw_recorder.h"
#include "opened_page.h"
#include "pdf_builder.h"

namespace {

using pdftest::ref;
using pdftest::stream;

// Tolerance for positions, sizes and directions, which go through float matrix steps and so are
// compared with EXPECT_NEAR. Colours and text are compared exactly.
constexpr float kTol = 1e-3f;
// Shows four glyphs, so the page's own text takes indices 0 to 3 of the glyph list and the first
// annotation glyph is index 4. The placement and FreeText tests index on that, so changing this
// text means changing them too.
constexpr const char* kPageContent = "BT /F1 10 Tf 10 20 Td (Page) Tj ET";

// A form XObject usable as an appearance: Helvetica (/F1) at 10 shows `text` at (2, 5).
std::string appearance(const std::string& text, const std::string& extra = "/BBox [0 0 100 20]") {
    // The caller's extra replaces the default /BBox instead of adding to it. A caller that passes
    // /Matrix must therefore give a /BBox as well, and passing an empty string makes a form with
    // no /BBox at all.
    return stream("/Type /XObject /Subtype /Form " + extra + " /Resources " + pdftest::kFontResources,
                  "BT /F1 10 Tf 2 5 Td (" + text + ") Tj ET");
}

// One page (MediaBox 200 x 100, content kPageContent) whose /Annots lists the annotations made
// by `annots`. Objects 1 and 2 are the test fonts; `annots` adds what it needs to the builder and
// returns the body of the /Annots array.
template <class MakeAnnots>
std::string document(MakeAnnots annots) {
    pdftest::PdfBuilder b;
    // The fonts must be added before anything else: resources refer to them by fixed number, such
    // as /F1 1 0 R, so an earlier object would shift them and break the text of page and
    // appearances.
    b.add(pdftest::helvetica());
    b.add(pdftest::courier());
    // Runs after the fonts have their numbers and before the page is written, because the page
    // dictionary needs the finished list. The callback may add as many objects as it likes.
    const std::string list = annots(b);
    // Numbers are reserved first because the references form a circle: the page names the tree as
    // its /Parent and the tree names the page in /Kids. The bodies are set once both numbers are
    // known.
    int catalog = b.reserve();
    int tree = b.reserve();
    int content = b.add(stream("", kPageContent));
    // The list goes between the brackets unchecked, which lets a case put damaged entries in the
    // array.
    int page = b.add("<< /Type /Page /Parent " + ref(tree) + " /Contents " + ref(content) + " /Annots [" + list +
                     "] >>");
    b.set(catalog, "<< /Type /Catalog /Pages " + ref(tree) + " >>");
    // The page has no /MediaBox or /Resources of its own and inherits both from this node. The
    // height of 100 is what turns page y into display y, as 100 - y.
    b.set(tree, "<< /Type /Pages /Kids [" + ref(page) + "] /Count 1 /MediaBox [0 0 200 100] /Resources " +
                    pdftest::kFontResources + " >>");
    return b.build(catalog);
}

// An annotation dictionary with the given entries, and /Rect [50 40 150 60] unless given.
std::string annotation(pdftest::PdfBuilder& b, const std::string& entries) {
    // A plain substring search: /Rect anywhere in the entries, even inside a nested value, turns
    // the default rectangle off.
    const bool hasRect = entries.find("/Rect") != std::string::npos;
    // The annotation becomes an object of its own and the caller gets a reference to it, so
    // repeating the returned string lists the same annotation twice, not two equal ones.
    return ref(b.add("<< /Type /Annot " + entries + (hasRect ? "" : " /Rect [50 40 150 60]") + " >>"));
}

// Joins the glyphs' text in list order, so comparing the result checks order as well as content. A
// glyph may carry several characters or none; a character outside ASCII becomes one question mark.
std::string text(const pdf::PageContent& page) {
    std::string out;
    for (const pdf::Glyph& g : page.glyphs)
        for (char32_t c : g.text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

using pdftest::OpenedPage;
using pdftest::openFirstPage;

// ---- which annotations are shown -------------------------------------------------------------

struct ShownCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits, as
    // gtest requires.
    const char* name;
    // Makes the /Annots entries; the appearance texts are what the case expects after "Page".
    std::string (*annots)(pdftest::PdfBuilder& b);
    // The full page text including the leading "Page", so an extra appearance fails the case just
    // as a lost one does.
    const char* expected;
};

class AnnotationShown : public ::testing::TestWithParam<ShownCase> {};

// Each case is opened from freshly built bytes. An annotation that must not show leaves exactly
// "Page", which also proves that the page's own content survived it.
TEST_P(AnnotationShown, PageTextThenVisibleAppearances) {
    OpenedPage o = openFirstPage(document(GetParam().annots));
    ASSERT_TRUE(o.page);
    EXPECT_EQ(text(*o.page), GetParam().expected);
}

// Has the signature of ShownCase's function pointer, so it serves as a case by itself, and other
// cases call it for a plain visible annotation.
std::string freeText(pdftest::PdfBuilder& b) {
    return annotation(b, "/Subtype /FreeText /AP << /N " + ref(b.add(appearance("Note"))) + " >>");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnnotationShown,
    ::testing::Values(
        ShownCase{"FreeText", freeText, "PageNote"},
        ShownCase{"WidgetWithAppearance",
                  [](pdftest::PdfBuilder& b) {
                      // The value and the appearance hold the same word, and it is expected once:
                      // a widget's /V adds no text beside its appearance.
                      return annotation(b, "/Subtype /Widget /FT /Tx /T (name) /V (Filled) /AP << /N " +
                                               ref(b.add(appearance("Filled"))) + " >>");
                  },
                  "PageFilled"},
        ShownCase{"InAnnotsOrder",
                  [](pdftest::PdfBuilder& b) {
                      // Made first but listed last. Expecting "PageTwoOne" shows that the order
                      // comes from the /Annots array and not from object numbers.
                      std::string first = annotation(b, "/Subtype /FreeText /AP << /N " + ref(b.add(appearance("One"))) + " >>");
                      std::string second = annotation(b, "/Subtype /FreeText /AP << /N " + ref(b.add(appearance("Two"))) + " >>");
                      return second + " " + first;
                  },
                  "PageTwoOne"},
        ShownCase{"PrintFlagOnlyIsShown",
                  [](pdftest::PdfBuilder& b) {
                      // Flag value 4 is the Print bit alone. It has no say in viewing, so the
                      // annotation shows as it would without /F.
                      return annotation(b, "/Subtype /FreeText /F 4 /AP << /N " + ref(b.add(appearance("Note"))) + " >>");
                  },
                  "PageNote"},
        ShownCase{"HiddenFlag",
                  [](pdftest::PdfBuilder& b) {
                      // 6 is 4 + 2, Print and Hidden together: Hidden wins although Print is set.
                      return annotation(b, "/Subtype /FreeText /F 6 /AP << /N " + ref(b.add(appearance("Note"))) + " >>");
                  },
                  "Page"},
        ShownCase{"NoViewFlag",
                  [](pdftest::PdfBuilder& b) {
                      // 32 is the NoView bit, which keeps the annotation off the screen without
                      // the Hidden bit being set.
                      return annotation(b, "/Subtype /FreeText /F 32 /AP << /N " + ref(b.add(appearance("Note"))) + " >>");
                  },
                  "Page"},
        ShownCase{"Popup",
                  [](pdftest::PdfBuilder& b) {
                      // The popup has a usable appearance and no flags, so its subtype is the one
                      // reason left for it not to show.
                      return annotation(b, "/Subtype /Popup /AP << /N " + ref(b.add(appearance("Note"))) + " >>");
                  },
                  "Page"},
        ShownCase{"StateChosenByAS",
                  [](pdftest::PdfBuilder& b) {
                      // The state that is not selected is added and listed first, so taking the
                      // first entry of /N would give "PageOn" and fail.
                      int on = b.add(appearance("On"));
                      int off = b.add(appearance("Off"));
                      // Here /N is a dictionary of states instead of a stream, and /AS names the
                      // entry to draw.
                      return annotation(b, "/Subtype /Widget /FT /Btn /AS /Off /AP << /N << /On " + ref(on) +
                                               " /Off " + ref(off) + " >> >>");
                  },
                  "PageOff"},
        ShownCase{"StatesWithoutAS",
                  [](pdftest::PdfBuilder& b) {
                      // With no /AS, nothing is picked, even though there is just one state to
                      // pick from.
                      return annotation(b, "/Subtype /Widget /FT /Btn /AP << /N << /On " + ref(b.add(appearance("On"))) +
                                               " >> >>");
                  },
                  "Page"},
        ShownCase{"ASNamesNoState",
                  [](pdftest::PdfBuilder& b) {
                      // /AS names a state that /N lacks. The annotation shows nothing; there is no
                      // falling back to /On.
                      return annotation(b, "/Subtype /Widget /FT /Btn /AS /Yes /AP << /N << /On " +
                                               ref(b.add(appearance("On"))) + " >> >>");
                  },
                  "Page"},
        ShownCase{"WidgetValueWithoutAppearance",
                  [](pdftest::PdfBuilder& b) { return annotation(b, "/Subtype /Widget /FT /Tx /V (Value)"); },
                  "Page"},
        ShownCase{"ListedTwice",
                  [](pdftest::PdfBuilder& b) {
                      // One annotation, referenced twice, shows once. The next case is the
                      // counterpart: two annotations that share an appearance both show, so
                      // repeats are judged by annotation and not by form.
                      std::string a = freeText(b);
                      return a + " " + a;
                  },
                  "PageNote"},
        ShownCase{"SameAppearanceTwoAnnotations",
                  [](pdftest::PdfBuilder& b) {
                      const std::string ap = ref(b.add(appearance("Note")));
                      return annotation(b, "/Subtype /FreeText /AP << /N " + ap + " >>") + " " +
                             annotation(b, "/Subtype /FreeText /AP << /N " + ap + " >>");
                  },
                  "PageNoteNote"},
        ShownCase{"NoBBox",
                  [](pdftest::PdfBuilder& b) {
                      // The empty extra drops the /BBox. Without a box there is nothing to fit
                      // onto /Rect, and the appearance is left out.
                      return annotation(b, "/Subtype /FreeText /AP << /N " + ref(b.add(appearance("Note", ""))) + " >>");
                  },
                  "Page"},
        ShownCase{"EmptyRect",
                  [](pdftest::PdfBuilder& b) {
                      // The rectangle runs from x 50 to x 50, so it has a height of 20 but no
                      // width, and the appearance is left out.
                      return annotation(b, "/Subtype /FreeText /Rect [50 40 50 60] /AP << /N " +
                                               ref(b.add(appearance("Note"))) + " >>");
                  },
                  "Page"},
        ShownCase{"FreeTextWithoutAppearanceFromContents",
                  [](pdftest::PdfBuilder& b) { return annotation(b, "/Subtype /FreeText /Contents (Typed)"); },
                  "PageTyped"},
        ShownCase{"FreeTextAppearanceWinsOverContents",
                  [](pdftest::PdfBuilder& b) {
                      // Both sources of text are present; the appearance is used and the typed
                      // contents are not added to it.
                      return annotation(b, "/Subtype /FreeText /Contents (Typed) /AP << /N " +
                                               ref(b.add(appearance("Note"))) + " >>");
                  },
                  "PageNote"},
        ShownCase{"HiddenFreeTextWithoutAppearance",
                  [](pdftest::PdfBuilder& b) { return annotation(b, "/Subtype /FreeText /F 2 /Contents (Typed)"); },
                  "Page"},
        ShownCase{"TextNoteContentsNotOnPage",
                  [](pdftest::PdfBuilder& b) { return annotation(b, "/Subtype /Text /Contents (Typed)"); },
                  "Page"},
        ShownCase{"DamagedEntriesSkipped",
                  [](pdftest::PdfBuilder& b) {
                      // In turn: null, a number, a string, a dictionary whose /AP is not a
                      // dictionary, and a reference to an object that was not added. The good
                      // annotation comes last, so the damage before it must not end the walk.
                      return std::string("null 7 (text) << /AP 5 >> ") + ref(999) + " " + freeText(b);
                  },
                  "PageNote"}),
    [](const ::testing::TestParamInfo<ShownCase>& i) { return std::string(i.param.name); });

// ---- hostile appearances ----------------------------------------------------------------------

TEST(AnnotationHostile, AppearanceDrawingItselfStops) {
    std::string bytes = document([](pdftest::PdfBuilder& b) {
        // The number is reserved before the body exists because the form's resources have to refer
        // to the form itself.
        int self = b.reserve();
        b.set(self, stream("/Subtype /Form /BBox [0 0 100 20] /Resources << /Font << /F1 1 0 R >> /XObject << /X " +
                               ref(self) + " >> >>",
                           "BT /F1 10 Tf 2 5 Td (Loop) Tj ET /X Do"));
        return annotation(b, "/Subtype /FreeText /AP << /N " + ref(self) + " >>");
    });
    OpenedPage o = openFirstPage(bytes);
    ASSERT_TRUE(o.page);
    // "Loop" appears once: the form shows its text and then invokes itself, and that inner call
    // adds nothing.
    EXPECT_EQ(text(*o.page), "PageLoop");
}

// The rectangle is 2e308 wide, more than a double can hold, so its width overflows to infinity.
// The tiny box and the huge matrix push the fit to further extremes, and the last annotation asks
// for a font size far beyond float range.
TEST(AnnotationHostile, HugeNumbersGiveFiniteGlyphs) {
    std::string bytes = document([](pdftest::PdfBuilder& b) {
        return annotation(b, "/Subtype /FreeText /Rect [-1e308 -1e308 1e308 1e308] /AP << /N " +
                                 ref(b.add(appearance("Wide", "/BBox [0 0 1e-30 1e-30]"))) + " >>") + " " +
               annotation(b, "/Subtype /FreeText /Rect [-1e308 -1e308 1e308 1e308] /AP << /N " +
                                 ref(b.add(appearance("Huge", "/BBox [0 0 1 1] /Matrix [1e300 0 0 1e300 0 0]"))) +
                                 " >>") + " " +
               annotation(b, "/Subtype /FreeText /DA (1e308 Tf) /Contents (Big text)");
    });
    OpenedPage o = openFirstPage(bytes);
    ASSERT_TRUE(o.page);
    // How many annotation glyphs come out is left open; those that do must have finite numbers.
    for (const pdf::Glyph& g : o.page->glyphs) {
        EXPECT_TRUE(std::isfinite(g.x) && std::isfinite(g.y) && std::isfinite(g.size) && std::isfinite(g.adv));
    }
    // Just the first four characters are compared, since the annotations may or may not add text
    // after them.
    EXPECT_EQ(text(*o.page).substr(0, 4), "Page");
    o.doc->textUtf8();  // the text stages take whatever positions came out
}

TEST(AnnotationHostile, AnnotsNotAnArray) {
    // Built without document(), which would write an array. Here /Annots refers to object 1, the
    // Helvetica font dictionary, so it resolves to a real object of the wrong type.
    std::string bytes = pdftest::simpleDocument({{kPageContent, "/Annots 1 0 R"}}, pdftest::kFontResources,
                                                "[0 0 200 100]", {pdftest::helvetica(), pdftest::courier()});
    OpenedPage o = openFirstPage(bytes);
    ASSERT_TRUE(o.page);
    EXPECT_EQ(text(*o.page), "Page");
}

// ---- where the appearance lands -------------------------------------------------------------------

struct PlacementCase {
    const char* name;
    // Replaces appearance()'s default entries, so each case must bring its own /BBox.
    const char* form;  // extra entries of the appearance form
    const char* rect;
    float x, y;        // display position of the glyph the form shows at (2, 5)
    float size;        // its display font size
    // Direction in which the text runs, in display space with y down: (1, 0) is to the right and
    // (0, -1) is up the page.
    float dirX, dirY;
};

class AnnotationPlacement : public ::testing::TestWithParam<PlacementCase> {};

// The form point (2, 5) goes through /Matrix, then through the scale and shift that fit the box
// onto /Rect. ScaledTwice: 100 x 20 onto 200 x 40 doubles it to (4, 10), plus (50, 40) is (54,
// 50), display y 50, size 20. MatrixRotates: (2, 5) turns to (-5, 2), shifted by 70 is (65, 2),
// display y 98. BBoxOffset: the shift is -10 both ways, giving (-8, -5), display y 105; the glyph
// is still reported though it lies outside the box.
TEST_P(AnnotationPlacement, BoxAfterMatrixFitsTheRect) {
    const PlacementCase& c = GetParam();
    std::string bytes = document([&c](pdftest::PdfBuilder& b) {
        return annotation(b, std::string("/Subtype /FreeText /Rect ") + c.rect + " /AP << /N " +
                                 ref(b.add(appearance("N", c.form))) + " >>");
    });
    OpenedPage o = openFirstPage(bytes);
    ASSERT_TRUE(o.page);
    // Has to stop the test on failure, because index 4 is read next.
    ASSERT_EQ(o.page->glyphs.size(), 5u) << text(*o.page);  // "Page", then the appearance's "N"
    const pdf::Glyph& g = o.page->glyphs[4];
    EXPECT_NEAR(g.x, c.x, kTol);
    EXPECT_NEAR(g.y, c.y, kTol);
    EXPECT_NEAR(g.size, c.size, kTol);
    EXPECT_NEAR(g.dirX, c.dirX, kTol);
    EXPECT_NEAR(g.dirY, c.dirY, kTol);
    // The appearance's glyph must carry a later seq than the page's last glyph, as it is painted
    // over the page.
    EXPECT_GT(g.seq, o.page->glyphs[3].seq);
}

// Page height 100: display y = 100 - page y.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnnotationPlacement,
    ::testing::Values(
        PlacementCase{"SameSizeMoved", "/BBox [0 0 100 20]", "[50 40 150 60]", 52, 55, 10, 1, 0},
        PlacementCase{"RectCornersSwapped", "/BBox [0 0 100 20]", "[150 60 50 40]", 52, 55, 10, 1, 0},
        PlacementCase{"ScaledTwice", "/BBox [0 0 100 20]", "[50 40 250 80]", 54, 50, 20, 1, 0},
        PlacementCase{"BBoxOffset", "/BBox [10 10 110 30]", "[0 0 100 20]", -8, 105, 10, 1, 0},
        // Rotated a quarter turn: the box becomes x -20..0, y 0..100, fitted unscaled at x 50.
        PlacementCase{"MatrixRotates", "/BBox [0 0 100 20] /Matrix [0 1 -1 0 0 0]", "[50 0 70 100]", 65, 98, 10, 0,
                      -1},
        // A matrix that scales is undone by the fit: only the box's shape on the page counts.
        PlacementCase{"MatrixScaleUndone", "/BBox [0 0 100 20] /Matrix [3 0 0 3 7 7]", "[50 40 150 60]", 52, 55, 10, 1,
                      0}),
    [](const ::testing::TestParamInfo<PlacementCase>& i) { return std::string(i.param.name); });

// ---- FreeText comments without an appearance -----------------------------------------------------

struct FreeTextLine {
    std::string text;
    float x, y;  // display position of the line's first glyph
};

struct FreeTextCase {
    const char* name;
    // Must not hold another /Rect, as the test writes its own in front of these entries.
    const char* entries;  // besides /Subtype /FreeText and /Rect [100 30 150 75]
    std::vector<FreeTextLine> lines;
    float size;
    // Packed as 0xRRGGBB. A gray of 0.5 in /DA is expected as 0x808080, and entries that set no
    // colour give black, 0.
    uint32_t colour;
};

class AnnotationFreeText : public ::testing::TestWithParam<FreeTextCase> {};

// The engine reports glyphs and not lines, so the test rebuilds the lines from the glyph positions
// and then compares text and starting points with the case.
TEST_P(AnnotationFreeText, ContentsLaidOutInTheRect) {
    const FreeTextCase& c = GetParam();
    OpenedPage o = openFirstPage(document([&c](pdftest::PdfBuilder& b) {
        return annotation(b, std::string("/Subtype /FreeText /Rect [100 30 150 75] ") + c.entries);
    }));
    ASSERT_TRUE(o.page);
    std::vector<FreeTextLine> lines;
    float lastY = -1;
    for (std::size_t i = 4; i < o.page->glyphs.size(); ++i) {  // after the page's "Page"
        const pdf::Glyph& g = o.page->glyphs[i];
        // A change of y beyond the tolerance starts a new line, whose position is that of its
        // first glyph. The check for an empty list comes first, so the starting value of lastY
        // does not matter.
        if (lines.empty() || std::fabs(g.y - lastY) > kTol) lines.push_back({"", g.x, g.y});
        lastY = g.y;
        for (char32_t ch : g.text) lines.back().text += ch < 0x80 ? static_cast<char>(ch) : '?';
        // Checked per glyph, so a size or colour that changes part way through the text is caught.
        EXPECT_NEAR(g.size, c.size, kTol);
        EXPECT_EQ(g.color, c.colour);
    }
    // Stops the test before the loop indexes both lists together. In LineBreaksKept, CR, CR LF and
    // LF each count as one break, so the text gives four lines with no empty one between B and C.
    ASSERT_EQ(lines.size(), c.lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].text, c.lines[i].text) << "line " << i;
        EXPECT_NEAR(lines[i].x, c.lines[i].x, kTol) << "line " << i;
        // With size 10 the first baseline is at 25 + 2 + 10 = 37 and the next one size lower, at
        // 47. With the default size of 12 the first is at 25 + 2 + 12 = 39.
        EXPECT_NEAR(lines[i].y, c.lines[i].y, kTol) << "line " << i;
    }
}

// Box x 100..150 (46 wide inside a padding of 2), top at page y 75 = display y 25; the first
// baseline lies one size below the padding. Helvetica widths: "Hello " 25.56 and "world" 23.89
// at 10 pt do not fit one line of 46.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnnotationFreeText,
    ::testing::Values(
        FreeTextCase{"WrappedAtTheSpace", "/DA (/Helv 10 Tf 1 0 0 rg) /Contents (Hello world)",
                     {{"Hello ", 102, 37}, {"world", 102, 47}}, 10, 0xFF0000},
        FreeTextCase{"LineBreaksKept", "/DA (0.5 g /Helv 10 Tf) /Contents (A\rB\r\nC\nD)",
                     {{"A", 102, 37}, {"B", 102, 47}, {"C", 102, 57}, {"D", 102, 67}}, 10, 0x808080},
        FreeTextCase{"WordWiderThanTheBoxStaysWhole", "/DA (/Helv 10 Tf) /Contents (Unbreakablewords)",
                     {{"Unbreakablewords", 102, 37}}, 10, 0},
        FreeTextCase{"DefaultSizeWithoutDA", "/Contents (Hi)", {{"Hi", 102, 39}}, 12, 0},
        FreeTextCase{"ZeroSizeMeansDefault", "/DA (/Helv 0 Tf 0 0 1 rg) /Contents (Hi)", {{"Hi", 102, 39}}, 12, 0x0000FF},
        FreeTextCase{"Utf16Contents", "/DA (/Helv 10 Tf) /Contents <FEFF004100E9>", {{"A?", 102, 37}}, 10, 0}),
    [](const ::testing::TestParamInfo<FreeTextCase>& i) { return std::string(i.param.name); });

// /Contents is a number, so there is no text to lay out; the annotation adds nothing and the page
// still opens.
TEST(AnnotationFreeText, ContentsNotAStringShowsNothing) {
    OpenedPage o = openFirstPage(document([](pdftest::PdfBuilder& b) { return annotation(b, "/Subtype /FreeText /Contents 5"); }));
    ASSERT_TRUE(o.page);
    EXPECT_EQ(text(*o.page), "Page");
}

// ---- the view --------------------------------------------------------------------------------

TEST(AnnotationDraw, ViewGetsAppearancesOverThePage) {
    std::string bytes = document([](pdftest::PdfBuilder& b) {
        int form = b.add(stream("/Subtype /Form /BBox [0 0 100 20] /Resources " + std::string(pdftest::kFontResources),
                                "0 0 1 rg 0 0 100 20 re f BT /F1 10 Tf 2 5 Td (Field) Tj ET"));
        // The second annotation has the Hidden flag, so the drawing pass must leave it out just as
        // the text pass does.
        return annotation(b, "/Subtype /Widget /FT /Tx /AP << /N " + ref(form) + " >>") + " " +
               annotation(b, "/Subtype /FreeText /F 2 /AP << /N " + ref(b.add(appearance("Hidden"))) + " >>");
    });
    auto opened = pdf::Document::openMemory(bytes);
    ASSERT_TRUE(opened) << opened.detail;
    pdftest::DrawRecorder rec;
    opened.value->drawPage(0, rec);
    std::string shown;
    // Takes the first character of each glyph, which is enough for this plain ASCII text; a glyph
    // with no text shows up as a question mark.
    for (const pdf::Glyph& g : rec.glyphs) shown += static_cast<char>(g.text.empty() ? '?' : g.text[0]);
    EXPECT_EQ(shown, "PageField");
    ASSERT_EQ(rec.paths.size(), 1u);
    EXPECT_EQ(rec.paths[0].fillColor, 0x0000FFu);
    // The field's box: page (50, 40)-(150, 60), display y down from 100.
    ASSERT_FALSE(rec.paths[0].points.empty());
    // The first point is the rectangle's starting corner, (0, 0) in the form. The fit moves it to
    // (50, 40) on the page, which is display y 100 - 40 = 60.
    EXPECT_NEAR(rec.paths[0].points[0].x, 50, kTol);
    EXPECT_NEAR(rec.paths[0].points[0].y, 60, kTol);
}

// A comment without an appearance is drawn on its box: filled in /C, framed by its border (1
// point unless /BS or /Border says otherwise) in the text's colour.
TEST(AnnotationDraw, FreeTextWithoutAppearanceDrawsItsBox) {
    struct Case {
        const char* name;
        const char* entries;
        // When path is false nothing may be drawn and the fields after it are not read.
        bool path, fill, stroke;
        uint32_t fillColor, strokeColor;
        float width;
    } cases[] = {
        {"colour and default border", "/C [1 0 0]", true, true, true, 0xFF0000, 0, 1},
        {"gray colour, border of /BS, text colour", "/C [0.5] /BS << /W 3 >> /DA (0 0 1 rg)", true, true, true,
         0x808080, 0x0000FF, 3},
        {"no colour: the frame alone", "", true, false, true, 0, 0, 1},
        {"empty colour, no border: nothing", "/C [] /Border [0 0 0]", false, false, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = document([&c](pdftest::PdfBuilder& b) {
            return annotation(b, std::string("/Subtype /FreeText /Contents (Hi) ") + c.entries);
        });
        auto opened = pdf::Document::openMemory(bytes);
        ASSERT_TRUE(opened) << opened.detail;
        pdftest::DrawRecorder rec;
        opened.value->drawPage(0, rec);
        // Box and frame arrive as one path with both fill and stroke set, so one path is expected
        // even when both are drawn.
        ASSERT_EQ(rec.paths.size(), c.path ? 1u : 0u);
        if (!c.path) continue;
        const pdf::PathPaint& p = rec.paths[0];
        EXPECT_EQ(p.fill, c.fill);
        EXPECT_EQ(p.stroke, c.stroke);
        // The fill colour is compared just for filled boxes; for the frame alone its value is left
        // open.
        if (c.fill) EXPECT_EQ(p.fillColor, c.fillColor);
        EXPECT_EQ(p.strokeColor, c.strokeColor);
        EXPECT_NEAR(p.lineWidth, c.width, kTol);
        // The box (50, 40)-(150, 60), inset by half the border, display y down from 100.
        ASSERT_FALSE(p.points.empty());
        // The frame is stroked along its middle line, so the path is moved inwards by half the
        // width to keep the border inside /Rect. With a width of 3 the first corner, the lower
        // left, is at (51.5, 58.5).
        EXPECT_NEAR(p.points[0].x, 50 + c.width / 2, kTol);
        EXPECT_NEAR(p.points[0].y, 60 - c.width / 2, kTol);
        ASSERT_EQ(rec.glyphs.size(), 6u);  // "Page" and "Hi" over the box
    }
}

// A text note without an appearance shows as an icon whose top left corner is the rectangle's
// (which may have no size); one with an appearance shows that instead.
TEST(AnnotationDraw, TextNoteWithoutAppearanceShowsAnIcon) {
    struct Case {
        const char* name;
        const char* entries;
        // Zero also tells the test to give the note an appearance, as the document is built below.
        std::size_t paths;
    } cases[] = {
        {"no appearance, an empty rectangle", "/Rect [50 60 50 60]", 5},
        {"hidden", "/Rect [50 60 50 60] /F 2", 0},
        {"an appearance of its own (text only)", "/Rect [50 40 70 60]", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = document([&c](pdftest::PdfBuilder& b) {
            // The appearance added here shows text and draws no shapes, so it puts nothing in
            // rec.paths. Cases that expect the icon get no /AP.
            const std::string ap = c.paths ? "" : " /AP << /N " + ref(b.add(appearance("Note"))) + " >>";
            return annotation(b, std::string("/Subtype /Text /Contents (Note) ") + c.entries + ap);
        });
        auto opened = pdf::Document::openMemory(bytes);
        ASSERT_TRUE(opened) << opened.detail;
        pdftest::DrawRecorder rec;
        opened.value->drawPage(0, rec);
        ASSERT_EQ(rec.paths.size(), c.paths);
        if (c.paths == 0) continue;
        // The sheet, filled and framed, then its lines; all within 20 x 22 points right of and
        // below the corner (50, 60), display y down from 100.
        EXPECT_TRUE(rec.paths[0].fill);
        EXPECT_TRUE(rec.paths[0].stroke);
        for (const pdf::PathPaint& p : rec.paths)
            for (const pdf::PathPoint& pt : p.points) {
                // Close points are left out of the bounds check.
                if (pt.kind == pdf::PathPoint::Close) continue;
                EXPECT_GE(pt.x, 50 - kTol);
                EXPECT_LE(pt.x, 70 + kTol);
                // The corner at page y 60 is display y 40, and the icon extends from there: 50 +
                // 20 = 70 to the right and 40 + 22 = 62 down.
                EXPECT_GE(pt.y, 40 - kTol);
                EXPECT_LE(pt.y, 62 + kTol);
            }
    }
}

TEST(AnnotationText, AppearanceTextJoinsThePageText) {
    OpenedPage o = openFirstPage(document(freeText));
    ASSERT_TRUE(o.page);
    // Goes through the document's text output instead of the glyph list. Both words are searched
    // for separately because the spacing or line break between them is not part of this test.
    std::string all = o.doc->textUtf8();
    EXPECT_NE(all.find("Page"), std::string::npos) << all;
    EXPECT_NE(all.find("Note"), std::string::npos) << all;
}

}  // namespace
