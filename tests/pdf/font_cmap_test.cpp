// ToUnicode and encoding CMap parsing, and the predefined CJK CMaps compiled into the engine.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "font/cmap.h"
#include "font/predefined_cmaps.h"

using namespace pdf;

namespace {

std::u32string uni(const CMap& cm, uint32_t code) {
    std::u32string s;
    if (!cm.unicode(code, s)) return U"<none>";
    return s;
}

// One row: a CMap fragment that is parsed on its own, one code looked up in it, and the text that
// code must give.
struct ToUnicodeCase {
    const char* name;
    const char* text;
    uint32_t code;
    std::u32string expected;   // U"<none>" when the code must stay unmapped
};

// A range destination moves on by the code's distance from the range's start: <0101> in
// <00FE>-<0102> is 3 in, so 0x61 + 3 is "d". With several characters only the last one steps: <03>
// in <01>-<03> turns "ff" into "fh". Where entries overlap, the later one wins for the codes it
// covers: <25> becomes "Z", while <26> keeps its place in the range, 0x41 + 6, "G". Damaged
// entries are dropped one by one, and the entries around them stay.
const ToUnicodeCase kToUnicodeCases[] = {
    {"bfchar", "1 beginbfchar <03> <0041> endbfchar", 0x03, U"A"},
    {"bfchar two-byte", "1 beginbfchar <0102> <4E00> endbfchar", 0x0102, U"\u4E00"},
    {"bfchar ligature", "1 beginbfchar <1F> <00660066006C> endbfchar", 0x1F, U"ffl"},
    {"bfchar surrogate pair", "1 beginbfchar <05> <D840DC00> endbfchar", 0x05, U"\U00020000"},
    {"bfchar odd digits padded", "1 beginbfchar <07> <41> endbfchar", 0x07, U"A"},
    {"bfchar literal string dest", "1 beginbfchar <08> (\\000B) endbfchar", 0x08, U"B"},
    {"bfrange start", "1 beginbfrange <20> <7E> <0020> endbfrange", 0x20, U" "},
    {"bfrange end", "1 beginbfrange <20> <7E> <0020> endbfrange", 0x7E, U"~"},
    {"bfrange outside", "1 beginbfrange <20> <7E> <0020> endbfrange", 0x7F, U"<none>"},
    {"bfrange crossing a byte boundary", "1 beginbfrange <00FE> <0102> <0061> endbfrange", 0x0101, U"d"},
    {"bfrange array", "1 beginbfrange <10> <12> [<0041> <00660069> <0043>] endbfrange", 0x11, U"fi"},
    {"bfrange array short", "1 beginbfrange <10> <12> [<0041>] endbfrange", 0x11, U"<none>"},
    {"bfrange multi-char dest steps last", "1 beginbfrange <01> <03> <00660066> endbfrange", 0x03, U"fh"},
    {"bfrange surrogate dest steps", "1 beginbfrange <01> <02> <D83DDE00> endbfrange", 0x02, U"\U0001F601"},
    {"later bfchar overrides range", "1 beginbfrange <20> <30> <0041> endbfrange 1 beginbfchar <25> <005A> endbfchar", 0x25, U"Z"},
    {"range split keeps right part", "1 beginbfrange <20> <30> <0041> endbfrange 1 beginbfchar <25> <005A> endbfchar", 0x26, U"G"},
    {"later range overrides string", "1 beginbfchar <25> <00660069> endbfchar 1 beginbfrange <20> <30> <0041> endbfrange", 0x25, U"F"},
    {"later range overrides a string among others", "2 beginbfchar <25> <00660069> <40> <00660066> endbfchar 1 beginbfrange <20> <30> <0041> endbfrange", 0x25, U"F"},
    {"later range leaves a string above it", "2 beginbfchar <25> <00660069> <40> <00660066> endbfchar 1 beginbfrange <20> <30> <0041> endbfrange", 0x40, U"ff"},
    {"later range leaves a string below it", "1 beginbfchar <15> <00660069> endbfchar 1 beginbfrange <20> <30> <0041> endbfrange", 0x15, U"fi"},
    {"comments ignored", "% <41> <0042>\n1 beginbfchar <41> %x\n <0043> endbfchar", 0x41, U"C"},
    {"garbage between sections", "<< /x [1 2 ( ) ] >> 1 beginbfchar <41> <0043> endbfchar", 0x41, U"C"},
    {"truncated section keeps earlier", "2 beginbfchar <41> <0043> <42>", 0x41, U"C"},
    {"bad pair skipped", "3 beginbfchar <41> 17 <42> <0044> endbfchar", 0x41, U"<none>"},
    {"entry after bad pair kept", "3 beginbfchar <41> 17 <42> <0044> endbfchar", 0x42, U"D"},
    {"empty destination skipped", "1 beginbfchar <41> <> endbfchar", 0x41, U"<none>"},
    {"reversed range ignored", "1 beginbfrange <30> <20> <0041> endbfrange", 0x25, U"<none>"},
    {"huge range stays cheap", "1 beginbfrange <00000000> <FFFFFFFF> <0041> endbfrange", 0x10, U"Q"},
    {"unterminated hex destination", "1 beginbfchar <41> <0041", 0x41, U"A"},
    {"no destination at end", "1 beginbfchar <41>", 0x41, U"<none>"},
};

// Each row gets its own parse, so no mapping carries over from one to the next; the row's name is
// printed because all rows share one assertion.
TEST(FontCMapToUnicode, Cases) {
    for (const auto& c : kToUnicodeCases) {
        auto cm = parseCMap(c.text);
        EXPECT_EQ(uni(*cm, c.code), c.expected) << c.name;
    }
}

// A range with a single-character destination can span all 32-bit codes and still answer, as the
// table's "huge range stays cheap" row shows. With a two-character destination the start of the
// range is mapped, a code as far in as 0x00FFFFFF is not, and the cut has to be reported.
TEST(FontCMapToUnicode, HugeMultiCharRangeIsCapped) {
    std::vector<std::string> warnings;
    CMapParseOptions opts;
    // The callback holds `warnings` by reference, so the vector has to outlive every parse that
    // uses these options.
    opts.warn = [&](const std::string& m) { warnings.push_back(m); };
    auto cm = parseCMap("1 beginbfrange <00000000> <FFFFFFFF> <00410042> endbfrange", opts);
    EXPECT_EQ(uni(*cm, 0), U"AB");
    EXPECT_EQ(uni(*cm, 0x00FFFFFF), U"<none>");
    EXPECT_FALSE(warnings.empty());
}

// The length argument counts bytes, not 16-bit units. D83D DE00 joins as 0x10000 + (0x3D << 10) +
// 0x200 = U+1F600, and the 0041 after it stays a character of its own.
TEST(FontCMapToUnicode, Utf16Decoding) {
    const unsigned char pair[] = {0xD8, 0x3D, 0xDE, 0x00, 0x00, 0x41};
    EXPECT_EQ(utf16beToUtf32(pair, 6), U"\U0001F600A");
    // A high surrogate with no low one after it is kept as it stands, and the unit that follows is
    // not swallowed.
    const unsigned char lone[] = {0xD8, 0x3D, 0x00, 0x41};
    EXPECT_EQ(utf16beToUtf32(lone, 4), std::u32string({0xD83D, 0x41}));
    // A last byte without a partner counts as a whole unit: 42 is read as 0042, "B".
    const unsigned char odd[] = {0x00, 0x41, 0x42};
    EXPECT_EQ(utf16beToUtf32(odd, 3), U"AB");
}

// One string of bytes and the codes it must split into, in order. The strings are built from plain
// literals, so a zero byte inside one would end it early.
struct CodeCase {
    const char* name;
    std::string bytes;
    std::vector<uint32_t> codes;
};

TEST(FontCMapCodespace, SplitsBytes) {
    // The ranges give codes of one, two and three bytes with separate lead bytes: 00-80, 81-9F and
    // A1-A2. The first byte is therefore enough to choose a length.
    auto cm = parseCMap(
        "3 begincodespacerange <00> <80> <8140> <9FFC> <A1A1A1> <A2FEFE> endcodespacerange");
    // In 81 20 the second byte lies outside 40-FC, yet both bytes are consumed as 0x8120, so the
    // split stays in step with the text after it. F0 starts no range and takes one byte. A lone 81
    // at the end gives the one byte that is left.
    const CodeCase cases[] = {
        {"one byte", "\x41", {0x41}},
        {"two bytes", "\x81\x40\x41", {0x8140, 0x41}},
        {"three bytes", "\xA1\xB0\xC0", {0xA1B0C0}},
        {"second byte out of range takes the first byte's length", "\x81\x20", {0x8120}},
        {"unknown lead byte takes the shortest length", "\xF0\x41", {0xF0, 0x41}},
        {"truncated code at the end", "\x41\x81", {0x41, 0x81}},
    };
    for (const auto& c : cases) {
        std::vector<uint32_t> got;
        const auto* p = reinterpret_cast<const unsigned char*>(c.bytes.data());
        std::size_t i = 0;
        while (i < c.bytes.size()) {
            uint32_t code;
            int len = cm->readCode(p + i, c.bytes.size() - i, code);
            // Must stop the test at once: a length of zero would never move `i` on, and the loop
            // would not end.
            ASSERT_GT(len, 0);
            got.push_back(code);
            i += static_cast<std::size_t>(len);
        }
        EXPECT_EQ(got, c.codes) << c.name;
    }
}

// The length and the validity are separate answers: 81 20 is outside the codespace but still takes
// two bytes. A CMap with no codespace uses the length given as the last argument, cut to the bytes
// that remain.
TEST(FontCMapCodespace, InvalidFlagAndFallbackLength) {
    auto cm = parseCMap("1 begincodespacerange <8140> <9FFC> endcodespacerange");
    uint32_t code;
    bool valid = true;
    const unsigned char bad[] = {0x81, 0x20};
    EXPECT_EQ(cm->readCode(bad, 2, code, &valid), 2);
    EXPECT_FALSE(valid);
    auto none = parseCMap("1 beginbfchar <41> <0041> endbfchar");
    const unsigned char three[] = {1, 2, 3};
    EXPECT_EQ(none->readCode(three, 3, code, &valid, 2), 2);
    // Bytes join with the first one highest: 01 02 is 0x0102.
    EXPECT_EQ(code, 0x0102u);
    EXPECT_EQ(none->readCode(three + 2, 1, code, &valid, 2), 1);
}

// An embedded CMap laid over a predefined parent. Its own entries win, and codes it doesn't list
// are answered by the parent, which the parser gets by name through `useCMap`.
TEST(FontCMapEncoding, EmbeddedCidMapWithUseCMapAndNotdef) {
    CMapParseOptions opts;
    opts.useCMap = [](const std::string& n) { return predefinedCMap(n); };
    auto cm = parseCMap(
        "/CIDSystemInfo << /Registry (Fixture) /Ordering (CNS1) /Supplement 0 >> def\n"
        "/CMapName /Test-V def /WMode 1 def /ETen-B5-H usecmap\n"
        "1 begincidchar <A440> 99999 endcidchar\n"
        "1 beginnotdefrange <00> <1F> 7 endnotdefrange\n", opts);
    uint32_t cid = 0;
    // /WMode 1 comes before usecmap in the text, so taking in the parent, whose mode is 0, must
    // not reset it.
    EXPECT_EQ(cm->wmode(), 1);
    EXPECT_EQ(cm->name(), "Test-V");
    EXPECT_EQ(cm->ordering(), "CNS1");
    // The parent gives 595 for this code; the child's cidchar replaces it.
    ASSERT_TRUE(cm->cid(0xA440, 2, cid));
    EXPECT_EQ(cid, 99999u);
    ASSERT_TRUE(cm->cid(0xA441, 2, cid));  // from the parent
    EXPECT_EQ(cid, 596u);
    // A notdef range gives one CID to its codes and does not count up: 05 is 7, not 7 + 5.
    ASSERT_TRUE(cm->cid(0x05, 1, cid));
    EXPECT_EQ(cid, 7u);
    // The fragment declares no codespace, so this and the two-byte read below depend on the
    // parent's ranges being inherited.
    EXPECT_TRUE(cm->hasCodespace());
    uint32_t code;
    const unsigned char b5[] = {0xA4, 0x40};
    EXPECT_EQ(cm->readCode(b5, 2, code), 2);
}

// code -> CID through the encoding CMap, then CID -> Unicode through the collection's UCS2 CMap.
struct PredefinedCase {
    const char* cmap;
    uint32_t code;
    // The code's length in bytes, passed along with the number because leading zeros don't show in
    // it: 0x00004E2D is a four-byte UTF-32 code, 0x4E2D a two-byte UCS2 one.
    int len;
    char32_t expected;
};

// The rows cover the four collections in legacy and Unicode encodings. A UTF-8 code is its bytes
// run together: E4 B8 AD decodes as 0x4000 + 0xE00 + 0x2D = U+4E2D.
const PredefinedCase kPredefinedCases[] = {
    {"ETen-B5-H", 0xA440, 2, U'\u4E00'},     // 一
    {"ETen-B5-H", 0xA4A4, 2, U'\u4E2D'},     // 中
    {"ETen-B5-H", 0x41, 1, U'A'},
    {"ETen-B5-V", 0xA440, 2, U'\u4E00'},     // through usecmap
    {"B5pc-H", 0xA5CE, 2, U'\u7528'},        // 用
    {"HKscs-B5-H", 0xA440, 2, U'\u4E00'},
    {"CNS-EUC-H", 0xC4A1, 2, U'\u4E00'},
    {"UniCNS-UCS2-H", 0x4E2D, 2, U'\u4E2D'},
    {"UniCNS-UTF16-H", 0x6587, 2, U'\u6587'},
    {"GBK-EUC-H", 0xD6D0, 2, U'\u4E2D'},     // 中
    {"GBpc-EUC-H", 0xB9FA, 2, U'\u56FD'},    // 国
    {"UniGB-UCS2-H", 0x56FD, 2, U'\u56FD'},
    {"90ms-RKSJ-H", 0x82A0, 2, U'\u3042'},   // あ
    {"90ms-RKSJ-H", 0x93FA, 2, U'\u65E5'},   // 日
    {"UniJIS-UCS2-H", 0x65E5, 2, U'\u65E5'},
    {"UniJIS-UTF16-H", 0x3042, 2, U'\u3042'},
    {"KSCms-UHC-H", 0xB0A1, 2, U'\uAC00'},   // 가
    {"UniKS-UCS2-H", 0xAC00, 2, U'\uAC00'},
    {"UniKS-UTF16-H", 0xD55C, 2, U'\uD55C'}, // 한
    // UTF-8 and UTF-32 CMaps find their CIDs through the UTF16 CMap of the same collection.
    {"UniCNS-UTF8-H", 0xE4B8AD, 3, U'\u4E2D'},
    {"UniCNS-UTF8-H", 0x41, 1, U'A'},
    {"UniCNS-UTF8-H", 0xF0A88BA2, 4, U'\U000282E2'},
    {"UniCNS-UTF32-H", 0x00004E2D, 4, U'\u4E2D'},
    {"UniCNS-UTF32-V", 0x000282E2, 4, U'\U000282E2'},
    {"UniJIS-UTF8-H", 0xE697A5, 3, U'\u65E5'},
    {"UniGB-UTF32-H", 0x000056FD, 4, U'\u56FD'},
};

// The second lookup takes the CID as its code. The CMap's own ordering picks the table, so a wrong
// ordering fails here even when the CID is right. A failed ASSERT ends the whole test, leaving
// later rows unchecked.
TEST(FontCMapPredefined, CodeToCidToUnicode) {
    for (const auto& c : kPredefinedCases) {
        SCOPED_TRACE(c.cmap);
        auto cm = predefinedCMap(c.cmap);
        ASSERT_TRUE(cm);
        uint32_t cid = 0;
        ASSERT_TRUE(cm->cid(c.code, c.len, cid));
        auto ucs = collectionToUnicode(cm->ordering());
        ASSERT_TRUE(ucs) << cm->ordering();
        std::u32string u;
        ASSERT_TRUE(ucs->unicode(cid, u)) << "CID " << cid;
        EXPECT_EQ(u, std::u32string(1, c.expected)) << "CID " << cid;
    }
}

// Pins exact CIDs, which the round trip above can't do: there, two errors that cancel out would
// still give the right character. Unknown names and the Identity ordering give null, so callers
// have to check before use.
TEST(FontCMapPredefined, KnownCids) {
    uint32_t cid = 0;
    ASSERT_TRUE(predefinedCMap("ETen-B5-H")->cid(0xA440, 2, cid));
    EXPECT_EQ(cid, 595u);
    ASSERT_TRUE(predefinedCMap("Identity-H")->cid(0x1234, 2, cid));
    EXPECT_EQ(cid, 0x1234u);
    EXPECT_EQ(predefinedCMap("Identity-V")->wmode(), 1);
    EXPECT_EQ(predefinedCMap("ETen-B5-V")->wmode(), 1);
    EXPECT_EQ(predefinedCMap("ETen-B5-H")->wmode(), 0);
    EXPECT_EQ(predefinedCMap("No-Such-CMap"), nullptr);
    EXPECT_EQ(collectionToUnicode("Identity"), nullptr);
    // Supplementary-plane destinations of the CNS1 table arrive as surrogate pairs.
    auto ucs = collectionToUnicode("CNS1");
    // Counts CIDs whose text starts above U+FFFF. Were the surrogate pairs left unjoined, the
    // first character would be at most 0xDBFF and the count would stay at zero.
    std::size_t astral = 0;
    for (uint32_t c = 0; c < 20000; ++c) {
        std::u32string u;
        if (ucs->unicode(c, u) && !u.empty() && u[0] > 0xFFFF) ++astral;
    }
    EXPECT_GT(astral, 1000u);
    EXPECT_TRUE(isUnicodeCMapName("UniCNS-UTF16-H"));
    EXPECT_TRUE(isUnicodeCMapName("UniJIS-UCS2-HW-V"));
    EXPECT_FALSE(isUnicodeCMapName("ETen-B5-H"));
}

// The character a code of a Unicode CMap spells, in each form; damaged spellings spell none.
TEST(FontCMapPredefined, CodePointsOfUnicodeForms) {
    struct Case {
        CodeForm form;
        uint32_t code;
        int len;
        // Zero stands for "no character", so U+0000 itself can't be tested by a row.
        char32_t expected;   // 0: none
    };
    // Four UTF-16 bytes have to be a high and a low surrogate: D840 D840 is two high ones, and
    // 0041 0042 is two separate characters, so neither is a single code point. Plain codes spell
    // nothing even when they look like ASCII.
    const Case cases[] = {
        {CodeForm::Utf16, 0x4E2D, 2, U'\u4E2D'},        {CodeForm::Utf16, 0xD840DC00, 4, U'\U00020000'},
        {CodeForm::Utf16, 0xD840D840, 4, 0},             {CodeForm::Utf16, 0x00410042, 4, 0},
        {CodeForm::Utf8, 0x7A, 1, U'z'},                 {CodeForm::Utf8, 0xC3A9, 2, U'\u00E9'},
        {CodeForm::Utf8, 0xE4B8AD, 3, U'\u4E2D'},        {CodeForm::Utf8, 0xF09F9880, 4, U'\U0001F600'},
        {CodeForm::Utf8, 0xE441AD, 3, 0},                {CodeForm::Utf8, 0xEDA080, 3, 0},   // not continuation; surrogate
        {CodeForm::Utf8, 0xF7BFBFBF, 4, 0},              {CodeForm::Utf8, 0x41, 5, 0},       // past U+10FFFF; no such length
        {CodeForm::Utf32, 0x0010FFFF, 4, U'\U0010FFFF'}, {CodeForm::Utf32, 0x00110000, 4, 0},
        {CodeForm::Plain, 0x41, 1, 0},
    };
    for (const Case& c : cases) {
        char32_t cp = 0;
        // The return value must agree with the table in both directions; `cp` is compared only
        // when a character is expected.
        EXPECT_EQ(codePoint(c.form, c.code, c.len, cp), c.expected != 0) << std::hex << c.code;
        if (c.expected) EXPECT_EQ(cp, c.expected) << std::hex << c.code;
    }
    auto utf8 = predefinedCMap("UniCNS-UTF8-H");
    ASSERT_TRUE(utf8);
    EXPECT_EQ(utf8->codeForm(), CodeForm::Utf8);
    EXPECT_EQ(utf8->ordering(), "CNS1");
    EXPECT_EQ(predefinedCMap("UniCNS-UTF8-V")->wmode(), 1);
    EXPECT_EQ(predefinedCMap("UniCNS-UTF16-H")->codeForm(), CodeForm::Utf16);
    EXPECT_EQ(predefinedCMap("ETen-B5-H")->codeForm(), CodeForm::Plain);
    // A UTF-8 ending is not enough to get a CMap: the rest of the name has to lead to a known
    // collection.
    EXPECT_EQ(predefinedCMap("UniNone-UTF8-H"), nullptr);
    EXPECT_EQ(predefinedCMap("ETen-UTF8-H"), nullptr);
    // Codes split by the UTF-8 lead byte.
    const unsigned char text[] = {0x41, 0xE4, 0xB8, 0xAD, 0xF0, 0xA8, 0x8B, 0xA2};
    // The offsets follow from the lengths, 1 + 3 + 4 = 8 bytes. Each call is offered all the bytes
    // left, so the lead byte alone decides where a code stops.
    uint32_t code = 0;
    EXPECT_EQ(utf8->readCode(text, sizeof text, code), 1);
    EXPECT_EQ(utf8->readCode(text + 1, sizeof text - 1, code), 3);
    EXPECT_EQ(utf8->readCode(text + 4, sizeof text - 4, code), 4);
}

// Covers the overriding half: a code the vertical map defines itself. Falling back to the
// horizontal map is covered by the ETen-B5-V row of the table above.
TEST(FontCMapPredefined, VerticalFormsOverrideThenFallBack) {
    auto v = predefinedCMap("ETen-B5-V");
    auto h = predefinedCMap("ETen-B5-H");
    uint32_t cv = 0, ch = 0;
    ASSERT_TRUE(v->cid(0xA14B, 2, cv));
    ASSERT_TRUE(h->cid(0xA14B, 2, ch));
    EXPECT_NE(cv, ch);          // the V map has its own CID for this punctuation
    EXPECT_EQ(cv, 13646u);
}

}  // namespace

