// UTF conversions and the per-character normalisation of glyph text.
#include <gtest/gtest.h>

#include "text/normalize.h"
#include "text/script.h"
#include "api/unicode.h"
#include "core/unicode.h"

namespace pdf::text {
namespace {

// One code point for each UTF-8 length, one to four bytes, and a second two-byte one from Hebrew.
TEST(TextUnicode, Utf8RoundTrip) {
    std::u32string all = U"A\u00E9\u4E2D\U0001F600\u05E9";
    std::string bytes = toUtf8(all);
    // The bytes are spelled out so that an encoder and a decoder with matching errors cannot pass
    // on the round trip alone.
    EXPECT_EQ(bytes, "A\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\xD7\xA9");
    EXPECT_EQ(fromUtf8(bytes), all);
}

TEST(TextUnicode, Utf16SurrogatesAndInvalidCodePoints) {
    EXPECT_EQ(toUtf16(U"a\u4E2D"), u"a\u4E2D");
    // U+20BB7 less 0x10000 is 0x10BB7: its upper ten bits, 0x42, give D842 and its lower ten,
    // 0x3B7, give DFB7.
    EXPECT_EQ(toUtf16(std::u32string(1, 0x20BB7)), std::u16string({0xD842, 0xDFB7}));
    // A surrogate value and one past U+10FFFF become one U+FFFD each, and the x behind them
    // survives.
    EXPECT_EQ(toUtf16(std::u32string({0xD800, 0x110000, 'x'})), std::u16string({0xFFFD, 0xFFFD, 'x'}));
    EXPECT_EQ(toUtf8(std::u32string({0xDFFF})), "\xEF\xBF\xBD");
}

TEST(TextUnicode, Utf16Decoding) {
    EXPECT_EQ(fromUtf16(u"a\u4E2D"), U"a\u4E2D");
    // The x shows that a pair uses up exactly two units.
    EXPECT_EQ(fromUtf16(std::u16string({0xD842, 0xDFB7, 'x'})), std::u32string({0x20BB7, 'x'}));
    // Unpaired halves: a high one at the end or before a non-surrogate, a low one alone.
    EXPECT_EQ(fromUtf16(std::u16string({'a', 0xD800})), U"a\uFFFD");
    // The b must not be swallowed as the missing low half.
    EXPECT_EQ(fromUtf16(std::u16string({0xD800, 'b'})), U"\uFFFDb");
    // Two halves in the wrong order do not combine: each is replaced on its own.
    EXPECT_EQ(fromUtf16(std::u16string({0xDC00, 0xD800})), U"\uFFFD\uFFFD");
}

TEST(TextUnicode, FrontEndsGetTheSameEncoders) {
    // The api door hands on the one implementation: same bytes as the engine's own.
    const std::u32string all = U"A\u00E9\u4E2D\U0001F600";
    EXPECT_EQ(pdf::api::toUtf8(all), toUtf8(all));
    EXPECT_EQ(pdf::api::toUtf16(all), toUtf16(all));
    // The decoders are checked by a round trip; U+1F600 makes it pass through a surrogate pair.
    EXPECT_EQ(pdf::api::fromUtf16(pdf::api::toUtf16(all)), all);
    EXPECT_EQ(pdf::api::fromUtf8(pdf::api::toUtf8(all)), all);
}

struct BadUtf8Case {
    const char* name;
    // A hex escape runs on as long as hex digits follow, so the plain letter after one has to lie
    // outside a-f, as the z in the cases does.
    std::string bytes;
    // One U+FFFD stands for a whole malformed sequence: a decoder that replaces byte by byte fails
    // the longer cases.
    std::u32string expected;
};

class TextUnicodeBadUtf8 : public ::testing::TestWithParam<BadUtf8Case> {};

TEST_P(TextUnicodeBadUtf8, Replaced) {
    const BadUtf8Case& c = GetParam();
    EXPECT_EQ(fromUtf8(c.bytes), c.expected) << c.name;
}

// Three cases have well-formed bit patterns but forbidden values: C0 AF would give 0x2F, ED A0 80
// would give 0xD800 and F4 90 80 80 would give 0x110000. Test names take only letters, digits and
// underscores, hence the index; the readable name goes into the failure message.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextUnicodeBadUtf8,
    ::testing::Values(BadUtf8Case{"lone continuation", "a\x80z", U"a\uFFFDz"},
                      BadUtf8Case{"truncated at end", "a\xE4\xB8", U"a\uFFFD"},
                      BadUtf8Case{"truncated before ASCII", "\xE4\xB8z", U"\uFFFDz"},
                      BadUtf8Case{"overlong slash", "\xC0\xAF", U"\uFFFD"},
                      BadUtf8Case{"encoded surrogate", "\xED\xA0\x80", U"\uFFFD"},
                      BadUtf8Case{"above U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD"},
                      BadUtf8Case{"invalid lead byte", "\xFF", U"\uFFFD"}),
    [](const ::testing::TestParamInfo<BadUtf8Case>& info) { return "case" + std::to_string(info.index); });

struct NormalizeCase {
    const char* name;
    std::u32string in, out;
};

class TextNormalize : public ::testing::TestWithParam<NormalizeCase> {};

TEST_P(TextNormalize, Maps) {
    const NormalizeCase& c = GetParam();
    EXPECT_EQ(normalizeText(c.in), c.out) << c.name;
    std::u32string inPlace = c.in;  // the form that skips text no rule changes
    // The string may shrink or grow here: U+FDF2 alone turns into four letters.
    normalizeInPlace(inPlace);
    EXPECT_EQ(inPlace, c.out) << c.name;
}

// Each space maps by itself, so a tab and U+202F leave two spaces. The NUL case passes its length,
// 6, because a plain literal would end at the NUL. Invalid code points vanish here, whereas the
// UTF encoders put U+FFFD in their place.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextNormalize,
    ::testing::Values(
        NormalizeCase{"plain", U"abc", U"abc"},
        NormalizeCase{"ASCII edges", U" ~\u007F\u00A1", U" ~\u00A1"},
        NormalizeCase{"ligatures", U"\uFB00\uFB01\uFB02\uFB03\uFB04\uFB05\uFB06", U"fffiflffifflstst"},
        NormalizeCase{"Kangxi radicals", U"\u2F00\u2F08\u2FD5", U"\u4E00\u4EBA\u9FA0"},
        NormalizeCase{"radical supplement", U"\u2E9F\u2EF3", U"\u6BCD\u9F9F"},
        NormalizeCase{"radical supplement without equivalent stays", U"\u2E80", U"\u2E80"},
        NormalizeCase{"vertical forms", U"\uFE35\uFE36\uFE41\uFE42\uFE10\uFE12", U"\uFF08\uFF09\u300C\u300D\uFF0C\u3002"},
        NormalizeCase{"Latin spaces fold", U"a\u00A0b\u2003c\t\u202Fd", U"a b c  d"},
        NormalizeCase{"ideographic space kept", U"\u3000\u4E2D", U"\u3000\u4E2D"},
        NormalizeCase{"controls and NUL dropped", std::u32string(U"a\0b\u0007\u0085c", 6), U"abc"},
        NormalizeCase{"zero width dropped", U"a\u200Bb\uFEFF", U"ab"},
        NormalizeCase{"soft hyphen kept for the line stage", U"a\u00ADb", U"a\u00ADb"},
        NormalizeCase{"Arabic presentation forms", U"\uFEB3\uFEFB", U"\u0633\u0644\u0627"},
        NormalizeCase{"Arabic joining forms of one letter", U"\uFE91\uFE92\uFE90\uFE8F", U"\u0628\u0628\u0628\u0628"},
        NormalizeCase{"Arabic forms A and lam-alef with hamza", U"\uFB58\uFEF7\uFDF2", U"\u067E\u0644\u0623\u0627\u0644\u0644\u0647"},
        NormalizeCase{"invalid code points dropped", std::u32string({0xD800, 'x', 0x110000}), U"x"}),
    [](const ::testing::TestParamInfo<NormalizeCase>& info) { return "case" + std::to_string(info.index); });

