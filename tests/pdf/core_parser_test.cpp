// Tokenizer and object parser: the cases that break hand-written and damaged files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/parser.h"

using namespace pdf;

namespace {
// Uses EXPECT because ASSERT cannot be used in a function that returns a value. Only the first
// item is read, and whatever follows it goes unchecked. Callers use the result after the parser
// and the temporary source string are gone, so the object must own its bytes.
Object parseOne(const std::string& s, ParseMode mode = ParseMode::File) {
    Parser p(s, mode);
    Item it;
    EXPECT_TRUE(p.next(it)) << s;
    EXPECT_EQ(it.kind, Item::Kind::Object) << s;
    return it.object;
}
}  // namespace

TEST(CoreParser, LiteralStringEscapes) {
    struct Case { const char* src; std::string want; };
    const std::vector<Case> cases = {
        {"(abc)", "abc"},
        {"(a(b)c)", "a(b)c"},
        {"(a\\)b)", "a)b"},
        {"(\\n\\r\\t\\b\\f\\\\)", "\n\r\t\b\f\\"},
        {"(\\101\\61\\0a)", std::string("A1\0a", 4)},
        {"(\\1234)", "S4"},
        {"(line\\\ncont)", "linecont"},
        {"(line\\\r\ncont)", "linecont"},
        {"(a\r\nb\rc)", "a\nb\nc"},
        {"(\\q)", "q"},
        {"(unterminated", "unterminated"},
    };
    // An octal escape takes at most three digits: \1234 is \123, an S, followed by a 4, while \0a
    // stops at the letter and gives a NUL byte. Raw line ends of either kind become one \n, a
    // backslash before a line end joins the lines, and an unknown escape only loses its backslash.
    for (const auto& c : cases) {
        Object o = parseOne(c.src);
        ASSERT_TRUE(o.isString()) << c.src;
        EXPECT_EQ(o.str(), c.want) << c.src;
    }
}

TEST(CoreParser, HexStringsAndNames) {
    // Blanks between the digits are skipped and both letter cases are accepted.
    EXPECT_EQ(parseOne("<48 65 6c6C6f>").str(), "Hello");
    EXPECT_EQ(parseOne("<414>").str(), "A@");  // odd count: last digit padded with 0
    EXPECT_EQ(parseOne("<>").str(), "");
    EXPECT_EQ(parseOne("/A#20B").str(), "A B");
    EXPECT_EQ(parseOne("/Name#2").str(), "Name#2");  // bad escape kept literally
    // A lone slash is a valid, empty name, not damage.
    EXPECT_EQ(parseOne("/").str(), "");
    EXPECT_TRUE(parseOne("/Type").isName("Type"));
}

TEST(CoreParser, Numbers) {
    struct Case { const char* src; bool isInt; double v; };
    const std::vector<Case> cases = {
        {"123", true, 123}, {"-17", true, -17}, {"+5", true, 5}, {"0", true, 0},
        {"3.5", false, 3.5}, {"-.25", false, -0.25}, {"4.", false, 4}, {"--3", true, -3},
        {"99999999999999999999999", false, 1e23},
        // The largest integer stays one; one more is a real, not a wrapped negative.
        {"9223372036854775807", true, 9223372036854775807.0},
        {"9223372036854775808", false, 9223372036854775808.0},
        {"-9223372036854775809", false, -9223372036854775809.0},
        {"0.00-5", false, 0}, {"1.2.3", false, 1.2}, {"007", true, 7}, {".5", false, 0.5},
    };
    for (const auto& c : cases) {
        Object o = parseOne(c.src);
        // This check, not the value below, tells the two numbers around the int64 limit apart: as
        // doubles, 9223372036854775807 and 9223372036854775808 are equal.
        EXPECT_EQ(o.isInt(), c.isInt) << c.src;
        // The tolerance grows with the value, so that 1e23 can be compared as well as 0.25.
        // Damaged numbers keep what was read before the fault: 1.2.3 is 1.2.
        EXPECT_NEAR(o.number(), c.v, 1e-6 * (1 + std::abs(c.v))) << c.src;
    }
}

TEST(CoreParser, CharacterClasses) {
    // The syntax's blanks and delimiters (ISO 32000-1 7.2.2); every other byte is regular.
    const std::string blanks("\0\t\n\f\r ", 6);
    const std::string delims = "()<>[]{}/%";
    // The counter is an int because an unsigned char could never reach 256 and the loop would not
    // end.
    for (int c = 0; c < 256; ++c) {
        const bool blank = blanks.find(static_cast<char>(c)) != std::string::npos;
        const bool delim = delims.find(static_cast<char>(c)) != std::string::npos;
        const auto u = static_cast<unsigned char>(c);
        EXPECT_EQ(Parser::isSpace(u), blank) << c;
        EXPECT_EQ(Parser::isDelim(u), delim) << c;
        EXPECT_EQ(Parser::isRegular(u), !blank && !delim) << c;
    }
}

