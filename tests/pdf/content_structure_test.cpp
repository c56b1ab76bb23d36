// Content structure: streams joined, Form XObjects, inline images, marked content with
// ActualText, and the per-page limits.
#include <gtest/gtest.h>

#include <algorithm>

#include "api/document.h"
#include "fixtures/content/test_fonts.h"
#include "pdf_builder.h"

namespace {

using pdftest::PageSpec;
using pdftest::ref;
using pdftest::stream;

// Slack for float rounding in positions and sizes, far below the 5-point advances the tests
// measure.
constexpr float kTol = 1e-3f;

// Puts one '?' in place of each code point beyond ASCII, so the result keeps one character per
// code point.
std::string ascii(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// Joins the glyphs' own text in the order they were shown. ActualText is not substituted, and a
// glyph with empty text leaves no trace, so tests that care about such glyphs check the count as
// well.
std::string glyphText(const pdf::PageContent& page) {
    std::string out;
    for (const auto& g : page.glyphs) out += ascii(g.text);
    return out;
}

// Looks for a fragment, so the tests don't depend on the full wording. Tests about running content
// call pageContent first, so its warnings are in the list by then.
bool hasWarning(pdf::Document& doc, const std::string& part) {
    const auto& w = doc.warnings();
    return std::any_of(w.begin(), w.end(), [&](const std::string& s) { return s.find(part) != std::string::npos; });
}

// Objects 1 and 2 are the fonts; `more` follow as 3, 4, ...
std::unique_ptr<pdf::Document> open(const std::string& content, const std::string& resources,
                                    std::vector<std::string> more = {}, const pdf::Limits& limits = {}) {
    std::vector<std::string> objects{pdftest::helvetica(), pdftest::courier()};
    objects.insert(objects.end(), more.begin(), more.end());
    // The page is 200 x 100 and glyph positions come back with y down, so text placed at y = 20 is
    // expected at 80.
    auto opened = pdf::Document::openMemory(
        pdftest::simpleDocument({PageSpec{content, ""}}, resources, "[0 0 200 100]", objects), limits);
    // ASSERT_TRUE needs a function returning void, so a failure is only recorded here; callers
    // assert on the returned pointer before using it.
    EXPECT_TRUE(opened) << opened.detail;
    return std::move(opened.value);
}

std::unique_ptr<pdf::Document> open(const std::string& content) { return open(content, pdftest::kFontResources); }

// ---- content streams ----------------------------------------------------------------------

TEST(ContentStreams, AnArrayOfStreamsIsOneStream) {
    pdftest::PdfBuilder b;
    b.add(pdftest::helvetica());
    // The text object, the font and the position are set in the first stream and used in the
    // second. Were each stream run with a fresh state, AB would have no font and no place.
    int first = b.add(stream("", "BT /F1 10 Tf 10 20 Td"));
    int second = b.add(stream("", "(AB) Tj"));
    int third = b.add(stream("", "ET"));
    // Page and page tree refer to each other, so their numbers must be known before either body is
    // written; reserve hands them out and set fills them in later.
    int catalog = b.reserve();
    int pages = b.reserve();
    int page = b.add("<< /Type /Page /Parent " + ref(pages) + " /MediaBox [0 0 200 100] /Contents [" + ref(first) +
                     " " + ref(second) + " " + ref(third) + "] /Resources << /Font << /F1 1 0 R >> >> >>");
    b.set(catalog, "<< /Type /Catalog /Pages " + ref(pages) + " >>");
    b.set(pages, "<< /Type /Pages /Kids [" + ref(page) + "] /Count 1 >>");
    auto doc = pdf::Document::openMemory(b.build(catalog));
    ASSERT_TRUE(doc);
    const auto& p = doc.value->pageContent(0);
    EXPECT_EQ(glyphText(p), "AB");
    ASSERT_EQ(p.glyphs.size(), 2u);
    // The start at 10 plus an advance of 5 for the A at size 10.
    EXPECT_NEAR(p.glyphs[1].x, 15, kTol);
}

// ---- Form XObjects ----------------------------------------------------------------------------

TEST(ContentForms, FormMatrixAndStateRestoredAfterwards) {
    auto doc = open("q 1 0 0 1 0 20 cm /X1 Do Q BT /F1 10 Tf 5 5 Td (P) Tj ET",
                    "<< /Font << /F1 1 0 R >> /XObject << /X1 3 0 R >> >>",
                    {stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Matrix [1 0 0 1 100 0]",
                            "BT /F1 10 Tf 0 0 Td (F) Tj ET")});
    ASSERT_TRUE(doc);
    const auto& p = doc->pageContent(0);
    ASSERT_EQ(glyphText(p), "FP");
    // The form's matrix adds 100 to x and the page's cm adds 20 to y, so the F sits at (100, 20),
    // which is y = 80 from the top. The P after Q shows neither shift.
    EXPECT_NEAR(p.glyphs[0].x, 100, kTol);
    EXPECT_NEAR(p.glyphs[0].y, 80, kTol);
    EXPECT_NEAR(p.glyphs[1].x, 5, kTol);
    EXPECT_NEAR(p.glyphs[1].y, 95, kTol);
}

TEST(ContentForms, OwnResourcesFirstThenTheParents) {
    // X1 maps /F1 to object 2, Courier. X2 has no /Resources, so its /F1 is looked up in the
    // page's and finds object 1, Helvetica.
    auto doc = open("/X1 Do /X2 Do", "<< /Font << /F1 1 0 R >> /XObject << /X1 3 0 R /X2 4 0 R >> >>",
                    {stream("/Subtype /Form /Resources << /Font << /F1 2 0 R >> >>", "BT /F1 10 Tf (A) Tj ET"),
                     stream("/Subtype /Form", "BT /F1 10 Tf (B) Tj ET")});
    ASSERT_TRUE(doc);
    const auto& p = doc->pageContent(0);
    ASSERT_EQ(glyphText(p), "AB");
    EXPECT_EQ(p.fonts[p.glyphs[0].font], "Courier");
    EXPECT_EQ(p.fonts[p.glyphs[1].font], "Helvetica");
}

TEST(ContentForms, FormThatUsesItselfRunsOnce) {
    auto doc = open("/X1 Do BT /F1 10 Tf (P) Tj ET", "<< /Font << /F1 1 0 R >> /XObject << /X1 3 0 R >> >>",
                    {stream("/Subtype /Form /Resources << /Font << /F1 1 0 R >> /XObject << /X1 3 0 R >> >>",
                            "BT /F1 10 Tf (F) Tj ET /X1 Do")});
    ASSERT_TRUE(doc);
    // The inner Do is refused because X1 is still running, but the page carries on after the outer
    // one and shows its P.
    EXPECT_EQ(glyphText(doc->pageContent(0)), "FP");
    EXPECT_TRUE(hasWarning(*doc, "itself"));
}

TEST(ContentForms, TwoFormsCallingEachOtherStop) {
    // Neither form names itself, so the guard has to know the whole chain of running forms: X1
    // runs X2, whose call back to X1 is the one refused.
    auto doc = open("/X1 Do", "<< /Font << /F1 1 0 R >> /XObject << /X1 3 0 R >> >>",
                    {stream("/Subtype /Form /Resources << /Font << /F1 1 0 R >> /XObject << /X2 4 0 R >> >>",
                            "BT /F1 10 Tf (A) Tj ET /X2 Do"),
                     stream("/Subtype /Form /Resources << /Font << /F1 1 0 R >> /XObject << /X1 3 0 R >> >>",
                            "BT /F1 10 Tf (B) Tj ET /X1 Do")});
    ASSERT_TRUE(doc);
    EXPECT_EQ(glyphText(doc->pageContent(0)), "AB");
}

TEST(ContentForms, NestingDepthIsLimited) {
    // X1 -> X2 -> X3, each showing one letter; only two levels are allowed.
    auto form = [](const char* letter, const char* next) {
        // The forms carry no /Resources, so /X2, /X3 and the font are found through the page's.
        return stream("/Subtype /Form", std::string("BT /F1 10 Tf (") + letter + ") Tj ET " + next);
    };
    pdf::Limits limits;
    // There is no cycle in this chain, so the depth limit alone stops it: X1 is level 1, X2 level
    // 2, and X3 is refused with a warning.
    limits.maxFormDepth = 2;
    auto doc = open("/X1 Do", "<< /Font << /F1 1 0 R >> /XObject << /X1 3 0 R /X2 4 0 R /X3 5 0 R >> >>",
                    {form("A", "/X2 Do"), form("B", "/X3 Do"), form("C", "")}, limits);
    ASSERT_TRUE(doc);
    EXPECT_EQ(glyphText(doc->pageContent(0)), "AB");
    EXPECT_TRUE(hasWarning(*doc, "deeply"));
}

TEST(ContentForms, OneFontObjectUnderTwoNamesIsOneFont) {
    // The form calls object 1 /FA; the page calls it /F1. Fonts are cached by reference.
    auto doc = open("BT /F1 10 Tf (A) Tj ET /X1 Do /GS1 gs BT (C) Tj ET",
                    "<< /Font << /F1 1 0 R >> /XObject << /X1 3 0 R >> /ExtGState << /GS1 << /Font [1 0 R 12] >> >> >>",
                    {stream("/Subtype /Form /Resources << /Font << /FA 1 0 R >> >>", "BT /FA 10 Tf (B) Tj ET")});
    ASSERT_TRUE(doc);
    const auto& p = doc->pageContent(0);
    ASSERT_EQ(glyphText(p), "ABC");
    // The font is reached as the page's /F1, the form's /FA and the /Font entry of /GS1. All three
    // lead to object 1, so one entry is expected and the glyphs share its index.
    EXPECT_EQ(p.fonts.size(), 1u);
    EXPECT_EQ(p.glyphs[0].font, p.glyphs[1].font);
    EXPECT_EQ(p.glyphs[0].font, p.glyphs[2].font);
    EXPECT_NEAR(p.glyphs[2].size, 12, kTol);  // size from the graphics state parameters
}

TEST(ContentForms, MissingXObjectIsAWarning) {
    auto doc = open("/Nope Do BT /F1 10 Tf (A) Tj ET");
    ASSERT_TRUE(doc);
    // A name that can't be resolved costs just that one operator; the text after it is still
    // shown.
    EXPECT_EQ(glyphText(doc->pageContent(0)), "A");
    EXPECT_TRUE(hasWarning(*doc, "Nope"));
}

// ---- inline images ----------------------------------------------------------------------------

struct InlineCase {
    const char* name;
    // Put into the page content between q and Q, so the restore has to be read properly too.
    std::string image;  // from BI to EI inclusive
};

class ContentInlineImage : public ::testing::TestWithParam<InlineCase> {};

// Data taken for operators would show up as text: a Y ahead of the Z. An end marker found too late
// would swallow the Z.
TEST_P(ContentInlineImage, DataIsSkippedAndTextAfterItKept) {
    auto doc = open("q " + GetParam().image + " Q BT /F1 10 Tf 10 20 Td (Z) Tj ET");
    ASSERT_TRUE(doc);
    const auto& p = doc->pageContent(0);
    EXPECT_EQ(glyphText(p), "Z");
}

// Unfiltered data has a computable size: 9 x 1 at 8 bits is the 9 bytes of "EI (Y) Tj", 2 x 1 is
// the 2 bytes "EI", and a 16 x 1 mask at 1 bit is 2 bytes again. Behind a filter the size can't be
// computed, so /L 9 supplies it in one case; in the other, the binary bytes after the first EI
// show that the image goes on.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentInlineImage,
    ::testing::Values(
        // "EI Q" is the pixel data: only the computed length tells it from the end marker.
        // The pixel data "EI (Y) Tj" would show a Y if it were taken for the end of the image.
        InlineCase{"EIInsideUnfilteredData", "BI /W 9 /H 1 /BPC 8 /CS /G ID\nEI (Y) Tj\nEI"},
        InlineCase{"EIInsideDataWithLength", "BI /W 3 /H 3 /BPC 8 /CS /G /F /Fl /L 9 ID\nEI (Y) Tj\nEI"},
        InlineCase{"EIInsideBinaryData", "BI /W 2 /H 2 /BPC 8 /CS /G /F /Fl ID\n\x01 EI \x80\x81(Y) Tj\xfe\nEI"},
        InlineCase{"FullKeyNames", "BI /Width 2 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceGray ID\nEI\nEI"},
        InlineCase{"MaskWithoutColourSpace", "BI /W 16 /H 1 /IM true ID\nEI\nEI"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContentInlineImage, MissingEndMarkerDoesNotLoop) {
    // A filtered image with neither /L nor EI: the search for its end runs into the end of the
    // content and must stop there, keeping the text already shown.
    auto doc = open("BT /F1 10 Tf (A) Tj ET BI /W 4 /H 4 /F /Fl ID \x01\x02\x03");
    ASSERT_TRUE(doc);
    EXPECT_EQ(glyphText(doc->pageContent(0)), "A");
}

// ---- marked content -----------------------------------------------------------------------

TEST(ContentMarked, ActualTextCoversTheGlyphsInside) {
    auto doc = open(
        "/Span << /ActualText (fi) >> BDC BT /F1 10 Tf 10 20 Td (X) Tj ET EMC BT /F1 10 Tf (Y) Tj ET");
    ASSERT_TRUE(doc);
    const auto& p = doc->pageContent(0);
    ASSERT_EQ(glyphText(p), "XY");
    ASSERT_EQ(p.actualTexts.size(), 1u);
    EXPECT_EQ(p.actualTexts[0], U"fi");
    // actualText is an index into the page's actualTexts; -1 means that no replacement covers the
    // glyph.
    EXPECT_EQ(p.glyphs[0].actualText, 0);
    EXPECT_EQ(p.glyphs[1].actualText, -1);
}

TEST(ContentMarked, ActualTextEncodings) {
    // The leading bytes choose the encoding: FE FF is UTF-16BE, EF BB BF is UTF-8, anything else
    // PDFDocEncoding, where 84 is an em dash and 93 the fi ligature. The surrogates D835 DC00 join
    // as 0x10000 + (0x35 << 10) + 0 = 0x1D400.
    struct Case {
        const char* name;
        const char* value;
        std::u32string expected;
    } cases[] = {
        {"Utf16WithBom", "<FEFF0066006C>", U"fl"},
        {"Utf16Surrogates", "<FEFFD835DC00>", U"\U0001D400"},
        {"DocEncoding", "<8493>", U"\u2014\uFB01"},
        {"Utf8WithBom", "<EFBBBFC3A9>", U"\u00E9"},
        {"Empty", "()", U""},
    };
    for (const Case& c : cases) {
        auto doc = open(std::string("/Span << /ActualText ") + c.value + " >> BDC BT /F1 10 Tf (X) Tj ET EMC");
        ASSERT_TRUE(doc);
        const auto& p = doc->pageContent(0);
        ASSERT_EQ(p.actualTexts.size(), 1u) << c.name;
        EXPECT_EQ(p.actualTexts[0], c.expected) << c.name;
        ASSERT_EQ(p.glyphs.size(), 1u) << c.name;
        // Holds for the empty string too: it replaces the glyph with nothing, which is not the
        // same as index -1, no replacement at all.
        EXPECT_EQ(p.glyphs[0].actualText, 0) << c.name;
    }
}

TEST(ContentMarked, ActualTextThroughPropertiesResource) {
    // Here BDC gets a name instead of a dictionary; /P1 leads through /Properties to object 3. The
    // span also opens and closes inside one text object.
    auto doc = open("BT /F1 10 Tf /Span /P1 BDC (X) Tj EMC ET",
                    "<< /Font << /F1 1 0 R >> /Properties << /P1 3 0 R >> >>", {"<< /ActualText (ab) >>"});
    ASSERT_TRUE(doc);
    const auto& p = doc->pageContent(0);
    ASSERT_EQ(p.actualTexts.size(), 1u);
    EXPECT_EQ(p.actualTexts[0], U"ab");
    ASSERT_EQ(p.glyphs.size(), 1u);
    EXPECT_EQ(p.glyphs[0].actualText, 0);
}

TEST(ContentMarked, OuterActualTextWinsOverInnerSpans) {
    auto doc = open(
        "BT /F1 10 Tf /Span << /ActualText (outer) >> BDC (A) Tj /P BMC /Span << /ActualText (inner) >> BDC (B) Tj "
        "EMC EMC (C) Tj EMC (D) Tj /Span << /ActualText (next) >> BDC (E) Tj EMC ET");
    ASSERT_TRUE(doc);
    const auto& p = doc->pageContent(0);
    ASSERT_EQ(glyphText(p), "ABCDE");
    // The inner span opens no entry of its own, so "next" gets index 1, not 2.
    ASSERT_EQ(p.actualTexts.size(), 2u);
    EXPECT_EQ(p.actualTexts[0], U"outer");
    EXPECT_EQ(p.actualTexts[1], U"next");
    // C still has index 0: the two EMCs before it close the inner span and the /P mark, which must
    // be counted even though they add no text of their own.
    const int32_t expected[] = {0, 0, 0, -1, 1};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(p.glyphs[i].actualText, expected[i]) << i;
}

TEST(ContentMarked, SpanAcrossTextObjectsAndUnbalancedMarks) {
    // The first EMC has nothing to close, and neither does the second of the pair after B; both
    // must be ignored. The first span outlives ET and BT, so it covers A and B alike.
    auto doc = open(
        "EMC BT /F1 10 Tf /Span << /ActualText (x) >> BDC (A) Tj ET BT (B) Tj ET EMC EMC BT (C) Tj ET "
        "/Span << /ActualText (never closed) >> BDC BT (D) Tj ET");
    ASSERT_TRUE(doc);
    const auto& p = doc->pageContent(0);
    ASSERT_EQ(glyphText(p), "ABCD");
    EXPECT_EQ(p.glyphs[0].actualText, 0);
    EXPECT_EQ(p.glyphs[1].actualText, 0);
    EXPECT_EQ(p.glyphs[2].actualText, -1);
    // A span still open when the content ends keeps its text for the glyphs it has covered.
    EXPECT_EQ(p.glyphs[3].actualText, 1);
}

TEST(ContentMarked, ActualTextWithoutGlyphsStillHasAPlace) {
    auto doc = open("BT /F1 10 Tf 10 20 Td (A) Tj /Span << /ActualText (-) >> BDC EMC (B) Tj ET");
    ASSERT_TRUE(doc);
    const auto& p = doc->pageContent(0);
    // A, a placeholder for the empty span, and B. The placeholder has no text and no advance; it
    // gives the replacement a position where A ends, 10 + 5 = 15, without moving B.
    ASSERT_EQ(p.glyphs.size(), 3u);
    const pdf::Glyph& mark = p.glyphs[1];
    EXPECT_TRUE(mark.text.empty());
    EXPECT_EQ(mark.actualText, 0);
    EXPECT_NEAR(mark.x, 15, kTol);
    EXPECT_NEAR(mark.y, 80, kTol);
    EXPECT_EQ(mark.adv, 0);
    EXPECT_EQ(p.actualTexts[0], U"-");
}

// ---- limits -------------------------------------------------------------------------------

TEST(ContentLimits, OperatorsPerPageStopThePage) {
    pdf::Limits limits;
    limits.maxOperatorsPerPage = 4;  // BT Tf Tj Tj, then stop
    auto doc = open("BT /F1 10 Tf (A) Tj (B) Tj (C) Tj (D) Tj ET", pdftest::kFontResources, {}, limits);
    ASSERT_TRUE(doc);
    EXPECT_EQ(glyphText(doc->pageContent(0)), "AB");
    EXPECT_TRUE(hasWarning(*doc, "operators"));
}

TEST(ContentLimits, OperatorsInFormsCount) {
    pdf::Limits limits;
    // Form operators draw on the page's own count. Counted apart, the three Do and the four
    // operators of each run would all stay below 6 and the result would be AAA.
    limits.maxOperatorsPerPage = 6;
    auto doc = open("/X1 Do /X1 Do /X1 Do", "<< /Font << /F1 1 0 R >> /XObject << /X1 3 0 R >> >>",
                    {stream("/Subtype /Form", "BT /F1 10 Tf (A) Tj ET")}, limits);
    ASSERT_TRUE(doc);
    EXPECT_EQ(glyphText(doc->pageContent(0)), "A");  // Do BT Tf Tj ET Do | BT: stopped
}

TEST(ContentLimits, GlyphsPerPageStopThePage) {
    pdf::Limits limits;
    limits.maxGlyphsPerPage = 3;
    auto doc = open("BT /F1 10 Tf (ABCDEF) Tj (GH) Tj ET", pdftest::kFontResources, {}, limits);
    ASSERT_TRUE(doc);
    // The limit cuts in the middle of a string: D to F are dropped and the second Tj adds nothing.
    EXPECT_EQ(glyphText(doc->pageContent(0)), "ABC");
    EXPECT_TRUE(hasWarning(*doc, "glyphs"));
}

TEST(ContentLimits, DeeplyNestedSavesAndMarksAreBounded) {
    std::string deep;
    // 5000 saves and 5000 marks, none of them closed. Whatever bound applies to the stacks, the
    // text that follows must still be drawn.
    for (int i = 0; i < 5000; ++i) deep += "q /P BMC ";
    auto doc = open(deep + "BT /F1 10 Tf (A) Tj ET");
    ASSERT_TRUE(doc);
    EXPECT_EQ(glyphText(doc->pageContent(0)), "A");
}

}  // namespace
