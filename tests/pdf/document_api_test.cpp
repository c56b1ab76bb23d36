// The Document API: opening, the page tree (inheritance, loops, damage), laziness and caching,
// and the text of the whole document.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "api/document.h"
#include "fixtures/content/test_fonts.h"
#include "open_bytes.h"
#include "pdf_builder.h"

namespace {

using pdftest::PageSpec;
using pdftest::ref;
using pdftest::stream;

// Page sizes are floats, so they are compared within this margin rather than exactly.
constexpr float kTol = 1e-3f;

// Searches the warnings the document has gathered up to this call. Some tests call it before and
// after a step to see when the warning appears, so moving such a call changes what it proves.
bool hasWarning(pdf::Document& doc, const std::string& part) {
    const auto& w = doc.warnings();
    return std::any_of(w.begin(), w.end(), [&](const std::string& s) { return s.find(part) != std::string::npos; });
}

using pdftest::openBytes;

// Content that shows one string with the font resource /F1 at 10 points, starting at (10, 80). The
// text goes between the parentheses unescaped, so callers must pass none with a backslash or an
// unbalanced parenthesis, and the page's resources must define /F1 if glyphs are expected.
std::string showText(const char* text) { return std::string("BT /F1 10 Tf 10 80 Td (") + text + ") Tj ET"; }

TEST(DocumentOpen, ErrorsAreTyped) {
    auto garbage = pdf::Document::openMemory("this is not a document at all");
    EXPECT_FALSE(garbage);
    // For garbage it is enough that some error is set; the unreadable path below must give exactly
    // Io.
    EXPECT_NE(garbage.error, pdf::OpenError::None);

    auto missing = pdf::Document::openFile("/nonexistent/dir/file.pdf");
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.error, pdf::OpenError::Io);
}

TEST(DocumentOpen, OpenFileReadsTheFile) {
    const std::string path = ::testing::TempDir() + "document_api_open.pdf";
    {
        // Binary mode matters: a translated line end would change the bytes and shift the offsets
        // a PDF stores. The block also closes the file before openFile reads it, so that buffered
        // data has reached it.
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // The resources name the font as object 1, which relies on simpleDocument numbering the
        // extra objects passed last before its own. The other tests with fonts rely on this too.
        std::string bytes = pdftest::simpleDocument({PageSpec{showText("A"), ""}, PageSpec{"", ""}},
                                                    "<< /Font << /F1 1 0 R >> >>", "[0 0 200 100]",
                                                    {pdftest::helvetica()});
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    auto doc = pdf::Document::openFile(path);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc.value->pageCount(), 2);
    std::remove(path.c_str());
}

// Root -> Pages(MediaBox 300x400, Rotate 90, Resources) -> [Pages(CropBox) -> [p1, p2(Rotate 0)], p3(MediaBox)]
std::string inheritanceDocument() {
    pdftest::PdfBuilder b;
    int font = b.add(pdftest::helvetica());
    // The nodes refer to each other in both directions, parent to kids and kid to parent, so their
    // numbers are reserved first and their bodies set once the page numbers are known.
    int catalog = b.reserve();
    int root = b.reserve();
    int mid = b.reserve();
    int c1 = b.add(stream("", showText("one")));
    // Nothing of its own but the contents: the crop box 200x100 comes from mid, the quarter turn
    // and the font from the root. Turned, the page is 100 wide and 200 high.
    int p1 = b.add("<< /Type /Page /Parent " + ref(mid) + " /Contents " + ref(c1) + " >>");
    // An explicit 0 must win over the inherited 90, so this page stays 200x100. Treating 0 as "not
    // given" would turn it.
    int p2 = b.add("<< /Type /Page /Parent " + ref(mid) + " /Rotate 0 /Contents " + ref(c1) + " >>");
    // It hangs from the root, so mid's crop box must not reach it: its own 100x50 media box,
    // turned by the root's 90 degrees, gives 50x100.
    int p3 = b.add("<< /Type /Page /Parent " + ref(root) + " /MediaBox [0 0 100 50] /Contents " + ref(c1) + " >>");
    b.set(catalog, "<< /Type /Catalog /Pages " + ref(root) + " >>");
    b.set(root, "<< /Type /Pages /Kids [" + ref(mid) + " " + ref(p3) + "] /Count 3 /MediaBox [0 0 300 400] /Rotate 90 "
                "/Resources << /Font << /F1 " + ref(font) + " >> >> >>");
    b.set(mid, "<< /Type /Pages /Parent " + ref(root) + " /Kids [" + ref(p1) + " " + ref(p2) + "] /Count 2 "
               "/CropBox [0 0 200 100] >>");
    return b.build(catalog);
}

