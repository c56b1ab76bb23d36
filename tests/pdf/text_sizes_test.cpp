// Type of very different sizes close together: a headline over body text whose boxes touch,
// a subheading between paragraphs, a drop number beside text, against what must stay one line
// (superscripts, a large word on the body's baseline). Tiny hand-written pages through the
// whole engine, Latin and Chinese, sizes from 6 to 72 points.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "api/document.h"
#include "fixtures/content/test_fonts.h"
#include "pdf_builder.h"
#include "core/unicode.h"

namespace {

using pdftest::PageSpec;

constexpr float kPageHeight = 600;

// F1: every glyph 0.5 em wide (space 0.25 em). F2: Chinese through a Unicode CMap, 1 em wide;
// the CMap gives the collection, so the CIDFont names none of its own.
std::string chineseFont() {
    return "<< /Type /Font /Subtype /Type0 /BaseFont /CnsSong /Encoding /UniCNS-UCS2-H /DescendantFonts [<< /Type "
           "/Font /Subtype /CIDFontType0 /BaseFont /CnsSong /DW 1000 >>] >>";
}

struct Shown {
    float size;
    float x, y;  // baseline origin, y from the top of the page
    std::string text;
};

// A show operator for the text: a literal string for Latin, UCS-2 hex through F2 for Chinese.
std::string show(const Shown& r) {
    std::u32string u = pdf::fromUtf8(r.text);
    bool latin = true;
    for (char32_t c : u) latin = latin && c < 0x80;
    char head[96];
    std::snprintf(head, sizeof head, "BT /F%d %.2f Tf 1 0 0 1 %.2f %.2f Tm ", latin ? 1 : 2, r.size, r.x,
                  kPageHeight - r.y);
    std::string s = head;
    if (latin) return s + "(" + r.text + ") Tj ET\n";
    s += "<";
    for (char32_t c : u) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(c));
        s += hex;
    }
    return s + "> Tj ET\n";
}

std::string textOf(const std::vector<Shown>& runs) {
    std::string content;
    for (const Shown& r : runs) content += show(r);
    auto opened = pdf::Document::openMemory(pdftest::simpleDocument(
        {PageSpec{content, ""}}, "<< /Font << /F1 1 0 R /F2 2 0 R >> >>", "[0 0 612 600]",
        {pdftest::helvetica(), chineseFont()}));
    if (!opened) return "(does not open: " + opened.detail + ")";
    std::string text = pdf::toUtf8(opened.value->pageText(0)), out;
    for (char c : text)
        if (c != '\r') out += c == '\n' ? '|' : c;
    return out;
}

// Baseline of the line under a line of size `above`, the two boxes touching (ascent 0.8,
// descent 0.2 of the size) or overlapping by `overlap` points.
float under(float y, float above, float below, float overlap = 0) { return y + 0.2f * above + 0.8f * below - overlap; }

// ---- a headline over body text, boxes touching ------------------------------------------------

struct HeadlineCase {
    float head, body;  // sizes in points
    float overlap;     // how far the boxes overlap, in points
};

class TextSizesHeadline : public ::testing::TestWithParam<HeadlineCase> {};

// Latin set at 1.2 em, Chinese at 1.5 em.
struct Script {
    const char* head;
    const char* line1;
    const char* line2;
    float leading;  // em
};

TEST_P(TextSizesHeadline, HeadlineWholeThenBodyLines) {
    const HeadlineCase& c = GetParam();
    for (const Script& s : {Script{"Headline", "The regional office filed its first quarterly report",
                                   "and the board met twice", 1.2f},
                            Script{"大字標題", "臺灣的夜市文化源遠流長每到傍晚攤販便沿著街道擺開", "香氣四溢遊客可以品嚐", 1.5f}}) {
        float y1 = under(100, c.head, c.body, c.overlap), y2 = y1 + s.leading * c.body;
        EXPECT_EQ(textOf({{c.head, 40, 100, s.head}, {c.body, 40, y1, s.line1}, {c.body, 40, y2, s.line2}}),
                  std::string(s.head) + "||" + s.line1 + "|" + s.line2 + "|")
            << c.head << " over " << c.body;
    }
}

