// Soft hyphens at line ends and the final shape of the text: CR LF, empty lines between blocks.
#include <gtest/gtest.h>

#include "text/hyphen.h"
#include "text/serialize.h"
#include "text_fixture.h"

namespace pdf::text {
namespace {

using testing::shown;

// Each pair is a line's UTF-8 text and its block number; neighbouring lines with the same number
// belong to one block.
std::vector<TextLine> linesOf(std::initializer_list<std::pair<const char*, uint32_t>> rows) {
    std::vector<TextLine> out;
    for (auto& [text, block] : rows) out.push_back(TextLine{fromUtf8(text), block});
    return out;
}

struct HyphenCase {
    const char* name;
    std::vector<TextLine> in;
    const char* expected;
};

class TextSoftHyphen : public ::testing::TestWithParam<HyphenCase> {};

// In the expected strings `|` stands for a line end, so `||` marks a block boundary.
TEST_P(TextSoftHyphen, Resolve) {
    // A copy, because GetParam() returns a const reference and the hyphens are resolved in place.
    HyphenCase c = GetParam();
    resolveSoftHyphens(c.in);
    EXPECT_EQ(shown(serialize(c.in)), c.expected) << c.name;
}

// A soft hyphen at a line end pulls up only the next line's first word: "a hy" and "phen here"
// give "a hyphen|here|". A line emptied that way vanishes. Tests are named by index, since gtest
// names cannot hold spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextSoftHyphen,
    ::testing::Values(
        HyphenCase{"joined with next line", linesOf({{"a hy\u00AD", 0}, {"phen here", 0}}), "a hyphen|here|"},
        HyphenCase{"trailing space after it", linesOf({{"a hy\u00AD  ", 0}, {"phen here", 0}}), "a hyphen|here|"},
        HyphenCase{"next line only the rest", linesOf({{"hy\u00AD", 0}, {"phen", 0}, {"next", 0}}), "hyphen|next|"},
        HyphenCase{"middle of a line dropped", linesOf({{"in\u00ADvisible", 0}}), "invisible|"},
        HyphenCase{"not across blocks", linesOf({{"end\u00AD", 0}, {"other block", 1}}), "end||other block|"},
        HyphenCase{"last line of the page", linesOf({{"last\u00AD", 0}}), "last|"},
        HyphenCase{"hard hyphen kept", linesOf({{"price-", 0}, {"determining", 0}}), "price-|determining|"}),
    [](const ::testing::TestParamInfo<HyphenCase>& info) { return "case" + std::to_string(info.index); });

// Trailing spaces are trimmed, and the step from block 0 to 1 adds one extra CR LF.
TEST(TextSerialize, CrLfAfterEveryLineAndEmptyLineBetweenBlocks) {
    std::u32string t = serialize(linesOf({{"one", 0}, {"two  ", 0}, {"three", 1}}));
    EXPECT_EQ(t, U"one\r\ntwo\r\n\r\nthree\r\n");
}

TEST(TextSerialize, NothingForNoLinesOrBlankLines) {
    EXPECT_EQ(serialize({}), U"");
    EXPECT_EQ(serialize(linesOf({{"   ", 0}, {"", 1}})), U"");
}

// The blank line is block 1 on its own, yet going from 0 to 2 gives one separator, not two.
TEST(TextSerialize, BlankLinesDoNotDoubleBlockSeparators) {
    std::u32string t = serialize(linesOf({{"one", 0}, {"  ", 1}, {"two", 2}}));
    EXPECT_EQ(t, U"one\r\n\r\ntwo\r\n");
}

}  // namespace
}  // namespace pdf::text