TEST(DocumentPages, AttributesAreInherited) {
    auto doc = openBytes(inheritanceDocument());
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->pageCount(), 3);
    struct Expect {
        float w, h;
        int rotate;
    } expected[] = {{100, 200, 90}, {200, 100, 0}, {50, 100, 90}};
    for (int i = 0; i < 3; ++i) {
        pdf::PageInfo info = doc->pageInfo(i);
        EXPECT_NEAR(info.width, expected[i].w, kTol) << i;
        EXPECT_NEAR(info.height, expected[i].h, kTol) << i;
        EXPECT_EQ(info.rotate, expected[i].rotate) << i;
        // Resources come from the root: every page finds its font.
        const auto& content = doc->pageContent(i);
        // "one" gives three glyphs. The ASSERT also protects the access to glyphs[0] on the next
        // line.
        ASSERT_EQ(content.glyphs.size(), 3u) << i;
        EXPECT_EQ(content.fonts[content.glyphs[0].font], "Helvetica");
        EXPECT_NEAR(content.info.width, expected[i].w, kTol) << i;
    }
    EXPECT_FALSE(hasWarning(*doc, "not found"));
}

TEST(DocumentPages, LoopsInTheTreeAreCutOnce) {
    pdftest::PdfBuilder b;
    int catalog = b.reserve();
    int root = b.reserve();
    int inner = b.reserve();
    int c = b.add(stream("", ""));
    int p1 = b.add("<< /Type /Page /Parent " + ref(inner) + " /Contents " + ref(c) + " >>");
    int p2 = b.add("<< /Type /Page /Parent " + ref(root) + " /Contents " + ref(c) + " >>");
    b.set(catalog, "<< /Type /Catalog /Pages " + ref(root) + " >>");
    // inner lists the root again, and p1 twice.
    b.set(root, "<< /Type /Pages /Kids [" + ref(inner) + " " + ref(p2) + "] /Count 2 >>");
    // The walk meets p1, then the root, which is already being visited, then p1 again. Both
    // repeats are dropped and the walk goes on to p2, which makes two pages.
    b.set(inner, "<< /Type /Pages /Parent " + ref(root) + " /Kids [" + ref(p1) + " " + ref(root) + " " + ref(p1) +
                     "] /Count 1 >>");
    auto doc = openBytes(b.build(catalog));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->pageCount(), 2);
    EXPECT_TRUE(hasWarning(*doc, "twice"));
}

TEST(DocumentPages, DamagedTreeFallsBackToScanning) {
    pdftest::PdfBuilder b;
    int font = b.add(pdftest::helvetica());
    // The tree's root is there but its kids are lost.
    int tree = b.add("<< /Type /Pages /Kids 77 0 R /Count 2 >>");
    int catalog = b.add("<< /Type /Catalog /Pages " + ref(tree) + " >>");
    int c1 = b.add(stream("", showText("A")));
    int c2 = b.add(stream("", showText("B")));
    // No node refers to these two pages and they have no /Parent, so they can be found only by
    // looking through the objects. With nothing to inherit from, each carries its own media box
    // and resources. The widths differ, 200 and 300, so that the check on page index 1 also proves
    // the order.
    b.add("<< /Type /Page /MediaBox [0 0 200 100] /Resources << /Font << /F1 " + ref(font) + " >> >> /Contents " +
          ref(c1) + " >>");
    b.add("<< /Type /Page /MediaBox [0 0 300 100] /Resources << /Font << /F1 " + ref(font) + " >> >> /Contents " +
          ref(c2) + " >>");
    auto doc = openBytes(b.build(catalog));
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->pageCount(), 2);
    EXPECT_NEAR(doc->pageInfo(1).width, 300, kTol);
    EXPECT_EQ(doc->pageContent(1).glyphs.size(), 1u);
    EXPECT_TRUE(hasWarning(*doc, "scanning"));
}