TEST(TextScript, Classes) {
    EXPECT_TRUE(isCjk(U'中'));
    EXPECT_TRUE(isCjk(U'。'));
    EXPECT_TRUE(isCjk(U'カ'));
    EXPECT_TRUE(isCjk(U'ㄅ'));
    // Beyond U+FFFF, so a test of the 16-bit ranges alone would miss it.
    EXPECT_TRUE(isCjk(0x20BB7));
    EXPECT_FALSE(isCjk(U'a'));
    EXPECT_TRUE(isRtl(U'ש'));
    EXPECT_TRUE(isRtl(U'م'));
    // Digits are neither right-to-left nor strongly left-to-right.
    EXPECT_FALSE(isRtl(U'1'));
    EXPECT_TRUE(isStrongLtr(U'é'));
    EXPECT_FALSE(isStrongLtr(U'7'));
    // CJK by isCjk, yet without a strong direction: the two predicates are independent.
    EXPECT_FALSE(isStrongLtr(U'。'));
}

TEST(TextScript, BidiTypes) {
    struct Case {
        char32_t c;
        BidiType t;
    };
    // Digits differ by range: U+06F4 counts as EN like ASCII digits, U+0663 as AN. Arabic letters
    // share R with Hebrew, presentation forms included.
    const Case cases[] = {
        {U'a', BidiType::L},  {U'é', BidiType::L},     {U'中', BidiType::L},      {U'ש', BidiType::R},
        {U'م', BidiType::R},   {0xFEFB, BidiType::R},   {U'7', BidiType::EN},     {U'۴', BidiType::EN},
        {U'²', BidiType::EN},  {U'٣', BidiType::AN},    {0x066B, BidiType::AN},   {U'-', BidiType::ES},
        {U'+', BidiType::ES},  {U',', BidiType::CS},    {U':', BidiType::CS},     {0x060C, BidiType::CS},
        {U'%', BidiType::ET},  {U'$', BidiType::ET},    {U'€', BidiType::ET},     {U'₪', BidiType::ET},
        {0x066A, BidiType::ET}, {U' ', BidiType::WS},   {U'(', BidiType::ON},     {U'!', BidiType::ON},
        {U'。', BidiType::ON},
    };
    // A failure does not stop the loop, and the printed code point tells which row it was.
    for (const Case& c : cases) EXPECT_EQ(bidiType(c.c), c.t) << static_cast<uint32_t>(c.c);
    EXPECT_EQ(mirrored(U'('), U')');
    EXPECT_EQ(mirrored(U'»'), U'«');
    // A character without a mirror image comes back unchanged.
    EXPECT_EQ(mirrored(U'a'), U'a');
    EXPECT_TRUE(isOpeningBracket(U'['));
    EXPECT_FALSE(isOpeningBracket(U']'));
    // Unicode mirrors this sign too, but it does not count as a bracket.
    EXPECT_FALSE(isOpeningBracket(U'<'));
}

}  // namespace
}  // namespace pdf::text
