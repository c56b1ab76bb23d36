// Clipping as the view is told it: clip paths between save and restore events, in content
// order, balanced and bounded.
#include <gtest/gtest.h>

#include "draw_recorder.h"
#include "fixtures/content/test_fonts.h"
#include "pdf_builder.h"

namespace {

using pdftest::PageSpec;
using pdftest::stream;

constexpr float kTol = 1e-3f;

using pdftest::drawContent;

TEST(ContentClip, EventsInContentOrder) {
    struct Case {
        const char* content;
        const char* events;
    } cases[] = {
        // The clip holds until the Q that ends its state.
        {"q 10 10 50 50 re W n 0 0 200 100 re f Q 0 0 5 5 re f", "save clip path restore path"},
        // A q without a clip costs the view nothing.
        {"q 0 0 1 1 re f Q", "path"},
        // Clips at one level share its save; an inner level has its own.
        {"q 1 1 5 5 re W n 2 2 3 3 re W* n Q", "save clip clip restore"},
        {"q 1 1 5 5 re W n q 2 2 3 3 re W n Q 0 0 1 1 re f Q", "save clip save clip restore path restore"},
        {"q q 1 1 5 5 re W n Q Q", "save clip restore"},
        // The painting operator paints first; the clip applies to what follows.
        {"1 1 5 5 re W f", "path save clip restore"},
        {"1 1 5 5 re W* S", "path save clip restore"},
        // Outside any q, and a q never closed: the page's end restores.
        {"10 10 50 50 re W n 0 0 1 1 re f", "save clip path restore"},
        {"q 1 1 5 5 re W n 0 0 1 1 re f", "save clip path restore"},
        // W with no path, or a W that n does not follow at once, sets nothing.
        {"W n 0 0 1 1 re f", "path"},
        // A text object in a clipping mode that shows no glyph leaves no event.
        {"BT 7 Tr ET 0 0 1 1 re f", "path"},
        // An unbalanced Q does not undo a clip made outside the form or q it ends.
        {"1 1 5 5 re W n Q Q 0 0 1 1 re f", "save clip path restore"},
    };
    for (const Case& c : cases) {
        auto d = drawContent(c.content);
        EXPECT_EQ(d->rec.events, c.events) << c.content;
        EXPECT_EQ(d->rec.depth, 0) << c.content;
    }
}

TEST(ContentClip, GlyphsInClippingModesClipAtTheEndOfTheirTextObject) {
    struct Case {
        const char* content;
        const char* events;
    } cases[] = {
        {"BT 0 Tr (a) Tj ET", "glyph"},
        {"BT 3 Tr (a) Tj ET", "glyph"},
        {"BT 4 Tr (a) Tj ET 0 0 1 1 re f", "glyph save textclip path restore"},
        {"BT 7 Tr (ab) Tj ET", "glyph glyph save textclip restore"},
        // Modes may change within the object: one clip at ET, of the glyphs in clipping modes.
        {"BT 5 Tr (a) Tj 0 Tr (b) Tj ET", "glyph glyph save textclip restore"},
        // Inside q the clip ends with Q; beside a path clip at the same level, one save.
        {"q BT 6 Tr (a) Tj ET Q 0 0 1 1 re f", "glyph save textclip restore path"},
        {"q 1 1 5 5 re W n BT 7 Tr (a) Tj ET Q", "save clip glyph textclip restore"},
        // Each text object clips by its own glyphs.
        {"BT 7 Tr (a) Tj ET BT 7 Tr (b) Tj ET", "glyph save textclip glyph textclip restore"},
    };
    for (const auto& c : cases) {
        auto d = drawContent(std::string("BT /F1 10 Tf ET ") + c.content, "<< /Font << /F1 1 0 R >> >>",
                             {pdftest::helvetica()});
        EXPECT_EQ(d->rec.events, c.events) << c.content;
    }
}

TEST(ContentClip, GlyphProcedureTextDoesNotEndTheTextClip) {
    // The procedure has a text object of its own; the clip of the outer one still comes at its ET.
    auto d = drawContent("BT /T3 10 Tf 4 Tr (a) Tj ET", "<< /Font << /T3 1 0 R /F1 3 0 R >> >>",
                         {pdftest::kType3, stream("", "0 0 m 1000 0 l 1000 1000 l f BT /F1 1 Tf (zz) Tj ET"),
                          pdftest::helvetica()});
    EXPECT_EQ(d->rec.events, "glyph path save textclip restore");
}

TEST(ContentClip, PathInDisplaySpaceWithItsRule) {
    auto d = drawContent("2 0 0 2 0 0 cm 5 5 20 10 re W* n");
    ASSERT_EQ(d->rec.clips.size(), 1u);
    const pdf::PathPaint& c = d->rec.clips[0];
    EXPECT_TRUE(c.evenOdd);
    EXPECT_FALSE(c.fill);
    EXPECT_FALSE(c.stroke);
    ASSERT_EQ(c.points.size(), 5u);
    EXPECT_NEAR(c.points[0].x, 10, kTol);
    EXPECT_NEAR(c.points[0].y, 90, kTol);
    EXPECT_NEAR(c.points[2].x, 50, kTol);
    EXPECT_NEAR(c.points[2].y, 70, kTol);
    EXPECT_FALSE(drawContent("5 5 20 10 re W n")->rec.clips[0].evenOdd);
}

TEST(ContentClip, FormsAndGlyphProceduresEndTheirClips) {
    auto form = drawContent("/Fm Do 0 0 1 1 re f", "<< /XObject << /Fm 1 0 R >> >>",
                     {stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100]", "1 1 5 5 re W n 0 0 9 9 re f")});
    EXPECT_EQ(form->rec.events, "save clip path restore path");

    const std::string type3 =
        "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] "
        "/CharProcs << /a 2 0 R >> /Encoding << /Type /Encoding /Differences [97 /a] >> /FirstChar 97 "
        "/LastChar 97 /Widths [1000] >>";
    auto glyph = drawContent("BT /T3 10 Tf (a) Tj ET 0 0 1 1 re f", "<< /Font << /T3 1 0 R >> >>",
                      {type3, stream("", "0 0 500 500 re W n 0 0 1000 1000 re f")});
    EXPECT_EQ(glyph->rec.events, "glyph save clip path restore path");
}

TEST(ContentClip, PageClipDoesNotReachAnnotations) {
    pdftest::PdfBuilder b;
    const int ap = b.add(stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 0 10 10 re f"));
    const int annot = b.add("<< /Type /Annot /Subtype /Square /Rect [50 50 60 60] /AP << /N " + pdftest::ref(ap) +
                            " >> >>");
    const int content = b.add(stream("", "0 0 5 5 re W n"));
    const int pages = b.reserve();
    const int page = b.add("<< /Type /Page /Parent " + pdftest::ref(pages) + " /MediaBox [0 0 200 100] /Contents " +
                           pdftest::ref(content) + " /Annots [" + pdftest::ref(annot) + "] >>");
    b.set(pages, "<< /Type /Pages /Kids [" + pdftest::ref(page) + "] /Count 1 >>");
    const int catalog = b.add("<< /Type /Catalog /Pages " + pdftest::ref(pages) + " >>");
    auto d = pdftest::drawFirstPage(b.build(catalog));
    EXPECT_EQ(d->rec.events, "save clip restore path");
}

TEST(ContentClip, DeepNestingStaysBoundedAndBalanced) {
    std::string content;
    for (int i = 0; i < 5000; ++i) content += "q 0 0 100 100 re W n ";
    content += "0 0 1 1 re f";
    for (int i = 0; i < 6000; ++i) content += " Q";
    auto d = drawContent(content);
    EXPECT_EQ(d->rec.depth, 0);
    EXPECT_LE(d->rec.maxDepth, 1025);  // one per graphics state the interpreter keeps, and the page
    EXPECT_GT(d->rec.maxDepth, 1000);
    EXPECT_EQ(d->rec.paths.size(), 1u);
}

TEST(ContentClip, TextPassSeesNoPathsOrClips) {
    auto opened = pdf::Document::openMemory(pdftest::simpleDocument(
        {PageSpec{"q 10 10 50 50 re W n BT /F1 10 Tf 20 20 Td (Hi) Tj ET Q", ""}}, "<< /Font << /F1 1 0 R >> >>",
        "[0 0 200 100]", {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened.value->pageContent(0).glyphs.size(), 2u);
}

}  // namespace