TEST(DocumentPages, PageLimit) {
    pdf::Limits limits;
    // Reaching the limit is not an error: the five-page document still opens, and the count stops
    // at 2.
    limits.maxPages = 2;
    std::vector<PageSpec> pages(5, PageSpec{"", ""});
    auto doc = openBytes(pdftest::simpleDocument(pages, "<< >>"), limits);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->pageCount(), 2);
}

TEST(DocumentPages, OutOfRangeIsEmpty) {
    auto doc = openBytes(pdftest::simpleDocument({PageSpec{"", ""}}, "<< >>"));
    ASSERT_TRUE(doc);
    // pageContent returns a reference even for an index outside the document, so there has to be
    // an empty content to refer to. Negative and too large indexes are both tried.
    EXPECT_TRUE(doc->pageContent(-1).glyphs.empty());
    EXPECT_TRUE(doc->pageContent(7).glyphs.empty());
    EXPECT_EQ(doc->pageInfo(7).width, 0);
    EXPECT_TRUE(doc->pageText(7).empty());
}

TEST(DocumentLazy, CountingPagesInterpretsNothingAndPagesAreCached) {
    // /Missing is not in the empty resources, so interpreting the first page must leave a warning.
    // That warning serves as the sign of whether the page has been interpreted; its text counts
    // pages from 1, while the index here is 0.
    auto doc = openBytes(pdftest::simpleDocument({PageSpec{"BT /Missing 10 Tf (A) Tj ET", ""}, PageSpec{"", ""}},
                                                 "<< >>"));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->pageCount(), 2);
    EXPECT_FALSE(hasWarning(*doc, "page 1:"));  // the missing font is found only by interpreting
    const pdf::PageContent* first = &doc->pageContent(0);
    EXPECT_TRUE(hasWarning(*doc, "page 1:"));
    // The addresses are compared, not the contents: the second call must return the same stored
    // object.
    EXPECT_EQ(&doc->pageContent(0), first);
    const std::size_t warnings = doc->warnings().size();
    doc->pageContent(0);
    EXPECT_EQ(doc->warnings().size(), warnings);  // a cached page is not interpreted again
}

TEST(DocumentLazy, DrawingRepeatedlyAddsNoWarnings) {
    auto doc = openBytes(pdftest::simpleDocument({PageSpec{"BT /Missing 10 Tf (A) Tj ET", ""}}, "<< >>"));
    ASSERT_TRUE(doc);
    pdf::ContentSink sink;
    // The first drawing may add warnings, so the count is taken after it; the two that follow must
    // leave it unchanged.
    doc->drawPage(0, sink);
    const std::size_t warnings = doc->warnings().size();
    doc->drawPage(0, sink);
    doc->drawPage(0, sink);
    EXPECT_EQ(doc->warnings().size(), warnings);
}

// The view names its fonts from the drawing pass alone: the names must be those the text pass
// gives the same glyphs.
TEST(DocumentLazy, DrawingNamesTheFontsOfItsGlyphs) {
    // Collects the font index of each glyph as it is drawn. An index means nothing until drawPage
    // returns the list of names it points into.
    struct Fonts : pdf::ContentSink {
        std::vector<uint16_t> used;
        void glyph(const pdf::Glyph& g) override { used.push_back(g.font); }
    };
    // The two fonts are objects 1 and 2, in the order they are passed. Going back to /F1 for the
    // third glyph checks that a font already met gets the right name again.
    auto doc = openBytes(pdftest::simpleDocument(
        {PageSpec{"BT /F1 10 Tf 10 80 Td (A) Tj /F2 10 Tf (B) Tj /F1 10 Tf (C) Tj ET", ""}},
        "<< /Font << /F1 1 0 R /F2 2 0 R >> >>", "[0 0 200 100]", {pdftest::helvetica(), pdftest::courier()}));
    ASSERT_TRUE(doc);
    Fonts sink;
    const std::vector<std::string> names = doc->drawPage(0, sink);
    const pdf::PageContent& text = doc->pageContent(0);
    ASSERT_EQ(sink.used.size(), 3u);
    ASSERT_EQ(text.glyphs.size(), 3u);
    for (std::size_t i = 0; i < sink.used.size(); ++i) {
        // Both indexes are checked against their lists before use, since a wrong one would read
        // past the end.
        ASSERT_LT(sink.used[i], names.size());
        ASSERT_LT(text.glyphs[i].font, text.fonts.size());
        // The names are compared rather than the indexes: each pass has its own list, and the same
        // font may stand at a different place in each.
        EXPECT_EQ(names[sink.used[i]], text.fonts[text.glyphs[i].font]) << i;
    }
    // Without this, a list giving all fonts the same name could pass the loop above.
    EXPECT_NE(names[sink.used[0]], names[sink.used[1]]);
    EXPECT_EQ(doc->drawPage(7, sink), std::vector<std::string>{});
}

