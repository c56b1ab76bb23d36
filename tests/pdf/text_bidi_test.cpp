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
        BidiCase{"Arabic", "ملاعلا_ابحرم", "مرحبا العالم"}),
    [](const ::testing::TestParamInfo<BidiCase>& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace pdf::text
