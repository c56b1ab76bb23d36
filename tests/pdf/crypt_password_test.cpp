// Password preparation: the SASLprep profile (with normalisation form KC) for revision 6, and the
// byte forms a typed password is tried in for each revision.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/unicode.h"
#include "crypt/password.h"
#include "crypt/saslprep.h"

namespace pdf {
namespace {

TEST(CryptSaslprep, ProfileCases) {
    struct Case {
        const char* what;
        std::u32string in;
        std::optional<std::u32string> out;  // nothing: refused
    };
    const std::vector<Case> cases = {
        // The examples of the profile's own definition.
        {"soft hyphen mapped to nothing", U"I\u00ADX", U"IX"},
        {"no transformation", U"user", U"user"},
        {"case preserved", U"USER", U"USER"},
        {"compatibility: ordinal indicator", U"\u00AA", U"a"},
        {"compatibility: roman numeral", U"\u2168", U"IX"},
        {"prohibited: control character", U"\u0007", std::nullopt},
        {"bidirectional: ends in a digit", U"\u0627\u0031", std::nullopt},
        // Mapping and the other rules.
        {"non-ASCII spaces become spaces", U"a\u00A0b\u3000c", U"a b c"},
        {"zero-width joiner dropped", U"a\u200Db", U"ab"},
        {"right-to-left wholly", U"\u05D0\u05D1", U"\u05D0\u05D1"},
        {"right-to-left mixed with left-to-right", U"\u05D0a\u05D1", std::nullopt},
        {"private use prohibited", U"a\uE000", std::nullopt},
        {"unassigned allowed (a query)", U"a\U000E0080", U"a\U000E0080"},
        {"empty", U"", U""},
        // Normalisation form KC: decomposition, canonical order, composition.
        {"decomposed accent composes", U"e\u0301", U"\u00E9"},
        {"ligature expands", U"\uFB01", U"fi"},
        {"full-width letter", U"\uFF21", U"A"},
        {"hangul jamo compose", U"\u1100\u1161\u11A8", U"\uAC01"},
        {"hangul syllable stays", U"\uAC01", U"\uAC01"},
        // Dot below (class 220) sorts before circumflex (230); both compose onto the a.
        {"marks reordered, then composed", U"a\u0302\u0323", U"\u1EAD"},
        // A second acute is blocked by the first (same class): it stays a mark.
        {"blocked mark stays", U"e\u0301\u0301", U"\u00E9\u0301"},
        {"composition exclusion stays decomposed", U"\u0958", U"\u0915\u093C"},
        {"singleton decomposes", U"\u212B", U"\u00C5"},
        {"leading mark left alone", U"\u0301e", U"\u0301e"},
    };
    for (const Case& c : cases) {
        auto got = saslprep(c.in);
        ASSERT_EQ(got.has_value(), c.out.has_value()) << c.what;
        if (got) EXPECT_EQ(toUtf8(std::u32string(got->begin(), got->end())), toUtf8(*c.out)) << c.what;
    }
}

TEST(CryptPassword, FormsTriedPerRevision) {
    struct Case {
        const char* what;
        std::string typed;
        int revision;
        std::vector<std::string> tried;
    };
    const std::string long200(200, 'x');
    const std::vector<Case> cases = {
        {"empty", "", 4, {""}},
        {"ASCII, legacy", "secret", 3, {"secret"}},
        {"Latin-1 letters in the document encoding", "p\xC3\xA4ss", 4, {"p\xE4ss", "p\xC3\xA4ss"}},
        {"euro sign has its own byte", "\xE2\x82\xAC", 2, {"\xA0", "\xE2\x82\xAC"}},
        {"not encodable: only as typed", "\xE4\xB8\xAD", 4, {"\xE4\xB8\xAD"}},
        {"legacy cut to 32 bytes", long200, 4, {std::string(32, 'x')}},
        {"revision 6 prepared first", "e\xCC\x81", 6, {"\xC3\xA9", "e\xCC\x81"}},
        {"revision 6 refused by the profile: as typed", "a\x07", 6, {"a\x07"}},
        {"revision 5 is not prepared", "e\xCC\x81", 5, {"e\xCC\x81"}},
        {"unicode cut to 127 bytes", long200, 6, {std::string(127, 'x')}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> tried;
        for (const Secret& s : passwordCandidates(c.typed, c.revision)) tried.emplace_back(s.view());
        EXPECT_EQ(tried, c.tried) << c.what;
    }
}

}  // namespace
}  // namespace pdf
