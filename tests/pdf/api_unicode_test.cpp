// The front door's text conversions: names a front end passes in as UTF-16 (a named
// destination typed by a host) reach the engine as the same code points.
#include <gtest/gtest.h>

#include "api/unicode.h"

namespace {

struct Utf16Case {
    const char* name;
    std::u16string in;
    std::u32string expected;
};

TEST(ApiUnicode, FromUtf16JoinsPairsAndReplacesLoneSurrogates) {
    const Utf16Case cases[] = {
        {"plain", u"Chapter 1", U"Chapter 1"},
        {"pair", std::u16string({0xD842, 0xDFB7, 'x'}), std::u32string({0x20BB7, 'x'})},
        {"lone high at end", std::u16string({'a', 0xD842}), std::u32string({'a', 0xFFFD})},
        {"high before a non-low", std::u16string({0xD842, 'b'}), std::u32string({0xFFFD, 'b'})},
        {"lone low", std::u16string({0xDFB7, 'c'}), std::u32string({0xFFFD, 'c'})},
        {"empty", u"", U""},
    };
    for (const Utf16Case& c : cases) EXPECT_EQ(pdf::api::fromUtf16(c.in), c.expected) << c.name;
}

TEST(ApiUnicode, RoundTripThroughTheEncoders) {
    const std::u32string text = U"A\u00E9\u4E2D\U0001F600";
    EXPECT_EQ(pdf::api::fromUtf16(pdf::api::toUtf16(text)), text);
    EXPECT_EQ(pdf::api::toUtf8(pdf::api::fromUtf16(u"\u00E9")), "\xC3\xA9");
}

}  // namespace