TEST(CoreParser, ArraysDictsAndReferences) {
    Object d = parseOne("<< /Type /Page /Kids [1 0 R 2 0 R] /N null /Sub << /X true >> /Count 3 >>");
    ASSERT_TRUE(d.isDict());
    EXPECT_TRUE(d["Type"].isName("Page"));
    ASSERT_EQ(d["Kids"].array().size(), 2u);
    EXPECT_TRUE(d["Kids"].array()[1].isRef());
    // Three tokens, "2 0 R", fold into one array element, which is why the array has two entries
    // and not six.
    EXPECT_EQ(d["Kids"].array()[1].ref().num, 2);
    EXPECT_FALSE(d.dict().has("N"));  // null value is an absent key
    EXPECT_TRUE(d["Sub"]["X"].boolean());
    EXPECT_EQ(d["Count"].integer(), 3);

    // Sibling dictionaries at one depth share the parser's entry buffer: none may keep the
    // other's entries; a repeated key keeps its last value, in its first place.
    Object s = parseOne("<< /A << /X 1 /Y 2 /X 3 >> /B << /Z 4 >> /C << >> /A2 [<< /W 5 >>] >>");
    ASSERT_TRUE(s.isDict());
    ASSERT_EQ(s["A"].dict().size(), 2u);
    EXPECT_EQ(s["A"].dict().entries()[0].first, "X");
    // The second X overwrites the 1 without adding an entry, hence the size of 2 above and X still
    // in front of Y.
    EXPECT_EQ(s["A"]["X"].integer(), 3);
    EXPECT_EQ(s["A"]["Y"].integer(), 2);
    ASSERT_EQ(s["B"].dict().size(), 1u);
    EXPECT_EQ(s["B"]["Z"].integer(), 4);
    EXPECT_EQ(s["C"].dict().size(), 0u);
    ASSERT_EQ(s["A2"].array().size(), 1u);
    EXPECT_EQ(s["A2"].array()[0]["W"].integer(), 5);
    EXPECT_EQ(s.dict().size(), 4u);

    // Content mode: no references; the numbers are operands.
    Parser p("1 0 R", ParseMode::Content);
    Item it;
    // The same text that makes one reference in File mode comes out here as three items: two
    // integers, then R as a plain keyword.
    ASSERT_TRUE(p.next(it));
    EXPECT_TRUE(it.object.isInt());
    ASSERT_TRUE(p.next(it));
    EXPECT_TRUE(it.object.isInt());
    ASSERT_TRUE(p.next(it));
    EXPECT_TRUE(it.isKeyword("R"));
}

// Two integers may start a reference, so the parser has to look at the third token. When that is
// obj instead of R, both integers must still be delivered, in order, with the keyword after them.
TEST(CoreParser, ObjectHeaderIsNotAReference) {
    Parser p("12 0 obj << /A 1 >> endobj", ParseMode::File);
    Item it;
    std::vector<std::string> seen;
    while (p.next(it)) {
        if (it.kind == Item::Kind::Keyword) seen.push_back(it.keyword);
        else seen.push_back(it.object.isInt() ? "int" : it.object.isDict() ? "dict" : "?");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"int", "int", "obj", "dict", "endobj"}));
}

TEST(CoreParser, ContentOperatorsAndComments) {
    Parser p("BT /F1 12 Tf % comment ( not a string\n(Hi) Tj [(a) -20 (b)] TJ ET", ParseMode::Content);
    Item it;
    std::vector<std::string> ops;
    int operands = 0;
    while (p.next(it)) {
        if (it.kind == Item::Kind::Keyword) ops.push_back(it.keyword);
        else ++operands;
    }
    EXPECT_EQ(ops, (std::vector<std::string>{"BT", "Tf", "Tj", "TJ", "ET"}));
    // The operands are /F1, 12, (Hi) and the whole TJ array, which counts once. Had the bracket in
    // the comment opened a string, the operators after it would have been swallowed.
    EXPECT_EQ(operands, 4);
}

TEST(CoreParser, WarningsStopAtTheLimit) {
    // Ten stray closing brackets, each one damage; the limits object caps how many are told.
    std::string garbage;
    for (int i = 0; i < 10; ++i) garbage += "] ";
    // The caps lie below, between and above the ten faults: 0 gives no warnings, 3 gives three,
    // and 100 gives all ten.
    for (std::size_t cap : {std::size_t(0), std::size_t(3), std::size_t(100)}) {
        Limits lim;
        lim.maxWarnings = cap;
        std::size_t warnings = 0;
        Parser p(garbage, ParseMode::File, lim, [&](const std::string&) { ++warnings; });
        Item it;
        // The items do not matter; reading to the end is what makes the parser meet every bracket.
        while (p.next(it)) {
        }
        EXPECT_EQ(warnings, std::min<std::size_t>(cap, 10)) << "cap " << cap;
    }
}

