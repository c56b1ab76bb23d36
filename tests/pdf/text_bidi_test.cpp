// Right-to-left lines: visual order on the page to logical order in the text.
#include <gtest/gtest.h>

#include "text/bidi.h"
#include "text/words.h"
#include "text_fixture.h"

namespace pdf::text {
namespace {

struct BidiCase {
    const char* name;
    const char* visual;   // characters left to right as placed on the page; '_' is a word break
    const char* logical;  // expected text
};

class TextBidi : public ::testing::TestWithParam<BidiCase> {};

TEST_P(TextBidi, VisualToLogical) {
    const BidiCase& c = GetParam();
    std::vector<Glyph> glyphs;
    std::vector<int32_t> items;
    for (char32_t ch : fromUtf8(c.visual)) {
        if (ch == U'_') {
            items.push_back(kSpaceItem);
            continue;
        }
        Glyph g;
        g.text = std::u32string(1, ch);
        items.push_back(static_cast<int32_t>(glyphs.size()));
        glyphs.push_back(g);
    }
    visualToLogical(items, glyphs);
    std::u32string out;
    for (int32_t it : items) out += it == kSpaceItem ? std::u32string(U" ") : glyphs[it].text;
    EXPECT_EQ(toUtf8(out), c.logical) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextBidi,
    ::testing::Values(
        BidiCase{"Latin untouched", "plain_text_(a)", "plain text (a)"},
        BidiCase{"Hebrew words", "םלוע_םולש", "שלום עולם"},
        BidiCase{"number keeps its order", "לקש_120_ריחמ", "מחיר 120 שקל"},
        BidiCase{"decimal number", "3.14_אוה", "הוא 3.14"},
        BidiCase{"Latin word inside Hebrew", "ירפס_PDF_ץבוק", "קובץ PDF ספרי"},
        BidiCase{"brackets mirrored", "(ןחבמ)_הז", "זה (מבחן)"},
        BidiCase{"Hebrew inside a Latin line", "see_םולש_here", "see שלום here"},
        BidiCase{"number inside Hebrew run in a Latin line", "see_דג_2024_בא_here", "see אב 2024 גד here"},
        BidiCase{"Arabic", "ملاعلا_ابحرم", "مرحبا العالم"},
        // Numbers: separators between digits and terminators next to them join the number.
        BidiCase{"percent after a number", "50%_החנה", "הנחה 50%"},
        BidiCase{"currency sign before a number", "דבלב_$100_ריחמ", "מחיר $100 בלבד"},
        BidiCase{"time with a colon", "12:30_העשב", "בשעה 12:30"},
        BidiCase{"numbers apart keep the line's order", "30_20_10_הרוש", "שורה 10 20 30"},
        BidiCase{"number after a Latin word reads with it", "ם_Windows_10_ש", "ש Windows 10 ם"},
        BidiCase{"Arabic-Indic digits", "١٢٣_ددعلا", "العدد ١٢٣"},
        BidiCase{"Arabic digits apart", "٥_نم_١_ةحفص", "صفحة ١ من ٥"},
        BidiCase{"Arabic decimal separator", "٣٫١٤_ةميق", "قيمة ٣٫١٤"},
        BidiCase{"extended Arabic-Indic digits", "۲۰۲۴_لاس", "سال ۲۰۲۴"},
        // Neutrals between runs of one direction take it; others take the line's.
        BidiCase{"comma between Hebrew words", "םלוע_,םולש", "שלום, עולם"},
        BidiCase{"comma inside a Hebrew run of a Latin line", "see_םלוע_,םולש_here", "see שלום, עולם here"},
        BidiCase{"punctuation between Hebrew and Latin", "he_said_םולש!_ok", "he said שלום! ok"},
        BidiCase{"Latin phrase with a comma in Hebrew", "ם_one,_two_ש", "ש one, two ם"},
        // Line direction from the ends; the majority only when the ends disagree.
        BidiCase{"Hebrew at both ends of a mostly Latin line", "ם_Hello_World_ש", "ש Hello World ם"},
        BidiCase{"Latin at both ends of a mostly Hebrew line", "a_דגהוזחטי_b", "a יטחזוהגד b"},
        BidiCase{"ends disagree: more Hebrew", "abc_םלועה_לכל_םולש", "שלום לכל העולם abc"},
        BidiCase{"ends disagree: more Latin", "tell_everyone_םולש", "tell everyone שלום"},
        // Brackets: a pair resolves together and is mirrored only when read right to left.
        BidiCase{"Latin in brackets in a Hebrew line", "ץבוק_(PDF)_הז", "זה (PDF) קובץ"},
        BidiCase{"bracketed Latin after Latin in a Hebrew line", "ם_abc_(def)_ש", "ש abc (def) ם"},
        BidiCase{"Hebrew in brackets in a Latin line", "see_(םולש)_here", "see (שלום) here"},
        BidiCase{"brackets inside a Hebrew run of a Latin line", "see_וה_(דג)_בא_here", "see אב (גד) הו here"},
        BidiCase{"square brackets and guillemets", "«ןחבמ»_[א]", "[א] «מבחן»"},
        BidiCase{"number in brackets", "(3)_ףיעס", "סעיף (3)"},
        // Marks are placed over their letter, after it in visual order; they follow it.
        BidiCase{"Hebrew points", "\u05DD\u05D5\u05B9\u05DC\u05E9\u05C1\u05B8",
                 "\u05E9\u05C1\u05B8\u05DC\u05D5\u05B9\u05DD"},
        BidiCase{"Arabic vowel sign", "\u064A\u0628\u064A\u0628\u062D\u064E", "\u062D\u064E\u0628\u064A\u0628\u064A"},
        BidiCase{"Latin accent stays after its letter", "\u05D0_e\u0301t\u0301e_\u05D1", "\u05D1 e\u0301t\u0301e \u05D0"}),
    [](const ::testing::TestParamInfo<BidiCase>& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace pdf::text
