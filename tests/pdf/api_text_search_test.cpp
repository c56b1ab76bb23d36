// Finding words in page text: folding, blanks across line ends, ranges in the original text, and
// the walk through a document's pages for next and previous.
#include <gtest/gtest.h>

#include <map>

#include "api/text_search.h"

namespace {

using pdf::PageMatch;
using pdf::TextRange;
using pdf::TextSearch;

// In the block from 0x100 a capital is even at 0x100 but odd at 0x141, and 0x178 folds out of the
// block to 0xFF, so no single "add one" or parity rule passes these rows. Signs and letters
// without a simple fold have to come back unchanged.
TEST(TextSearch, FoldsSimpleCasesBeyondAscii) {
    struct Case { char32_t in, out; const char* what; };
    const Case cases[] = {
        {U'A', U'a', "ASCII capital"}, {U'z', U'z', "ASCII small"}, {U'@', U'@', "ASCII sign"},
        {0xC9, 0xE9, "E acute"}, {0xD7, 0xD7, "multiplication sign has no case"}, {0xDE, 0xFE, "thorn"},
        {0xDF, 0xDF, "sharp s stays"}, {0xB5, 0x3BC, "micro sign is mu"},
        {0x100, 0x101, "A macron"}, {0x141, 0x142, "L stroke (odd capital)"}, {0x178, 0xFF, "Y diaeresis"},
        {0x17D, 0x17E, "Z caron"}, {0x17F, U's', "long s"}, {0x131, 0x131, "dotless i stays"},
        {0x391, 0x3B1, "Alpha"}, {0x3A3, 0x3C3, "Sigma"}, {0x3C2, 0x3C3, "final sigma"}, {0x3A9, 0x3C9, "Omega"},
        {0x386, 0x3AC, "Alpha tonos"}, {0x38F, 0x3CE, "Omega tonos"},
        {0x410, 0x430, "Cyrillic A"}, {0x42F, 0x44F, "Ya"}, {0x401, 0x451, "Io"}, {0x462, 0x463, "Yat"},
        {0x490, 0x491, "Ghe upturn"}, {0x4C1, 0x4C2, "Zhe breve (odd capital)"}, {0x4C0, 0x4CF, "palochka"},
        {0x531, 0x561, "Armenian Ayb"}, {0x1E9E, 0xDF, "capital sharp s"}, {0x1EA0, 0x1EA1, "A dot below"},
        {0xFF21, 0xFF41, "fullwidth A"},
        {0x4E2D, 0x4E2D, "CJK has no case"}, {0x3042, 0x3042, "kana has no case"},
    };
    // Casting to integers makes a failure print code points as numbers, and the row's name tells
    // which case it was.
    for (const Case& c : cases) EXPECT_EQ(uint32_t(pdf::foldCase(c.in)), uint32_t(c.out)) << c.what;
}

struct FindCase {
    const char* what;
    std::u32string text, needle;
    bool matchCase;
    // Half-open ranges, in order, counted in code points of the text as given: "the" at the start
    // is {0, 3}. An empty list means no match.
    std::vector<TextRange> expected;
};

TEST(TextSearch, FindsEveryMatchAsARangeOfTheOriginalText) {
    // Ranges count the original characters, not the folded ones. In "the quick\r\nbrown fox" the
    // match starts at 4, the line end takes 9 and 10, and "brown" ends before 16, so an
    // 11-character needle gives a range of 12. A trailing blank in the needle must be met by a
    // blank in the text: "fox " skips "foxes" and takes in both characters of the final \r\n,
    // giving {10, 15}.
    const FindCase cases[] = {
        {"plain", U"the fox and the dog", U"the", false, {{0, 3}, {12, 15}}},
        {"case folded", U"The THE tHe", U"the", false, {{0, 3}, {4, 7}, {8, 11}}},
        {"case kept", U"The THE the", U"the", true, {{8, 11}}},
        {"needle folded too", U"quick fox", U"QUICK", false, {{0, 5}}},
        {"Latin-1", U"Caf\u00C9 caf\u00E9", U"CAF\u00C9", false, {{0, 4}, {5, 9}}},
        {"Greek final sigma", U"\u039F\u0394\u039F\u03A3 \u03BF\u03B4\u03BF\u03C2", U"\u03BF\u03B4\u03BF\u03C3", false,
         {{0, 4}, {5, 9}}},
        {"Cyrillic", U"\u041C\u041E\u0421\u041A\u0412\u0410 \u043C\u043E\u0441\u043A\u0432\u0430",
         U"\u043C\u043E\u0441\u043A\u0432\u0430", false, {{0, 6}, {7, 13}}},
        {"CJK", U"\u8B80\u53D6\u6A94\u6848\u6E2C\u8A66", U"\u6A94\u6848", false, {{2, 4}}},
        {"across a line end", U"the quick\r\nbrown fox", U"quick brown", false, {{4, 16}}},
        {"blank runs are one blank", U"a  \t b a b", U"a b", false, {{0, 6}, {7, 10}}},
        {"needle blank runs too", U"a b", U"a   b", false, {{0, 3}}},
        {"a blank needs a blank", U"ab a b", U"a b", false, {{3, 6}}},
        {"needle with a trailing blank", U"fox foxes fox\r\n", U"fox ", false, {{0, 4}, {10, 15}}},
        {"no overlap", U"aaaa", U"aa", false, {{0, 2}, {2, 4}}},
        {"not found", U"the quick brown fox", U"cat", false, {}},
        {"needle longer than text", U"ab", U"abc", false, {}},
        {"empty needle", U"anything", U"", false, {}},
        {"blanks only", U"a b", U"  \r\n", false, {}},
        {"empty text", U"", U"a", false, {}},
    };
    for (const FindCase& c : cases) {
        const TextSearch search(c.needle, c.matchCase);
        // Comparing whole vectors checks the number and order of matches too, so an extra
        // overlapping {1, 3} in "aaaa" would fail.
        EXPECT_EQ(search.findAll(c.text), c.expected) << c.what;
    }
}

TEST(TextSearch, EmptyNeedlesAreEmpty) {
    EXPECT_TRUE(TextSearch(U"", false).empty());
    // U+3000, the ideographic space, counts as a blank like the ASCII ones, and keeping case makes
    // no difference to that.
    EXPECT_TRUE(TextSearch(U" \r\n\u3000", true).empty());
    EXPECT_FALSE(TextSearch(U" x ", false).empty());
}

// A document as each page's matches.
class Pages {
public:
    // The count is given apart from the map because the map holds only pages with matches; the
    // pages it leaves out still exist and have to be walked.
    explicit Pages(std::map<int, std::vector<TextRange>> m, int count) : m_(std::move(m)), count_(count) {}
    std::optional<PageMatch> find(int start, std::optional<PageMatch> current, bool forward) {
        // The callback checks that the walk asks only for pages that exist, and counts each
        // request. It uses EXPECT because gtest's ASSERT macros need a function returning void,
        // and this one returns the page's matches. A page not in the map gives an empty list.
        return pdf::findInPages(count_, start, current, forward, [&](int page) {
            ++reads_;
            EXPECT_GE(page, 0);
            EXPECT_LT(page, count_);
            const auto it = m_.find(page);
            return it == m_.end() ? std::vector<TextRange>{} : it->second;
        });
    }
    // Adds up over all searches on the same object and is never reset, so a test that makes two
    // searches expects twice the pages.
    int reads() const { return reads_; }

private:
    std::map<int, std::vector<TextRange>> m_;
    int count_;
    int reads_ = 0;
};

PageMatch at(int page, std::size_t b, std::size_t e) { return PageMatch{page, TextRange{b, e}}; }

TEST(TextSearch, NextWalksForwardAndWrapsAroundOnce) {
    // Six pages, 0 to 5, of which only 1 and 4 have matches, so each walk also has to cross empty
    // pages.
    Pages doc({{1, {{0, 3}, {10, 13}}}, {4, {{5, 8}}}}, 6);
    // No current match: from the top of the start page on.
    EXPECT_EQ(doc.find(0, std::nullopt, true), at(1, 0, 3));
    EXPECT_EQ(doc.find(1, std::nullopt, true), at(1, 0, 3));
    EXPECT_EQ(doc.find(2, std::nullopt, true), at(4, 5, 8));
    EXPECT_EQ(doc.find(5, std::nullopt, true), at(1, 0, 3));  // wraps past the last page
    // From a match: the next on its page, then the next pages, then round to the first.
    EXPECT_EQ(doc.find(0, at(1, 0, 3), true), at(1, 10, 13));
    // The current match decides where to go on, not the start page: starting afresh from page 0
    // would give the first match on page 1 again.
    EXPECT_EQ(doc.find(0, at(1, 10, 13), true), at(4, 5, 8));
    EXPECT_EQ(doc.find(0, at(4, 5, 8), true), at(1, 0, 3));
}

TEST(TextSearch, PreviousWalksBackwardAndWrapsAroundOnce) {
    Pages doc({{1, {{0, 3}, {10, 13}}}, {4, {{5, 8}}}}, 6);
    EXPECT_EQ(doc.find(5, std::nullopt, false), at(4, 5, 8));
    EXPECT_EQ(doc.find(3, std::nullopt, false), at(1, 10, 13));  // from the bottom of the start page back
    EXPECT_EQ(doc.find(0, std::nullopt, false), at(4, 5, 8));   // wraps past the first page
    EXPECT_EQ(doc.find(0, at(1, 10, 13), false), at(1, 0, 3));
    EXPECT_EQ(doc.find(0, at(1, 0, 3), false), at(4, 5, 8));
    // Going back onto another page lands on its last match, {10, 13}, not its first.
    EXPECT_EQ(doc.find(0, at(4, 5, 8), false), at(1, 10, 13));
}

TEST(TextSearch, OneMatchComesBackToItselfAndNoneIsNothing) {
    Pages one({{2, {{4, 7}}}}, 5);
    // The walk passes pages 3, 4, 0 and 1 and only then accepts the match it started from, so a
    // lone match is found again rather than reported as nothing.
    EXPECT_EQ(one.find(0, at(2, 4, 7), true), at(2, 4, 7));
    EXPECT_EQ(one.find(0, at(2, 4, 7), false), at(2, 4, 7));
    EXPECT_EQ(one.reads(), 2 * 5);  // every page once per search, the match's page not twice

    // Without any match the walk has to stop by itself after one round, here 7 reads per search.
    Pages none({}, 7);
    EXPECT_EQ(none.find(3, std::nullopt, true), std::nullopt);
    EXPECT_EQ(none.find(3, std::nullopt, false), std::nullopt);
    EXPECT_EQ(none.reads(), 2 * 7);

    // With no pages there is no valid index to ask for, so the result must come without a single
    // read.
    Pages empty({}, 0);
    EXPECT_EQ(empty.find(0, std::nullopt, true), std::nullopt);
    EXPECT_EQ(empty.reads(), 0);
}

TEST(TextSearch, StartPageAndStaleMatchesOutOfRangeAreKeptInside) {
    // Matches on the first and last pages tell clamping from wrapping: 99 taken round to page 0
    // would give {1, 2} there instead of the match on page 3. In the last check page 12 does not
    // exist, so the search starts afresh at page 1 and reaches page 3.
    Pages doc({{0, {{1, 2}}}, {3, {{0, 1}}}}, 4);
    EXPECT_EQ(doc.find(99, std::nullopt, true), at(3, 0, 1));  // clamped to the last page
    EXPECT_EQ(doc.find(-4, std::nullopt, false), at(0, 1, 2));  // clamped to the first page
    // A match on a page the document no longer has counts as no match.
    EXPECT_EQ(doc.find(1, at(12, 0, 1), true), at(3, 0, 1));
}

}  // namespace
