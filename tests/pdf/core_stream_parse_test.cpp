// Streamed parsing of content: the same items as from the whole buffer however the bytes
// arrive, and the memory bound held on items too large for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/parser.h"
#include "trickle_source.h"

using namespace pdf;
using pdftest::Trickle;

namespace {

// Calls itself for nested values, so [(a) 1] becomes "[(a) 1 ]". Integers and reals stay distinct
// (3 against 3.000000), but reals show six decimals, so smaller differences vanish. Types without
// a case, such as references, all become "?" and cannot be told apart.
std::string describe(const Object& o) {
    switch (o.type()) {
        case Type::Null: return "null";
        case Type::Bool: return o.boolean() ? "true" : "false";
        case Type::Int: return std::to_string(o.integer());
        case Type::Real: return std::to_string(o.number());
        case Type::String: return "(" + o.str() + ")";
        case Type::Name: return "/" + o.str();
        case Type::Array: {
            std::string s = "[";
            for (const Object& e : o.array()) s += describe(e) + " ";
            return s + "]";
        }
        case Type::Dict: {
            std::string s = "<<";
            for (const auto& kv : o.dict().entries()) s += "/" + kv.first + " " + describe(kv.second) + " ";
            return s + ">>";
        }
        default: return "?";
    }
}

// Every item, one per line; an inline image's data after its ID.
std::string readAll(Parser& p) {
    std::string out;
    Item it;
    while (p.next(it)) {
        out += it.kind == Item::Kind::Keyword ? it.keyword : describe(it.object);
        out += '\n';
        // The data has to be taken before the next call to next(), which would otherwise read the
        // image bytes as tokens.
        if (it.isKeyword("ID")) out += "data:" + std::string(p.inlineImageData()) + "\n";
    }
    return out;
}

}  // namespace

TEST(StreamParse, SameItemsHoweverTheBytesArrive) {
    const std::string longString = "(" + std::string(200000, 'x') + ")";
    const std::vector<std::string> contents = {
        "BT /F1 12 Tf 10 20 Td (Hello \\(world\\) \\101\\\n) Tj ET",
        "[(a) -120.5 <48 65 6c> 3] TJ /Name#20x#41 /Tag <</MCID 0 /A [1 [2 [3]]]>> BDC EMC",
        "% a comment\n1 0 0 1 0 0 cm %another\r0.5 g true false null { } -.5 +3 --4 1.2.3",
        "q 1 2 re W n Q )))>>>]]] 7 ]",
        "[(a) 1 Tj",                       // operator inside an array ends it
        "<< /A 1 /B (x) Tf",               // and a dictionary
        "(unterminated string",
        "BI /W 4 /H 1 ID ab\nEI\x01\x02\x03 \nEI Q",  // EI inside the data
        "BI /W 2 ID \x01\x02\nEI",
        std::string(150000, ' ') + "% long blank run\n" + longString + " Tj " + std::string(70000, '%') + "\nQ",
    };
    for (const std::string& c : contents) {
        Parser whole(c, ParseMode::Content);
        // The whole-buffer parse is the reference, so this test proves that both ways agree, not
        // that the items themselves are right.
        const std::string want = readAll(whole);
        // Pieces of 1 put a break at every byte, so also inside escapes, numbers and the EI mark.
        // Even 100000 does not deliver the last content at once, as it is over 420000 bytes long.
        for (std::size_t piece : {1, 2, 3, 7, 64, 100000}) {
            Trickle source(c, piece);
            // New for each run, so no count carries over from another piece size. It is declared
            // before the parser and so outlives it.
            ContentMemory memory;
            Parser streamed(source, ParseMode::Content, Limits{}, {}, memory);
            EXPECT_EQ(readAll(streamed), want) << "piece " << piece << " of: " << c.substr(0, 60);
        }
    }
}

TEST(StreamParse, WarningsComeOnceAtTheirOffsets) {
    const std::string c = "[1 2 >> 3] (x) Tj )";
    std::vector<std::string> whole, streamed;
    Parser a(c, ParseMode::Content, Limits{}, [&](const std::string& w) { whole.push_back(w); });
    // The returned text is not needed; reading everything is what raises the warnings.
    readAll(a);
    Trickle source(c, 1);
    ContentMemory memory;
    Parser b(source, ParseMode::Content, Limits{}, [&](const std::string& w) { streamed.push_back(w); }, memory);
    readAll(b);
    // Without this, two empty lists would pass as equal.
    EXPECT_FALSE(whole.empty());
    EXPECT_EQ(streamed, whole);
}

TEST(StreamParse, ItemsBeyondTheBound) {
    ContentMemory memory;
    // 1048576 bytes. The string below has 2097152, twice the whole limit, so it cannot fit in any
    // window allowed here.
    memory.limit = 1u << 20;
    std::vector<std::string> warnings;
    auto warn = [&](const std::string& w) { warnings.push_back(w); };
    {
        // A string longer than the window may grow to ends the stream.
        Trickle source("(a) Tj (" + std::string(2u << 20, 'b') + ") Tj (c) Tj", 4096);
        Parser p(source, ParseMode::Content, Limits{}, warn, memory);
        const std::string items = readAll(p);
        EXPECT_EQ(items.substr(0, 7), "(a)\nTj\n");
        EXPECT_EQ(items.find("(c)"), std::string::npos);
        // Checked while the parser is still alive: a window may take at most half the limit,
        // 524288 bytes. The enclosing block then destroys the parser, and the count must be back
        // at 0.
        EXPECT_LE(memory.windows, memory.limit / 2);
    }
    EXPECT_EQ(memory.windows, 0u);
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings[0].find("rest of the stream is skipped"), std::string::npos) << warnings[0];

    // Operands beyond their share are dropped; the operator and what follows are still read.
    warnings.clear();
    std::string numbers = "[";
    for (int i = 0; i < 100000; ++i) numbers += "0 ";
    {
        // The array's text is only about 200000 bytes, well within half the limit, so it is the
        // parsed operands that go over their share, not the window. The same memory object serves
        // again, which relies on the first parser having given back what it used.
        Trickle source(numbers + "] TJ 5 (c) Tj", 4096);
        Parser p(source, ParseMode::Content, Limits{}, warn, memory);
        // The array is gone as a whole, yet TJ still comes out, now without an operand. The drop
        // is reported once, not once per element.
        EXPECT_EQ(readAll(p), "TJ\n5\n(c)\nTj\n");
    }
    EXPECT_EQ(memory.operands, 0u);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("dropped"), std::string::npos) << warnings[0];
}