TEST(CoreParser, DeepNestingIsSkippedNotRecursed) {
    Limits lim;
    lim.maxNesting = 8;
    // Far deeper than the limit of 8: one call per level could exhaust the stack.
    std::string deep(100000, '[');
    deep += std::string(100000, ']');
    deep += " 42";
    int warnings = 0;
    Parser p(deep, ParseMode::File, lim, [&](const std::string&) { ++warnings; });
    Item it;
    ASSERT_TRUE(p.next(it));
    EXPECT_TRUE(it.object.isArray());
    ASSERT_TRUE(p.next(it));
    // Getting 42 next shows that the skipped levels were matched with their closing brackets and
    // that nothing of them leaked out as separate items.
    EXPECT_EQ(it.object.integer(), 42);
    EXPECT_GT(warnings, 0);

    // Unbalanced, never closed: must end, not hang or overflow.
    std::string open(200000, '<');
    Parser q(open, ParseMode::Content, lim);
    int n = 0;
    while (q.next(it) && n < 1000000) ++n;
    // Tells the two ways out of the loop apart: the input must be used up, not merely the count of
    // a million reached.
    EXPECT_TRUE(q.atEnd());
}

TEST(CoreParser, GarbageAlwaysProgresses) {
    std::string junk = ")))>>>]]]}}}\x01\xff(((";
    Parser p(junk, ParseMode::Content);
    Item it;
    int n = 0;
    while (p.next(it) && n < 1000) ++n;
    // Staying under the cap means next() ended by itself, so each call consumed something even on
    // stray closers and unopened brackets.
    EXPECT_LT(n, 1000);
}

TEST(CoreParser, OperatorInsideArrayEndsItInContent) {
    Parser p("[(a) 1 Tj", ParseMode::Content);
    Item it;
    ASSERT_TRUE(p.next(it));
    ASSERT_TRUE(it.object.isArray());
    // The unclosed array keeps the string and the number it had. The operator is not absorbed but
    // handed out as the next item, so the text is still shown.
    EXPECT_EQ(it.object.array().size(), 2u);
    ASSERT_TRUE(p.next(it));
    EXPECT_TRUE(it.isKeyword("Tj"));
}

TEST(CoreParser, InlineImageData) {
    struct Case { std::string src; std::string data; std::size_t expected; };
    const std::vector<Case> cases = {
        {"BI /W 2 /H 1 /BPC 8 /CS /G ID \x01\x02\nEI Q", "\x01\x02", std::string::npos},
        // "EI" inside the binary data, followed by binary bytes: not the end.
        {std::string("BI /W 4 ID ab\nEI\x01\x02\x03 \nEI Q"), std::string("ab\nEI\x01\x02\x03 "), std::string::npos},
        // Length known from the caller wins.
        {"BI ID abcd EI EI Q", "abcd EI", 7},
        {"BI ID xyz\nEI", "xyz", std::string::npos},
    };
    // An expected length of npos means unknown, so the end is found by looking for EI. The data
    // excludes the blank after ID and the line end before EI. With a length of 7, "abcd EI" is
    // taken whole, although its last two letters look like the end marker.
    for (const auto& c : cases) {
        Parser p(c.src, ParseMode::Content);
        Item it;
        // The parser must stand just behind ID when the data is asked for; reading one more item
        // would tokenize image bytes.
        while (p.next(it) && !it.isKeyword("ID")) {}
        ASSERT_TRUE(it.isKeyword("ID"));
        EXPECT_EQ(std::string(p.inlineImageData(c.expected)), c.data);
        // The closing EI must be consumed with the data, so the next item is Q, or nothing where
        // the source stops at EI.
        bool more = p.next(it);
        if (more) EXPECT_TRUE(it.isKeyword("Q"));
    }
}

// A damaged file can hold any type where another is expected. Accessors answer with zero, an empty
// container or null, so callers can chain lookups without testing each type.
TEST(CoreObject, AccessorsAreNeutralOnMismatch) {
    Object s = Object::string("x");
    EXPECT_EQ(s.integer(), 0);
    EXPECT_TRUE(s.array().empty());
    EXPECT_EQ(s.dict().size(), 0u);
    EXPECT_TRUE(s["Missing"].isNull());
    Object r = Object::real(1e300);
    // Clamped to the largest integer; a plain cast of a double this large is undefined in C++.
    EXPECT_EQ(r.integer(), INT64_MAX);
    Dict d;
    d.set("A", Object::integer(1));
    d.set("A", Object::integer(2));
    EXPECT_EQ(d.size(), 1u);
    EXPECT_EQ(d.get("A").integer(), 2);
    StreamData sd;
    sd.dict = d;
    Object st = Object::stream(sd);
    // Indexing a stream looks in its dictionary, so callers can read keys the same way from both
    // kinds of object.
    EXPECT_EQ(st["A"].integer(), 2);
}
