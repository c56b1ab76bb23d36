// A page's text map: the same text as pageText, each character tied to the glyph that drew it
// and to its box in display space; characters no glyph drew have glyph -1 and an empty box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/document.h"
#include "pdf_builder.h"

namespace {

using pdftest::PageSpec;
using pdftest::ref;
using pdftest::stream;

// Positions are worked out by hand from these: every code is 500/1000 em wide, the font's
// ascent and descent are the engine's defaults (0.8 and -0.2 em).
constexpr float kAscent = 0.8f, kDescent = 0.2f;
constexpr float kTol = 0.01f;

// One simple font whose ToUnicode gives ASCII for 32-126 and a few other scripts on low codes:
// 01-03 Hebrew alef, bet, gimel; 04-06 three CJK ideographs; 07 a soft hyphen; 08 the "fi"
// ligature. Objects 1 (font) and 2 (its ToUnicode).
std::vector<std::string> mapFontObjects() {
    std::string widths;
    for (int c = 1; c <= 126; ++c) widths += " 500";
    const std::string cmap =
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
        "1 begincodespacerange <00> <FF> endcodespacerange\n"
        "1 beginbfrange <20> <7E> <0020> endbfrange\n"
        "8 beginbfchar <01> <05D0> <02> <05D1> <03> <05D2> <04> <4E2D> <05> <6587> <06> <5B57> <07> <00AD> "
        "<08> <00660069> endbfchar\n"
        "endcmap end end";
    return {"<< /Type /Font /Subtype /Type1 /BaseFont /MapTest /FirstChar 1 /LastChar 126 /Widths [" + widths +
                "] /ToUnicode 2 0 R >>",
            stream("", cmap)};
}

const char* const kResources = "<< /Font << /F1 1 0 R >> >>";

std::unique_ptr<pdf::Document> openPages(const std::vector<PageSpec>& pages, const std::string& mediaBox = "[0 0 200 100]") {
    auto opened = pdf::Document::openMemory(pdftest::simpleDocument(pages, kResources, mediaBox, mapFontObjects()));
    EXPECT_TRUE(opened) << opened.detail;
    return std::move(opened.value);
}

std::string narrow(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

bool emptyBox(const pdf::TextMap::Box& b) { return !(b.right > b.left); }

// What holds for every map: as long as the text, pageText's text, glyph -1 exactly where the box
// is empty, and a glyph's index in range and its text holding the character (soft hyphens and
// ligatures aside, which the stages rewrite).
void expectConsistent(pdf::Document& doc, int page) {
    const pdf::TextMap map = doc.pageTextMap(page);
    EXPECT_EQ(map.text, doc.pageText(page)) << "page " << page;
    ASSERT_EQ(map.boxes.size(), map.text.size());
    ASSERT_EQ(map.glyphs.size(), map.text.size());
    const auto& glyphs = doc.pageContent(page).glyphs;
    for (size_t i = 0; i < map.text.size(); ++i) {
        const int32_t g = map.glyphs[i];
        EXPECT_EQ(g < 0, emptyBox(map.boxes[i])) << "page " << page << " char " << i;
        if (g < 0) continue;
        ASSERT_LT(static_cast<size_t>(g), glyphs.size());
        if (glyphs[g].text.size() == 1) EXPECT_EQ(glyphs[g].text[0], map.text[i]) << "page " << page << " char " << i;
    }
}

TEST(DocumentTextMap, KnownLineHasItsBoxes) {
    // "Hi", a gap the words stage turns into a blank, then "you": 5 pt per character at 10 pt.
    auto doc = openPages({PageSpec{"BT /F1 10 Tf 20 50 Td [(Hi) -2000 (you)] TJ ET", ""}});
    ASSERT_TRUE(doc);
    const pdf::TextMap map = doc->pageTextMap(0);
    ASSERT_EQ(narrow(map.text), "Hi you\r\n");
    const float top = 100 - 50 - kAscent * 10, bottom = 100 - 50 + kDescent * 10;
    struct Expected {
        size_t at;
        float left;
        int32_t glyph;
    };
    // "you" starts after "Hi" (10 pt) and the 20 pt the -2000 moved the pen.
    const Expected chars[] = {{0, 20, 0}, {1, 25, 1}, {3, 50, 2}, {4, 55, 3}, {5, 60, 4}};
    for (const Expected& e : chars) {
        const pdf::TextMap::Box& b = map.boxes[e.at];
        EXPECT_NEAR(b.left, e.left, kTol) << e.at;
        EXPECT_NEAR(b.right, e.left + 5, kTol) << e.at;
        EXPECT_NEAR(b.top, top, kTol) << e.at;
        EXPECT_NEAR(b.bottom, bottom, kTol) << e.at;
        EXPECT_EQ(map.glyphs[e.at], e.glyph) << e.at;
    }
    for (size_t blank : {size_t(2), size_t(6), size_t(7)}) {  // the inserted blank and the line end
        EXPECT_EQ(map.glyphs[blank], -1) << blank;
        EXPECT_TRUE(emptyBox(map.boxes[blank])) << blank;
    }
    expectConsistent(*doc, 0);
}

TEST(DocumentTextMap, GlyphIndicesFollowContentOrderNotReadingOrder) {
    // The second line is drawn first: the map's glyph numbers are those of pageContent.
    auto doc = openPages({PageSpec{"BT /F1 10 Tf 20 58 Td (low) Tj ET BT /F1 10 Tf 20 70 Td (up) Tj ET", ""}});
    ASSERT_TRUE(doc);
    const pdf::TextMap map = doc->pageTextMap(0);
    ASSERT_EQ(narrow(map.text), "up\r\nlow\r\n");
    EXPECT_EQ(map.glyphs[0], 3);
    EXPECT_EQ(map.glyphs[1], 4);
    EXPECT_EQ(map.glyphs[4], 0);
    EXPECT_LT(map.boxes[0].bottom, map.boxes[4].top);
    expectConsistent(*doc, 0);
}

TEST(DocumentTextMap, CjkCharactersEachHaveTheirGlyph) {
    auto doc = openPages({PageSpec{"BT /F1 10 Tf 20 50 Td <040506> Tj ET", ""}});
    ASSERT_TRUE(doc);
    const pdf::TextMap map = doc->pageTextMap(0);
    ASSERT_EQ(map.text, U"\u4E2D\u6587\u5B57\r\n");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(map.glyphs[i], i);
        EXPECT_NEAR(map.boxes[i].left, 20 + 5.0f * i, kTol) << i;
    }
    expectConsistent(*doc, 0);
}

TEST(DocumentTextMap, RightToLeftTextMapsToItsVisualPlaces) {
    // Drawn left to right as gimel, bet, alef: read right to left as alef, bet, gimel.
    auto doc = openPages({PageSpec{"BT /F1 10 Tf 20 50 Td <030201> Tj ET", ""}});
    ASSERT_TRUE(doc);
    const pdf::TextMap map = doc->pageTextMap(0);
    ASSERT_EQ(map.text, U"\u05D0\u05D1\u05D2\r\n");
    const float lefts[] = {30, 25, 20};
    const int32_t glyphs[] = {2, 1, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(map.boxes[i].left, lefts[i], kTol) << i;
        EXPECT_EQ(map.glyphs[i], glyphs[i]) << i;
    }
    expectConsistent(*doc, 0);
}

TEST(DocumentTextMap, RotatedPageBoxesAreInDisplaySpace) {
    // /Rotate 90 shows the 200 x 100 page as 100 wide and 200 tall; the line runs down it.
    auto doc = openPages({PageSpec{"BT /F1 10 Tf 20 50 Td (abc) Tj ET", "/Rotate 90"}});
    ASSERT_TRUE(doc);
    const pdf::TextMap map = doc->pageTextMap(0);
    ASSERT_EQ(narrow(map.text), "abc\r\n");
    const auto& glyphs = doc->pageContent(0).glyphs;
    for (int i = 0; i < 3; ++i) {
        const pdf::TextMap::Box& b = map.boxes[i];
        EXPECT_NEAR(b.bottom - b.top, 5, kTol) << i;                      // the advance, down the page
        EXPECT_NEAR(b.right - b.left, (kAscent + kDescent) * 10, kTol) << i;  // the line's height, across
        EXPECT_NEAR(b.top, 20 + 5.0f * i, kTol) << i;
        const pdf::Glyph& g = glyphs[static_cast<size_t>(map.glyphs[i])];
        EXPECT_TRUE(g.x >= b.left - kTol && g.x <= b.right + kTol && g.y >= b.top - kTol && g.y <= b.bottom + kTol)
            << "origin of glyph " << i << " outside its box";
        EXPECT_GE(b.left, 0);
        EXPECT_LE(b.right, 100);
    }
    expectConsistent(*doc, 0);
}

TEST(DocumentTextMap, SoftHyphenJoinTakesTheNextLinesWord) {
    // "exam" + soft hyphen ends the first line; "ple" moves up from the second, "more" stays.
    auto doc = openPages({PageSpec{"BT /F1 10 Tf 20 70 Td (exam\007) Tj 0 -12 Td (ple more) Tj ET", ""}});
    ASSERT_TRUE(doc);
    const pdf::TextMap map = doc->pageTextMap(0);
    ASSERT_EQ(narrow(map.text), "example\r\nmore\r\n");
    EXPECT_EQ(map.glyphs[3], 3);  // 'm'
    EXPECT_EQ(map.glyphs[4], 5);  // 'p', after the dropped hyphen (glyph 4)
    EXPECT_GT(map.boxes[4].top, map.boxes[3].bottom);  // drawn on the line below
    EXPECT_NEAR(map.boxes[4].left, 20, kTol);
    EXPECT_EQ(map.glyphs[9], 9);  // 'm' of "more"
    expectConsistent(*doc, 0);
}

TEST(DocumentTextMap, LigatureSharesItsAdvance) {
    auto doc = openPages({PageSpec{"BT /F1 10 Tf 20 50 Td (\010x) Tj ET", ""}});
    ASSERT_TRUE(doc);
    const pdf::TextMap map = doc->pageTextMap(0);
    ASSERT_EQ(narrow(map.text), "fix\r\n");
    EXPECT_EQ(map.glyphs[0], 0);
    EXPECT_EQ(map.glyphs[1], 0);
    EXPECT_NEAR(map.boxes[0].left, 20, kTol);
    EXPECT_NEAR(map.boxes[0].right, 22.5f, kTol);
    EXPECT_NEAR(map.boxes[1].left, 22.5f, kTol);
    EXPECT_NEAR(map.boxes[1].right, 25, kTol);
    EXPECT_NEAR(map.boxes[2].left, 25, kTol);
    expectConsistent(*doc, 0);
}

TEST(DocumentTextMap, BlocksEmptyPagesAndOutOfRange) {
    auto doc = openPages({PageSpec{"BT /F1 10 Tf 20 90 Td (Title) Tj 0 -60 Td (Body text here) Tj ET", ""},
                          PageSpec{"", ""}},
                         "[0 0 200 100]");
    ASSERT_TRUE(doc);
    const pdf::TextMap map = doc->pageTextMap(0);
    ASSERT_EQ(narrow(map.text), "Title\r\n\r\nBody text here\r\n");
    for (size_t i = 5; i < 9; ++i) EXPECT_EQ(map.glyphs[i], -1) << i;  // a line end and the empty line
    expectConsistent(*doc, 0);
    const pdf::TextMap none = doc->pageTextMap(1);
    EXPECT_TRUE(none.text.empty() && none.boxes.empty() && none.glyphs.empty());
    const pdf::TextMap outside = doc->pageTextMap(7);
    EXPECT_TRUE(outside.text.empty() && outside.boxes.empty() && outside.glyphs.empty());
}

}  // namespace