// On both sides of kLineSizeRatio (0.5) and of touching.
INSTANTIATE_TEST_SUITE_P(Sizes, TextSizesHeadline,
                         ::testing::Values(HeadlineCase{72, 12, 0}, HeadlineCase{72, 6, 0}, HeadlineCase{72, 12, 4},
                                           HeadlineCase{48, 8, 0}, HeadlineCase{36, 10, 0}, HeadlineCase{36, 10, 3},
                                           HeadlineCase{24, 6, 0}, HeadlineCase{21, 10, 0}, HeadlineCase{20, 10, 0},
                                           HeadlineCase{18, 12, 0}, HeadlineCase{14, 10, 0}),
                         [](const ::testing::TestParamInfo<HeadlineCase>& info) {
                             return "case" + std::to_string(info.index);
                         });

// ---- one line whatever the sizes -------------------------------------------------------------

struct OneLineCase {
    const char* name;
    std::vector<Shown> runs;
    const char* expected;
};

class TextSizesOneLine : public ::testing::TestWithParam<OneLineCase> {};

TEST_P(TextSizesOneLine, StaysOneLine) {
    const OneLineCase& c = GetParam();
    EXPECT_EQ(textOf(c.runs), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextSizesOneLine,
    ::testing::Values(
        // A superscript under half the size, raised by a matrix move, and the next line far below.
        OneLineCase{"small superscript",
                    {{12, 40, 100, "Brand"}, {4.5f, 70, 95, "TM"}, {12, 76, 100, " is ours"}, {12, 40, 115, "next"}},
                    "BrandTM is ours|next|"},
        OneLineCase{"subscript at 0.6",
                    {{10, 40, 100, "H"}, {6, 45, 102, "2"}, {10, 48, 100, "O is water"}},
                    "H2O is water|"},
        // A large word on the body's baseline, with lines at a leading that clears it.
        OneLineCase{"large word on the baseline",
                    {{10, 40, 70, "the line above it"},
                     {30, 40, 100, "BIG"},
                     {10, 90, 100, "news of the day"},
                     {10, 40, 112, "the line below it"}},
                    "the line above it||BIG news of the day||the line below it|"},
        // A byline far right on the headline's baseline.
        OneLineCase{"byline beside a headline",
                    {{48, 40, 100, "Title"}, {8, 400, 100, "by our reporter"}, {8, 40, 120, "Body text starts"}},
                    "Title by our reporter||Body text starts|"}),
    [](const ::testing::TestParamInfo<OneLineCase>& info) { return "case" + std::to_string(info.index); });

// ---- layouts ---------------------------------------------------------------------------------

// A 36 pt subheading between two paragraphs of 8 pt text, touching the line above and below.
TEST(TextSizes, SubheadingBetweenParagraphs) {
    float y = 100;
    std::vector<Shown> runs{{8, 40, y, "the first paragraph ends on this line"}};
    y = y + 0.2f * 8 + 0.8f * 36;
    runs.push_back({36, 40, y, "Subheading"});
    y = under(y, 36, 8);
    runs.push_back({8, 40, y, "The second paragraph starts here"});
    runs.push_back({8, 40, y + 9.6f, "and goes on below"});
    EXPECT_EQ(textOf(runs),
              "the first paragraph ends on this line||Subheading||The second paragraph starts here|and goes on below|");
}

// A 48 pt number beside three lines of 12 pt text, its baseline on the third: the number, then
// each line whole.
TEST(TextSizes, DropNumberBesideText) {
    for (float gap : {2.0f, 12.0f}) {
        float x = 40 + 24 + gap;
        EXPECT_EQ(textOf({{48, 40, 128.8f, "7"},
                          {12, x, 100, "Seven ways to read a page"},
                          {12, x, 114.4f, "start at the top left and"},
                          {12, x, 128.8f, "go on to the right margin"},
                          {12, 40, 143.2f, "then to the next line below"}}),
                  "7 Seven ways to read a page|start at the top left and|go on to the right margin|"
                  "then to the next line below|")
            << gap;
    }
}

// A large Chinese character dropped beside two lines of text: read first, and with no space before
// the rest of its word (夜市), as between any two CJK characters.
TEST(TextSizes, DropCharacterBesideChineseText) {
    EXPECT_EQ(textOf({{30, 40, 118, "夜"},
                      {12, 74, 100, "市文化源遠流長每到傍晚"},
                      {12, 74, 118, "攤販便沿著街道擺開"}}),
              "夜市文化源遠流長每到傍晚|攤販便沿著街道擺開|");
}

// A drop capital beside three lines of 12 pt text, its baseline on the third (the fixture's glyphs
// are half an em wide). It goes on as the word of the first line when that starts with a lower-case
// letter less than kDropJoinGap (1 em of the text) after it; a drop number, a capital after it
// or a wider gap is a word of its own. A frame's lines beside the stack, their baselines between
// the stack's, change none of it and are read after the stack.
struct DropJoinCase {
    const char* name;
    const char* drop;
    const char* first;  // the first line beside it
    float gapEm;        // from the drop's pen to the first line, in em of the text
    bool frameBeside;
    const char* expected;
};

class TextSizesDropJoin : public ::testing::TestWithParam<DropJoinCase> {};

TEST_P(TextSizesDropJoin, DropAndItsWord) {
    const DropJoinCase& c = GetParam();
    const float dropSize = 46, x = 40 + 0.5f * dropSize + c.gapEm * 12;
    std::vector<Shown> runs{{dropSize, 40, 128, c.drop},
                            {12, x, 100, c.first},
                            {12, x, 114, "the trust has agreed to it"},
                            {12, x, 128, "during the coming season"},
                            {12, 40, 142, "and the harbour master will mark it."}};
    if (c.frameBeside) {  // two lines beside, each between two of the stack
        runs.push_back({12, 330, 107, "Berth fees are due by the end"});
        runs.push_back({12, 330, 121, "of March each year."});
    }
    std::string tail = "|the trust has agreed to it|during the coming season|and the harbour master will mark it.|";
    if (c.frameBeside) tail += "|Berth fees are due by the end|of March each year.|";
    EXPECT_EQ(textOf(runs), std::string(c.expected) + tail) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextSizesDropJoin,
    ::testing::Values(DropJoinCase{"capital 0.2 em off", "T", "hank you for your letter", 0.2f, false,
                                   "Thank you for your letter"},
                      DropJoinCase{"capital 0.9 em off", "T", "hank you for your letter", 0.9f, false,
                                   "Thank you for your letter"},
                      DropJoinCase{"capital 1.1 em off", "T", "hank you for your letter", 1.1f, false,
                                   "T hank you for your letter"},
                      DropJoinCase{"capital before a capital", "A", "NNUAL REPORT of the trust", 0.2f, false,
                                   "A NNUAL REPORT of the trust"},
                      DropJoinCase{"number", "7", "seven ways to read", 0.2f, false, "7 seven ways to read"},
                      DropJoinCase{"a frame beside the stack", "T", "hank you for your letter", 0.2f, true,
                                   "Thank you for your letter"}),
    [](const ::testing::TestParamInfo<DropJoinCase>& info) { return "case" + std::to_string(info.index); });

// A 72 pt headline beside a column of 10 pt text whose lines sit within its height.
TEST(TextSizes, HeadlineBesideAColumn) {
    std::vector<Shown> runs{{72, 40, 100, "News"}};
    const char* lines[] = {"The first line of the column beside it", "the second line of the column",
                           "the third line of the column", "the fourth line of the column"};
    for (int i = 0; i < 4; ++i) runs.push_back({10, 220, 60 + 12.0f * i, lines[i]});
    EXPECT_EQ(textOf(runs), "News||The first line of the column beside it|the second line of the column|"
                            "the third line of the column|the fourth line of the column|");
}

}  // namespace
