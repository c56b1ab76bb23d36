// A page's text map: the same text as pageText, each character tied to the glyph that drew it
// and to its box in display space; characters no glyph drew have glyph -1 and an empty box.
#include <gtest/gtest.h>

#include <initializer_list>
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

// Where one character of a map should be: its glyph and its box's left end (and right end, when
// given: otherwise the 5 pt of one code at 10 pt).
struct CharAt {
    size_t at;
    int32_t glyph;
    float left;
    float right = -1;
};

void expectChars(const pdf::TextMap& map, std::initializer_list<CharAt> chars) {
    for (const CharAt& c : chars) {
        ASSERT_LT(c.at, map.text.size());
        EXPECT_EQ(map.glyphs[c.at], c.glyph) << "character " << c.at;
        EXPECT_NEAR(map.boxes[c.at].left, c.left, kTol) << "character " << c.at;
        EXPECT_NEAR(map.boxes[c.at].right, c.right >= 0 ? c.right : c.left + 5, kTol) << "character " << c.at;
    }
}

TEST(DocumentTextMap, KnownLineHasItsBoxes) {
    // "Hi", a gap the words stage turns into a blank, then "you": 5 pt per character at 10 pt.
    auto doc = openPages({PageSpec{"BT /F1 10 Tf 20 50 Td [(Hi) -2000 (you)] TJ ET", ""}});
    ASSERT_TRUE(doc);
    const pdf::TextMap map = doc->pageTextMap(0);
    ASSERT_EQ(narrow(map.text), "Hi you\r\n");
    const float top = 100 - 50 - kAscent * 10, bottom = 100 - 50 + kDescent * 10;
    // "you" starts after "Hi" (10 pt) and the 20 pt the -2000 moved the pen.
    expectChars(map, {{0, 0, 20}, {1, 1, 25}, {3, 2, 50}, {4, 3, 55}, {5, 4, 60}});
    for (size_t i : {0, 1, 3, 4, 5}) {
        EXPECT_NEAR(map.boxes[i].top, top, kTol) << i;
        EXPECT_NEAR(map.boxes[i].bottom, bottom, kTol) << i;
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
    expectChars(map, {{0, 3, 20}, {1, 4, 25}, {4, 0, 20}});
    EXPECT_LT(map.boxes[0].bottom, map.boxes[4].top);
    expectConsistent(*doc, 0);
}

TEST(DocumentTextMap, CjkCharactersEachHaveTheirGlyph) {
    auto doc = openPages({PageSpec{"BT /F1 10 Tf 20 50 Td <040506> Tj ET", ""}});
    ASSERT_TRUE(doc);
    const pdf::TextMap map = doc->pageTextMap(0);
    ASSERT_EQ(map.text, U"\u4E2D\u6587\u5B57\r\n");
    expectChars(map, {{0, 0, 20}, {1, 1, 25}, {2, 2, 30}});
    expectConsistent(*doc, 0);
}

TEST(DocumentTextMap, UprightGlyphsOfAColumnMapToTheirEmBoxes) {
    // Three ideographs one under the other, 10 pt apart, drawn by a horizontal font: read as a
    // column, each mapped to its em box (0.88 em over the baseline, 1 em wide and high).
    auto doc = openPages({PageSpec{
        "BT /F1 10 Tf 1 0 0 1 20 80 Tm <04> Tj 1 0 0 1 20 70 Tm <05> Tj 1 0 0 1 20 60 Tm <06> Tj ET", ""}});
    ASSERT_TRUE(doc);
    const pdf::TextMap map = doc->pageTextMap(0);
    ASSERT_EQ(map.text, U"\u4E2D\u6587\u5B57\r\n");
    for (int i = 0; i < 3; ++i) {
        const float top = 100 - 80 + 10 * i - 8.8f;
        EXPECT_EQ(map.glyphs[i], i);
        EXPECT_NEAR(map.boxes[i].left, 20, kTol) << i;
        EXPECT_NEAR(map.boxes[i].right, 30, kTol) << i;
        EXPECT_NEAR(map.boxes[i].top, top, kTol) << i;
        EXPECT_NEAR(map.boxes[i].bottom, top + 10, kTol) << i;
    }
    expectConsistent(*doc, 0);
}

TEST(DocumentTextMap, RightToLeftTextMapsToItsVisualPlaces) {
    // Drawn left to right as gimel, bet, alef: read right to left as alef, bet, gimel.
    auto doc = openPages({PageSpec{"BT /F1 10 Tf 20 50 Td <030201> Tj ET", ""}});
    ASSERT_TRUE(doc);
    const pdf::TextMap map = doc->pageTextMap(0);
    ASSERT_EQ(map.text, U"\u05D0\u05D1\u05D2\r\n");
    expectChars(map, {{0, 2, 30}, {1, 1, 25}, {2, 0, 20}});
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
    // 'm'; then 'p', glyph 5 after the dropped hyphen, drawn at the start of the line below;
    // the 'm' of "more" after the blank.
    expectChars(map, {{3, 3, 35}, {4, 5, 20}, {9, 9, 40}});
    EXPECT_GT(map.boxes[4].top, map.boxes[3].bottom);
    expectConsistent(*doc, 0);
}

TEST(DocumentTextMap, LigatureSharesItsAdvance) {
    auto doc = openPages({PageSpec{"BT /F1 10 Tf 20 50 Td (\010x) Tj ET", ""}});
    ASSERT_TRUE(doc);
    const pdf::TextMap map = doc->pageTextMap(0);
    ASSERT_EQ(narrow(map.text), "fix\r\n");
    expectChars(map, {{0, 0, 20, 22.5f}, {1, 0, 22.5f, 25}, {2, 1, 25}});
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