// ---- document text ------------------------------------------------------------------------

std::unique_ptr<pdf::Document> threePages(const char* a, const char* b, const char* c) {
    // An empty string gives a page with no content at all, not one that shows an empty string.
    auto page = [](const char* t) { return PageSpec{*t ? showText(t) : std::string(), ""}; };
    return openBytes(pdftest::simpleDocument({page(a), page(b), page(c)}, "<< /Font << /F1 1 0 R >> >>",
                                             "[0 0 200 100]", {pdftest::helvetica()}));
}

TEST(DocumentText, PagesSeparatedByOneEmptyLine) {
    auto doc = threePages("Alpha", "Beta", "Gamma");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->pageText(1), U"Beta\r\n");
    // The text of a page already ends with a line end, and one more goes between pages:
    // "Alpha\r\n", "\r\n", "Beta\r\n". None is added after the last page.
    EXPECT_EQ(doc->textUtf8(), "Alpha\r\n\r\nBeta\r\n\r\nGamma\r\n");
    EXPECT_EQ(doc->textUtf16(), u"Alpha\r\n\r\nBeta\r\n\r\nGamma\r\n");
}

TEST(DocumentText, EmptyPagesAddNothing) {
    // The extra line end belongs between two pages that have text, not after each page. So an
    // empty page in the middle leaves one empty line rather than two, and empty pages at the start
    // or end leave no trace.
    struct Case {
        const char *a, *b, *c;
        const char* expected;
    } cases[] = {
        {"A", "", "C", "A\r\n\r\nC\r\n"},
        {"", "", "C", "C\r\n"},
        {"A", "", "", "A\r\n"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        auto doc = threePages(c.a, c.b, c.c);
        ASSERT_TRUE(doc);
        EXPECT_EQ(doc->textUtf8(), c.expected) << c.a << "|" << c.b << "|" << c.c;
    }
}

TEST(DocumentText, ProgressIsReportedAndMayStop) {
    auto doc = threePages("A", "B", "C");
    ASSERT_TRUE(doc);
    std::vector<std::pair<int, int>> calls;
    std::string text = doc->textUtf8([&](int done, int total) {
        calls.emplace_back(done, total);
        // Returning false stops the run. After page 2 the test 2 < 2 fails, so page 3 is neither
        // read nor reported, but the text of the two finished pages is still returned.
        return done < 2;
    });
    EXPECT_EQ(text, "A\r\n\r\nB\r\n");
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}}));
}

TEST(DocumentText, WrittenPageByPageGivesTheSameBytes) {
    struct Case {
        const char *a, *b, *c;
    } cases[] = {{"Alpha", "Beta", "Gamma"}, {"A", "", "C"}, {"", "", "C"}, {"", "", ""}};
    for (const Case& c : cases) {
        auto doc = threePages(c.a, c.b, c.c);
        ASSERT_TRUE(doc);
        const std::string whole = doc->textUtf8();
        std::vector<std::string> chunks;
        // The comma expression stores the chunk and then returns true, which tells the writer to
        // go on. With three empty pages there are no chunks, and the call must still report
        // success.
        EXPECT_TRUE(doc->writeTextUtf8([&](const std::string& b) { return chunks.push_back(b), true; }));
        std::string joined;
        for (const std::string& b : chunks) joined += b;
        EXPECT_EQ(joined, whole) << c.a << "|" << c.b << "|" << c.c;
        // An empty page must not reach the writer as an empty chunk.
        for (const std::string& b : chunks) EXPECT_FALSE(b.empty());
    }
    // A writer that fails stops the run: nothing after the failed chunk is asked for.
    auto doc = threePages("A", "B", "C");
    ASSERT_TRUE(doc);
    int writes = 0, pagesDone = 0;
    // The first write succeeds (1 < 2) and the second fails (2 < 2 is false), which makes the
    // whole call return false.
    EXPECT_FALSE(doc->writeTextUtf8([&](const std::string&) { return ++writes < 2; },
                                    [&](int done, int) { return pagesDone = done, true; }));
    EXPECT_EQ(writes, 2);
    // Progress for a page is reported after its text has been written. The failed write comes
    // after page 1 was reported, so page 2 never is.
    EXPECT_EQ(pagesDone, 1);
}

