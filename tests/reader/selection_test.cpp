// The selection's pure parts (view/selection.h): hit-testing a page's text map, word and line
// expansion, and the text of a range across pages.
#include <gtest/gtest.h>

#include <map>

#include "view/selection.h"

using reader::TextPoint;
using reader::TextRange;

namespace {

// A map of one line per string, characters 10 points wide and 10 high, lines 20 points apart,
// starting at (100, 100); line ends (and blanks, as the engine puts them between words) have no
// box. rtl: the line's characters run right to left; down: they run down the page.
pdf::TextMap lineMap(const std::vector<std::u32string>& lines, bool rtl = false, bool down = false) {
    // text, boxes and glyphs run in parallel, with one entry for each character, line ends
    // included, so an index into text also picks the box.
    pdf::TextMap m;
    for (size_t l = 0; l < lines.size(); ++l) {
        const std::u32string& s = lines[l];
        for (size_t i = 0; i < s.size(); ++i) {
            m.text.push_back(s[i]);
            pdf::TextMap::Box b;
            if (s[i] != U' ') {
                // With rtl the first character gets the largest step: in "abc", a has step 2 and
                // spans x 120 to 130, while c spans 100 to 110.
                const float step = rtl ? float(s.size() - 1 - i) : float(i);
                if (down) b = {100 - 20.0f * l, 100 + 10 * step, 110 - 20.0f * l, 110 + 10 * step};
                else b = {100 + 10 * step, 100 + 20.0f * l, 110 + 10 * step, 110 + 20.0f * l};
            }
            m.boxes.push_back(b);
            m.glyphs.push_back(s[i] == U' ' ? -1 : int32_t(m.text.size()));
        }
        m.text += U"\r\n";
        // The two line-end characters get a default box and glyph -1, which keeps the arrays equal
        // in length. The six characters of "abc de" plus two put the next line at index 8.
        m.boxes.resize(m.text.size());
        m.glyphs.resize(m.text.size(), -1);
    }
    return m;
}

TEST(Selection, HitFindsTheCharacterUnderOrNearestThePoint) {
    const pdf::TextMap m = lineMap({U"abc de", U"fgh"});  // line 2 starts at index 8
    struct Case {
        const char* name;
        float x, y;
        int character;
    } const cases[] = {
        {"inside a", 105, 105, 0},
        {"inside e", 155, 105, 5},
        {"second line", 115, 125, 9},
        {"left margin of line 1", 20, 104, 0},
        {"past the end of line 2", 400, 126, 10},
        {"above the page's text", 125, 10, 2},
        {"in the blank between words: a neighbour", 135, 105, 2},
        {"between the lines, nearer the second", 105, 118, 8},
    };
    for (const Case& c : cases) EXPECT_EQ(reader::hitCharacter(m, c.x, c.y), c.character) << c.name;
    EXPECT_EQ(reader::hitCharacter(pdf::TextMap{}, 1, 1), -1);
    EXPECT_EQ(reader::hitCaret(lineMap({U" "}), 1, 1), -1) << "no character has a box";
}

TEST(Selection, CaretGoesAfterACharacterPastItsMiddleInReadingDirection) {
    struct Case {
        const char* name;
        bool rtl, down;
        float x, y;
        int caret;
    } const cases[] = {
        {"left half of b", false, false, 112, 105, 1},
        {"right half of b", false, false, 118, 105, 2},
        {"right half of the last character", false, false, 128, 105, 3},
        {"right to left: right half of the first", true, false, 128, 105, 0},
        {"right to left: left half of the first", true, false, 122, 105, 1},
        {"right to left: left half of the last", true, false, 102, 105, 3},
        {"down the page: upper half of b", false, true, 105, 112, 1},
        {"down the page: lower half of b", false, true, 105, 118, 2},
    };
    // A caret is a position between characters: b spans 110 to 120, so x 112 gives 1 (before b)
    // and 118 gives 2 (after it). Right to left, a spans 120 to 130 and is entered from its right
    // side, so 128 gives 0 and 122 gives 1.
    for (const Case& c : cases) EXPECT_EQ(reader::hitCaret(lineMap({U"abc"}, c.rtl, c.down), c.x, c.y), c.caret) << c.name;
}

TEST(Selection, WordAndLineExpansion) {
    const std::u32string text = U"Hello, big_world 42\r\n\u4E2D\u6587 end\r\n\r\nlast";
    struct Case {
        const char* name;
        int at;
        std::u32string word, line;
    } const cases[] = {
        {"a letter", 1, U"Hello", U"Hello, big_world 42"},
        {"punctuation", 5, U",", U"Hello, big_world 42"},
        {"a blank", 6, U" ", U"Hello, big_world 42"},
        {"an underscore joins", 9, U"big_world", U"Hello, big_world 42"},
        {"digits", 18, U"42", U"Hello, big_world 42"},
        {"CJK", 21, U"\u4E2D\u6587", U"\u4E2D\u6587 end"},
        {"line end", 19, U"\r", U""},
        {"empty line", 29, U"\r", U""},
        {"last line without an end", 33, U"last", U"last"},
    };
    for (const Case& c : cases) {
        // Both functions return a start and an exclusive end. At index 19 the word is the carriage
        // return itself, while the line comes back empty although text stands before it.
        const auto w = reader::wordAt(text, c.at);
        EXPECT_EQ(text.substr(w.first, w.second - w.first), c.word) << c.name;
        const auto l = reader::lineAt(text, c.at);
        EXPECT_EQ(text.substr(l.first, l.second - l.first), c.line) << c.name;
    }
    for (int outside : {-1, int(text.size())}) {
        EXPECT_EQ(reader::wordAt(text, outside), std::make_pair(0, 0));
        EXPECT_EQ(reader::lineAt(text, outside), std::make_pair(0, 0));
    }
}

TEST(Selection, RangeIsOrderedAndHoldsItsCharacters) {
    const TextRange r = reader::rangeBetween(TextPoint{2, 5}, TextPoint{1, 7});
    EXPECT_EQ(r.from, (TextPoint{1, 7}));
    EXPECT_EQ(r.to, (TextPoint{2, 5}));
    EXPECT_FALSE(r.empty());
    EXPECT_TRUE(reader::rangeBetween(TextPoint{1, 3}, TextPoint{1, 3}).empty());
    EXPECT_FALSE(reader::rangeHolds(r, 1, 6));
    EXPECT_TRUE(reader::rangeHolds(r, 1, 7));
    // On a page before the range's last one, every index from the start on is held, with no check
    // against the page's length. The end is exclusive, so {2, 5} itself is not held.
    EXPECT_TRUE(reader::rangeHolds(r, 1, 900));
    EXPECT_TRUE(reader::rangeHolds(r, 2, 4));
    EXPECT_FALSE(reader::rangeHolds(r, 2, 5));
    EXPECT_FALSE(reader::rangeHolds(r, 0, 10));
}

TEST(Selection, RangeTextJoinsPagesAsTheDocumentTextDoes) {
    // Page 2 is empty; the document's text is "one two\r\n\r\nthree\r\n\r\nfour\r\n" (page 4
    // without a final line end gets one).
    const std::map<int, std::u32string> pages = {{0, U"one two\r\n"}, {1, U"three\r\n"}, {2, U""}, {3, U"four"}};
    // Pages are zero-based here. at() throws for a page that is not in the map, so a range that
    // reads beyond page 3 fails the test.
    const auto page = [&](int i) { return pages.at(i); };
    struct Case {
        const char* name;
        TextPoint from, to;
        std::u32string text;
    } const cases[] = {
        {"inside one page", {0, 4}, {0, 7}, U"two"},
        {"a page's end and the empty line", {0, 4}, {1, 0}, U"two\r\n\r\n"},
        {"into the next page", {0, 4}, {1, 3}, U"two\r\n\r\nthr"},
        {"over an empty page", {1, 0}, {3, 2}, U"three\r\n\r\nfo"},
        {"a whole last page gets its line end", {3, 0}, {3, 6}, U"four\r\n"},
        {"from an empty page", {2, 0}, {3, 4}, U"four"},
        {"empty", {1, 2}, {1, 2}, U""},
    };
    // {0, 4} to {1, 3} takes "two\r\n" from page 0, one \r\n between the pages, then "thr". The
    // empty page 2 adds neither text nor a second separator. An end of 6 on "four", which has 4
    // characters, takes in the added line end.
    for (const Case& c : cases) EXPECT_EQ(reader::rangeText(TextRange{c.from, c.to}, page), c.text) << c.name;
}

}  // namespace
