// Word gaps in text drawn the way PostScript converters and other producers draw justified
// lines: glyph by glyph, in pieces with kerning-sized and word-sized moves, word gaps made by
// character spacing on the glyphs around them, kerning made by a space glyph that word spacing
// narrows. Tiny hand-written pages through the whole engine, cases on both sides of kWordGap.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "api/document.h"
#include "fixtures/content/test_fonts.h"
#include "pdf_builder.h"
#include "core/unicode.h"

namespace {

using pdftest::PageSpec;

// All glyphs of F1 are 500 wide and its space 250; F2 is monospaced at 600. Size 10 throughout,
// so one em is 10 points and a move of 1.7 points is 0.17 em.
std::string textOf(const std::string& ops) {
    std::string content = "BT /F1 10 Tf " + ops + " ET";
    auto opened = pdf::Document::openMemory(pdftest::simpleDocument({PageSpec{content, ""}}, pdftest::kFontResources,
                                                                     "[0 0 400 100]",
                                                                     {pdftest::helvetica(), pdftest::courier()}));
    if (!opened) return "(does not open: " + opened.detail + ")";
    std::string text = pdf::toUtf8(opened.value->pageText(0));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

std::string at(float x) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "1 0 0 1 %.3f 50 Tm ", x);
    return buf;
}

std::string num(float v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

// "ab", then "cd" drawn with character spacing `tc` (the gap between c and d), then "ef" set where
// d's drawing ends, as a converter justifying by character spacing writes it.
std::string charSpacingPiece(float tc, float glyph = 5) {
    return at(10) + "(ab) Tj " + num(tc) + " Tc " + at(10 + 2 * glyph) + "(cd) Tj 0 Tc " +
           at(10 + 4 * glyph + tc) + "(ef) Tj";
}

// "ab" and "cd" each glyph shown on its own, `move` points between b and c; other glyphs touch.
std::string glyphByGlyph(float move) {
    std::string ops;
    float x = 10;
    for (char c : std::string("abcd")) {
        if (c == 'c') x += move;
        ops += at(x) + "(" + std::string(1, c) + ") Tj ";
        x += 5;
    }
    return ops;
}

struct Case {
    const char* name;
    std::string ops;
    const char* expected;
};

class TextJustified : public ::testing::TestWithParam<Case> {};

TEST_P(TextJustified, WordGaps) {
    const Case& c = GetParam();
    EXPECT_EQ(textOf(c.ops), c.expected) << c.name << ": " << c.ops;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextJustified,
    ::testing::Values(
        // Word gaps made by character spacing on a two-glyph piece, the next piece where the
        // drawing ends.
        Case{"char spacing 0.3 em", charSpacingPiece(3), "abc def"},
        Case{"char spacing 0.17 em", charSpacingPiece(1.7f), "abc def"},
        Case{"char spacing 0.13 em is kerning", charSpacingPiece(1.3f), "abcdef"},
        Case{"negative char spacing is kerning", charSpacingPiece(-0.5f), "abcdef"},
        Case{"monospaced, char spacing 0.3 em", "/F2 10 Tf " + charSpacingPiece(3, 6), "abc def"},
        Case{"monospaced, char spacing 0.1 em", "/F2 10 Tf " + charSpacingPiece(1, 6), "abcdef"},
        // Character spacing over the whole line is letter spacing, not word gaps.
        Case{"letter-spaced line", at(10) + "3 Tc (SPACED TITLE) Tj", "SPACED TITLE"},
        Case{"letter-spaced word", at(10) + "2 Tc (SPACED) Tj", "SPACED"},
        // A space glyph narrowed by word spacing: kerning below a word space, a word space above.
        Case{"space narrowed to 0.03 em", at(10) + "-2.2 Tw (ab cd) Tj", "abcd"},
        Case{"space narrowed to 0.13 em", at(10) + "-1.2 Tw (ab cd) Tj", "abcd"},
        Case{"space narrowed to 0.17 em", at(10) + "-0.8 Tw (ab cd) Tj", "ab cd"},
        Case{"space widened", at(10) + "4 Tw (ab cd) Tj", "ab cd"},
        // Glyph by glyph, each placed by its own matrix.
        Case{"glyph by glyph, kerning -0.05 em", glyphByGlyph(-0.5f), "abcd"},
        Case{"glyph by glyph, kerning 0.02 em", glyphByGlyph(0.2f), "abcd"},
        Case{"glyph by glyph, 0.12 em", glyphByGlyph(1.2f), "abcd"},
        Case{"glyph by glyph, 0.18 em", glyphByGlyph(1.8f), "ab cd"},
        Case{"glyph by glyph, 0.4 em", glyphByGlyph(4), "ab cd"},
        Case{"monospaced glyph by glyph, an empty cell", "/F2 10 Tf " + at(10) + "(a) Tj " + at(16) + "(b) Tj " +
                                                             at(28) + "(c) Tj",
             "ab c"},
        // Pieces of one string array with kerning-sized and word-sized moves.
        Case{"array, kerning move", at(10) + "[(ab) 18 (cd) -60 (ef)] TJ", "abcdef"},
        Case{"array, move 0.12 em", at(10) + "[(ab) -120 (cd)] TJ", "abcd"},
        Case{"array, move 0.18 em", at(10) + "[(ab) -180 (cd)] TJ", "ab cd"},
        Case{"array, monospaced word move", "/F2 10 Tf " + at(10) + "[(ab) -300 (cd)] TJ", "ab cd"}),
    [](const ::testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

}  // namespace