TEST(DocumentText, PageRangeOfTheTextWriter) {
    auto doc = threePages("Alpha", "Beta", "Gamma");
    ASSERT_TRUE(doc);
    // Both ends count from 0 and are included. They are cut to the pages that exist, and a range
    // with nothing left gives empty text and no progress calls. INT_MAX as the last page means "to
    // the end", so adding 1 to it before cutting would overflow.
    struct Case {
        int first, last;
        const char* expected;
        int pages;  // the total progress reports
    } cases[] = {
        {1, 1, "Beta\r\n", 1},
        {1, INT_MAX, "Beta\r\n\r\nGamma\r\n", 2},
        {0, 0, "Alpha\r\n", 1},
        {2, 9, "Gamma\r\n", 1},    // past the end: to the last page
        {-4, 0, "Alpha\r\n", 1},   // before the start: from the first page
        {3, 5, "", 0},
        {2, 1, "", 0},
    };
    for (const Case& c : cases) {
        pdf::TextOptions range;
        range.firstPage = c.first;
        range.lastPage = c.last;
        std::vector<std::pair<int, int>> calls;
        auto progress = [&](int done, int total) { return calls.emplace_back(done, total), true; };
        EXPECT_EQ(doc->textUtf8(progress, range), c.expected) << c.first << "-" << c.last;
        ASSERT_EQ(calls.size(), static_cast<std::size_t>(c.pages)) << c.first << "-" << c.last;
        // Progress counts within the range, not the document: pages 1 to the end of three report
        // (1, 2) and then (2, 2).
        for (std::size_t i = 0; i < calls.size(); ++i)
            EXPECT_EQ(calls[i], std::make_pair(static_cast<int>(i) + 1, c.pages));
        std::string written;
        // The same range through the writer, with {} for no progress callback. An empty range
        // still counts as success.
        EXPECT_TRUE(doc->writeTextUtf8([&](const std::string& b) { return written += b, true; }, {}, range));
        EXPECT_EQ(written, c.expected) << c.first << "-" << c.last;
    }
}

TEST(DocumentText, PhysicalLayoutKeepsTheGapBetweenPieces) {
    auto doc = openBytes(pdftest::simpleDocument(
        {PageSpec{"BT /F1 10 Tf 10 80 Td (Name) Tj 120 0 Td (Qty) Tj ET", ""}}, "<< /Font << /F1 1 0 R >> >>",
        "[0 0 200 100]", {pdftest::helvetica()}));
    ASSERT_TRUE(doc);
    // Td moves from the start of the line, so "Qty" begins at 130, far to the right of "Name". The
    // default layout reduces that gap to one space; the physical one must keep it, with "Qty"
    // beyond column 20.
    EXPECT_EQ(doc->pageText(0), U"Name Qty\r\n");
    const std::u32string laid = doc->pageText(0, pdf::TextLayout::Physical);
    EXPECT_EQ(laid.substr(0, 4), U"Name");
    EXPECT_GT(laid.find(U"Qty"), 20u) << std::string(laid.begin(), laid.end());
    pdf::TextOptions physical;
    physical.layout = pdf::TextLayout::Physical;
    // The document has one page, so its whole text equals that page's. Copying code point by code
    // point into UTF-16 works here because the text is plain ASCII, one unit each.
    EXPECT_EQ(doc->textUtf16({}, physical), std::u16string(laid.begin(), laid.end()));
}

TEST(DocumentText, InvisibleTextIsInTheText) {
    // Text rendering mode 3 neither fills nor strokes the glyphs. Scanned pages often carry their
    // recognised text this way, so leaving it out would make such pages look empty.
    auto doc = openBytes(pdftest::simpleDocument({PageSpec{"BT /F1 10 Tf 10 80 Td 3 Tr (Scanned) Tj ET", ""}},
                                                 "<< /Font << /F1 1 0 R >> >>", "[0 0 200 100]",
                                                 {pdftest::helvetica()}));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->textUtf8(), "Scanned\r\n");
}

}  // namespace
