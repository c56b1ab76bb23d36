// Whole pages through every text stage: the layouts users report, built from synthetic glyphs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "text/page_text.h"
#include "text_fixture.h"

namespace pdf::text {
namespace {

using testing::PageBuilder;
using testing::shown;
using testing::Style;

std::string page(const PageBuilder& b) { return shown(assemble(b.page)); }

// Lines of text one under the other, `leading` points apart.
void paragraph(PageBuilder& b, std::initializer_list<const char*> lines, float x, float y, float leading = 12,
               const Style& st = {}) {
    for (const char* l : lines) {
        b.text(l, x, y, st);
        y += leading;
    }
}

TEST(TextPage, EmptyPageHasNoText) {
    PageBuilder b;
    EXPECT_EQ(assemble(b.page), U"");
    b.text("   ", 72, 100);
    EXPECT_EQ(assemble(b.page), U"");
}

TEST(TextPage, EveryLineEndsWithCrLf) {
    PageBuilder b;
    paragraph(b, {"first line", "second line"}, 72, 100);
    std::u32string t = assemble(b.page);
    EXPECT_EQ(t, U"first line\r\nsecond line\r\n");
}

// Two columns whose baselines line up exactly: the whole left column, then the right one.
TEST(TextPage, TwoColumnsReadOneAfterTheOther) {
    PageBuilder b;
    paragraph(b, {"Left column first line of text", "left column second line here", "left column third line ends"}, 72,
              100);
    paragraph(b, {"Right column first line of it", "right column second line text", "right column third line ends"},
              300, 100);
    EXPECT_EQ(page(b),
              "Left column first line of text|left column second line here|left column third line ends||"
              "Right column first line of it|right column second line text|right column third line ends|");
}

// A title across both columns comes first, a footer across them last; paragraph gaps that line
// up across the columns do not interleave them.
TEST(TextPage, HeaderAcrossColumnsAndAlignedParagraphGaps) {
    PageBuilder b;
    Style title;
    title.size = 16;
    b.text("A title that runs across both of the columns below", 72, 60, title);
    paragraph(b, {"Left one of the first paragraph", "left two of the first paragraph"}, 72, 100);
    paragraph(b, {"Left one of the next paragraph", "left two of the next paragraph"}, 72, 136);
    paragraph(b, {"Right one of the first paragraph", "right two of the first paragraph"}, 300, 100);
    paragraph(b, {"Right one of the next paragraph", "right two of the next paragraph"}, 300, 136);
    b.text("Page 1 footer spanning the whole width of the text area", 120, 700);
    EXPECT_EQ(page(b),
              "A title that runs across both of the columns below||"
              "Left one of the first paragraph|left two of the first paragraph||"
              "Left one of the next paragraph|left two of the next paragraph||"
              "Right one of the first paragraph|right two of the first paragraph||"
              "Right one of the next paragraph|right two of the next paragraph||"
              "Page 1 footer spanning the whole width of the text area|");
}

// A short heading at the top of the left column, beside the right column's first line: the
// gutter shows only in the rows below it.
TEST(TextPage, ShortHeadingBesideTheOtherColumn) {
    PageBuilder b;
    Style head;
    head.size = 14;
    b.text("Centred date line over both", 150, 60);
    b.text("Abstract", 72, 100, head);
    paragraph(b, {"right column continues here", "and goes on for a while"}, 310, 100);
    paragraph(b, {"Left column first body line", "left column second body line"}, 72, 124);
    paragraph(b, {"right column third line too", "right column fourth line"}, 310, 124);
    EXPECT_EQ(page(b),
              "Centred date line over both||Abstract||Left column first body line|left column second body line||"
              "right column continues here|and goes on for a while|right column third line too|"
              "right column fourth line|");
}

// Columns whose baselines do not line up (different leading) are also kept apart.
TEST(TextPage, ColumnsWithUnrelatedBaselines) {
    PageBuilder b;
    paragraph(b, {"Left column line number one", "left column line number two", "left column line number three"}, 72,
              100, 12);
    paragraph(b, {"Right column line number one", "right column line number two"}, 300, 104, 14);
    EXPECT_EQ(page(b),
              "Left column line number one|left column line number two|left column line number three||"
              "Right column line number one|right column line number two|");
}

// Narrow parts beside a gap are list numbers or labels: read across with their row.
TEST(TextPage, ListNumbersStayWithTheirText) {
    PageBuilder b;
    b.text("1.", 72, 100);
    b.text("The first item of the list", 100, 100);
    b.text("2.", 72, 112);
    b.text("The second item of the list", 100, 112);
    EXPECT_EQ(page(b), "1. The first item of the list|2. The second item of the list|");
}

TEST(TextPage, SuperscriptsAndSubscriptsStayInTheirLine) {
    PageBuilder b;
    Style small;
    small.size = 6;
    float pen = b.text("E=mc", 72, 100);
    pen = b.text("2", pen, 96.5f, small);  // raised by a text matrix move, not by rise
    b.text(" holds", pen, 100);
    pen = b.text("H", 72, 112);
    pen = b.text("2", pen, 114, small);
    b.text("O is water", pen, 112);
    EXPECT_EQ(page(b), "E=mc2 holds|H2O is water|");
}

TEST(TextPage, FakeBoldIsReadOnce) {
    PageBuilder b;
    b.text("Bold", 72, 100);
    b.text("Bold", 72.5f, 100);  // second pass half a point to the right
    b.text(" and normal", 72 + 4 * 5 + 0.5f, 100);
    EXPECT_EQ(page(b), "Bold and normal|");
}

TEST(TextPage, LigatureGlyphBecomesLetters) {
    PageBuilder b;
    float pen = b.text("ﬁ", 72, 100);
    b.text("nd the ﬄow", pen, 100);
    EXPECT_EQ(page(b), "find the fflow|");
}

TEST(TextPage, ExplicitSpacesPlusTjGapGiveOneSpace) {
    PageBuilder b;
    float pen = b.text("one ", 72, 100);
    pen = b.text("two", pen + 3, 100);  // a TJ offset after the space glyph
    pen = b.text("three", pen + 2, 100);  // TJ offset only, no space glyph
    EXPECT_EQ(page(b), "one two three|");
}

TEST(TextPage, ChineseLinesHaveNoSpaces) {
    PageBuilder b;
    Style st;
    st.size = 12;
    st.adv = 1.0f;
    // Justified: every character 0.2 em from the next.
    float x = 72;
    for (const char* c : {"中", "文", "字", "體", "測", "試"}) x = b.text(c, x, 100, st) + 0.2f * st.size;
    b.text("第二行文字，沒有空格。", 72, 118, st);
    EXPECT_EQ(page(b), "中文字體測試|第二行文字，沒有空格。|");
}

// Vertical writing: columns run top to bottom and are read from the right.
TEST(TextPage, VerticalChineseColumnsReadRightToLeft) {
    PageBuilder b;
    Style st;
    st.size = 12;
    st.adv = 1.0f;
    st.vertical = true;
    b.text("春眠不覺曉", 500, 100, st);
    b.text("處處聞啼鳥", 484, 100, st);
    b.text("夜來風雨聲", 468, 100, st);
    EXPECT_EQ(page(b), "春眠不覺曉|處處聞啼鳥|夜來風雨聲|");
}

// Same columns when the interpreter reports the column's flow as the baseline vector.
TEST(TextPage, VerticalColumnsWithFlowAsDirection) {
    PageBuilder b;
    Style st;
    st.size = 12;
    st.adv = 1.0f;
    st.vertical = true;
    st.dirX = 0;
    st.dirY = 1;
    b.text("春眠不覺曉", 500, 100, st);
    b.text("處處聞啼鳥", 484, 100, st);
    EXPECT_EQ(page(b), "春眠不覺曉|處處聞啼鳥|");
}

// Hebrew placed in visual order (left to right on the page): read in logical order.
TEST(TextPage, HebrewPlacedRightToLeftComesOutLogical) {
    PageBuilder b;
    b.text("םלוע םולש", 72, 100);            // logical: שלום עולם
    b.text("לקש 120 ריחמ", 72, 112);         // logical: מחיר 120 שקל
    b.text("(ןחבמ) Test", 72, 124);          // mixed line, mostly Latin? no: Hebrew wins 4:4 ties
    EXPECT_EQ(page(b), "שלום עולם|מחיר 120 שקל|Test (מבחן)|");
}

// Arabic shaped into presentation forms and drawn in visual order, with a lam-alef ligature:
// base letters in logical order; digits and a bracketed Latin word keep their own order.
TEST(TextPage, ArabicPresentationFormsComeOutAsLogicalBaseLetters) {
    PageBuilder b;
    // logical: سلام مرحبا (seen, lam-alef, meem; meem, reh, hah, beh, alef)
    b.text(U"\uFE8E\uFE92\uFEA3\uFEAE\uFEE3 \uFEE1\uFEFC\uFEB3", 72, 100);
    // logical: صفحة ١٢ (PDF)
    b.text(U"(PDF) \u0661\u0662 \uFE94\uFEA4\uFED4\uFEBB", 72, 112);
    EXPECT_EQ(page(b), "سلام مرحبا|صفحة ١٢ (PDF)|");
}

// OCR layers write Hebrew in logical content order, each glyph left of the previous one.
TEST(TextPage, HebrewInLogicalContentOrder) {
    PageBuilder b;
    std::u32string logical = U"שלום עולם";
    float x = 200;
    for (char32_t c : logical) {
        x -= 5;
        b.text(std::u32string(1, c), x, 100);
    }
    EXPECT_EQ(page(b), "שלום עולם|");
}

TEST(TextPage, RotatedTextIsReadAlongItsDirection) {
    // 90 degrees clockwise: runs down, the next line lies to its left.
    PageBuilder down;
    Style cw;
    cw.dirX = 0;
    cw.dirY = 1;
    down.text("first rotated line", 60, 100, cw);
    down.text("second rotated line", 48, 100, cw);
    EXPECT_EQ(page(down), "first rotated line|second rotated line|");

    // 90 degrees counter-clockwise: runs up, the next line lies to its right.
    PageBuilder up;
    Style ccw;
    ccw.dirX = 0;
    ccw.dirY = -1;
    up.text("first rotated line", 60, 700, ccw);
    up.text("second rotated line", 72, 700, ccw);
    EXPECT_EQ(page(up), "first rotated line|second rotated line|");

    // Upside down.
    PageBuilder flip;
    Style r180;
    r180.dirX = -1;
    r180.dirY = 0;
    flip.text("first line", 500, 700, r180);
    flip.text("second line", 500, 688, r180);
    EXPECT_EQ(page(flip), "first line|second line|");
}

// A margin note rotated 90 degrees does not mix into the horizontal body text.
TEST(TextPage, RotatedMarginNoteIsItsOwnGroup) {
    PageBuilder b;
    paragraph(b, {"Body text first line", "body text second line"}, 72, 100);
    Style cw;
    cw.dirX = 0;
    cw.dirY = 1;
    b.text("margin note", 30, 100, cw);
    EXPECT_EQ(page(b), "Body text first line|body text second line||margin note|");
}

// The stages must not depend on content order: glyphs of one line emitted backwards and the
// lines of a paragraph emitted bottom first give the same text.
TEST(TextPage, ContentOrderDoesNotMatter) {
    PageBuilder b;
    paragraph(b, {"Left column first line of text", "left column second line here"}, 72, 100);
    paragraph(b, {"Right column first line of it", "right column second line text"}, 300, 100);
    std::string forward = page(b);
    b.reverseContentOrder();
    EXPECT_EQ(page(b), forward);
    EXPECT_EQ(forward,
              "Left column first line of text|left column second line here||"
              "Right column first line of it|right column second line text|");
}

// Overlapping pieces of one line written in separate text objects, in any order.
TEST(TextPage, PiecesOfALineInScrambledOrder) {
    PageBuilder b;
    b.text("again", 162, 100);
    b.text("line", 122, 100);
    b.text("is ", 147, 100.1f);  // after a TJ gap of half an em; baseline off by rounding
    b.text("the whole", 72, 100);
    b.text(" ", 117, 100);
    EXPECT_EQ(page(b), "the whole line is again|");
}

TEST(TextPage, InvisibleTextLayerIsKept) {
    PageBuilder b;
    Style ocr;
    ocr.renderMode = 3;
    b.text("scanned page text", 72, 100, ocr);
    EXPECT_EQ(page(b), "scanned page text|");
}

TEST(TextPage, ActualTextReplacesItsGlyphsOnce) {
    PageBuilder b;
    b.page.actualTexts = {U"fi"};
    Style span;
    span.actualText = 0;
    float pen = b.text("f", 72, 100, span);
    pen = b.text("i", pen, 100, span);
    pen = b.text("i", pen - 4.5f, 100, span);  // an overprinted copy inside the span
    b.text("nd", pen, 100);
    EXPECT_EQ(page(b), "find|");
}

TEST(TextPage, SoftHyphenJoinsTheWordAcrossLines) {
    PageBuilder b;
    b.text(U"a long hyphen\u00AD", 72, 100);
    b.text(U"ation of words", 72, 112);
    b.text(U"in\u00ADvisible soft hyphen", 72, 124);
    EXPECT_EQ(page(b), "a long hyphenation|of words|invisible soft hyphen|");
}

// Blocks: a paragraph gap and a change of size start a block (an empty line between).
TEST(TextPage, BlocksAreSeparatedByAnEmptyLine) {
    PageBuilder b;
    Style head;
    head.size = 14;
    b.text("Heading", 72, 80, head);
    paragraph(b, {"Paragraph one line one", "paragraph one line two"}, 72, 100);
    paragraph(b, {"Paragraph two line one", "paragraph two line two"}, 72, 136);
    EXPECT_EQ(page(b),
              "Heading||Paragraph one line one|paragraph one line two||Paragraph two line one|paragraph two line two|");
}

// A table whose cells wrap: each row is one line with its cells whole, a Chinese cell's lines
// join without a space and a Latin one's with one, a word broken at a soft hyphen joins, and the
// taller rows do not break the table into blocks.
TEST(TextPage, WrappedTableCellsStayWholeInTheirRow) {
    PageBuilder b;
    Style cjk;
    cjk.adv = 1.0f;
    b.text("品名", 72, 100, cjk);
    b.text("數量", 150, 100, cjk);
    b.text("Note", 200, 100);
    b.text("阿里山高山烏龍", 72, 114, cjk);  // fills its cell: ends 8 pt before the next
    b.text("12", 150, 114);
    b.text("fresh", 200, 114);
    b.text("茶禮盒", 72, 126, cjk);
    b.text("鳳梨酥", 72, 140, cjk);
    b.text("3", 150, 140);
    b.text(U"boxed as a gift\u00AD", 200, 140);
    b.text("wrap", 200, 152);
    b.text("cabinet", 72, 166);
    b.text("5", 150, 166);
    b.text("Filing", 200, 166);
    b.text("Total", 72, 180);
    b.text("20", 150, 180);
    EXPECT_EQ(page(b), "品名 數量 Note|阿里山高山烏龍茶禮盒 12 fresh|鳳梨酥 3 boxed as a giftwrap|cabinet 5 Filing|Total 20|");
}

// Hostile numbers: nothing crashes, the text survives.
TEST(TextPage, DegenerateGeometryKeepsTheText) {
    PageBuilder b;
    b.text("abc", 72, 100);
    for (Glyph& g : b.page.glyphs) {
        g.size = 0;
        g.dirX = g.dirY = 0;
    }
    b.text("nan", 72, 200);
    b.page.glyphs.back().x = NAN;
    b.page.glyphs.back().adv = INFINITY;
    b.page.glyphs.back().actualText = 99;  // no such span
    std::string t = page(b);
    EXPECT_NE(t.find("ab"), std::string::npos);
    EXPECT_NE(t.find("na"), std::string::npos);
}

// A large page goes through without pairwise work: many lines in many small columns.
TEST(TextPage, ManyGlyphsInAGrid) {
    PageBuilder b;
    Style tiny;
    tiny.size = 2;
    for (int row = 0; row < 200; ++row)
        for (int col = 0; col < 20; ++col) b.text("cell text", 10 + col * 30.0f, 10 + row * 3.0f, tiny);
    std::u32string t = assemble(b.page);
    size_t lines = 0;
    for (size_t p = t.find(U"\r\n"); p != std::u32string::npos; p = t.find(U"\r\n", p + 2)) ++lines;
    EXPECT_GE(lines, 200u);
    EXPECT_EQ(std::count(t.begin(), t.end(), U'c'), 200 * 20);
}

}  // namespace
}  // namespace pdf::text