namespace {

// Damaged copies of a realistic CMap (bytes flipped, cut, duplicated) must parse without
// crashing, and whatever they map must still be looked up safely.
TEST(FontCMapHostile, MutatedInputs) {
    // Holds each kind of section the parser tests above use, with both forms of range destination,
    // a surrogate pair and an escaped literal string, so that random edits can land in many
    // parsing paths.
    const std::string base =
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
        "/CIDSystemInfo << /Registry (Fixture) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Test-Identity-UCS def /CMapType 2 def\n"
        "2 begincodespacerange <00> <7F> <8000> <FFFF> endcodespacerange\n"
        "3 beginbfchar <01> <0041> <8001> <D83DDE00> <02> (\\000B) endbfchar\n"
        "2 beginbfrange <20> <7E> <0020> <8100> <8102> [<4E00> <00660069> <4E01>] endbfrange\n"
        "1 begincidrange <8000> <80FF> 100 endcidrange\n"
        "1 beginnotdefrange <00> <1F> 1 endnotdefrange\n"
        "endcmap CMapName currentdict /CMap defineresource pop end end\n";
    // The seed is fixed so that a failing iteration comes back on the next run.
    std::mt19937 rng(12345);
    CMapParseOptions opts;
    opts.useCMap = [](const std::string& n) { return predefinedCMap(n); };
    for (int iter = 0; iter < 3000; ++iter) {
        std::string s = base;
        int edits = 1 + static_cast<int>(rng() % 8);
        // The emptiness check protects the `% s.size()` below: an erase, or a resize to 0, can
        // leave nothing before the edits are used up.
        for (int e = 0; e < edits && !s.empty(); ++e) {
            std::size_t at = rng() % s.size();
            // Overwrites a byte, removes up to 16, copies up to 31 from elsewhere in the string,
            // or cuts off the tail. `at` is always below the size, so the resize only shortens.
            switch (rng() % 4) {
            case 0: s[at] = static_cast<char>(rng() % 256); break;
            case 1: s.erase(at, 1 + rng() % 16); break;
            case 2: s.insert(at, s.substr(rng() % s.size(), rng() % 32)); break;
            case 3: s.resize(at); break;
            }
        }
        auto cm = parseCMap(s, opts);
        std::u32string u;
        uint32_t cid = 0, code = 0;
        const unsigned char bytes[] = {0x80, 0x01, 0x41, 0xFF};
        // Codes the undamaged text maps by bfchar, range and array, and one far outside its
        // ranges. What they map to after the edits is unknown, so only the size of the text is
        // bounded, and the CID lookup merely has to return.
        for (uint32_t c : {0x01u, 0x41u, 0x8001u, 0x8101u, 0xFFFFFFFFu}) {
            if (cm->unicode(c, u)) EXPECT_LT(u.size(), 1024u);
            cm->cid(c, 2, cid);
        }
        // Starts at each offset, with 4, 3, 2 and then 1 byte left. Whatever codespace survived
        // the damage, a read must take at least one byte, or a splitting loop would hang, and
        // never more than are left.
        for (std::size_t i = 0; i < 4; ++i) {
            int len = cm->readCode(bytes + i, 4 - i, code);
            EXPECT_GE(len, 1);
            EXPECT_LE(static_cast<std::size_t>(len), 4 - i);
        }
    }
}

}  // namespace
