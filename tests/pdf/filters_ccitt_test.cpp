// CCITTFaxDecode and the MMR bitmap decoder, against strips a real fax encoder wrote
// (fixtures/ccitt): every coding and parameter, damaged data, refused sizes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ccitt_fixture.h"
#include "filters/ccitt.h"
#include "filters/filters.h"
#include "trickle_source.h"

using namespace pdf;
using pdftest::Bitmap;
using pdftest::ccittFixture;
using pdftest::ccittImage;

namespace {

// Decodes stored fax strips and compares the result, row by row where it matters, with the bitmap
// each strip was encoded from. The strips go through ccittDecode directly, through the filter
// chain in small pieces, and through decodeMmrBitmap, which takes plain sizes instead of a
// parameter dictionary. Parms describes what the decoder is told, parmsFor turns it into a Dict,
// and decode runs it under this limit of 1 GiB, far above what the fixtures need. The damage tests
// cut or overwrite the same strips and check which rows survive, what status is given and that the
// output stays bounded.
constexpr std::size_t kNoLimit = 1u << 30;

struct Parms {
    // Negative means Group 4, zero one-dimensional Group 3 rows, positive a mix of one- and
    // two-dimensional rows. g4 and g3 fill this struct by position, so the order of the fields
    // matters.
    int k = 0;
    bool endOfLine = false, byteAlign = false, blackIs1 = false, rows = true;
    int damagedRows = -1;  // -1: not given
};

// K and Columns are written in every case. A flag is written only when it is true, so a false one
// is tested as an absent key and relies on the decoder's default.
Dict parmsFor(const Bitmap& b, const Parms& p) {
    Dict d;
    d.set("K", Object::integer(p.k));
    d.set("Columns", Object::integer(b.width));
    if (p.rows) d.set("Rows", Object::integer(b.height));
    if (p.endOfLine) d.set("EndOfLine", Object::boolean(true));
    if (p.byteAlign) d.set("EncodedByteAlign", Object::boolean(true));
    if (p.blackIs1) d.set("BlackIs1", Object::boolean(true));
    // An explicit 0 is written too; only -1 leaves the key out.
    if (p.damagedRows >= 0) d.set("DamagedRowsBeforeError", Object::integer(p.damagedRows));
    return d;
}

struct Decoded {
    FilterStatus status;
    std::string out, warning;
};

Decoded decode(const std::string& data, const Dict& parms) {
    Decoded d;
    d.status = ccittDecode(data, parms, kNoLimit, d.out, d.warning);
    return d;
}

struct CodingCase {
    const char* name;
    const char* image;
    const char* coding;  // fixture suffix: how the encoder was run
    // What the decoder is told, which may say less than the encoder did: some cases leave out Rows
    // or do not declare EndOfLine.
    Parms parms;
};

class CcittCodings : public ::testing::TestWithParam<CodingCase> {};

TEST_P(CcittCodings, DecodesTheEncodersImage) {
    const CodingCase& c = GetParam();
    const Bitmap image = ccittImage(c.image);
    const std::string strip = ccittFixture(std::string(c.image) + "." + c.coding + ".fax");
    const Dict parms = parmsFor(image, c.parms);
    // The fixture's rows hold black as 1 bits, which is the output BlackIs1 asks for. Without it
    // black comes out as 0, so the inverted image is expected.
    const std::string want = c.parms.blackIs1 ? image.rows : image.inverted();

    const Decoded d = decode(strip, parms);
    EXPECT_EQ(d.status, FilterStatus::Ok) << d.warning;
    // An ASSERT, because substr in the loop below throws when a row starts beyond the end of a
    // short output.
    ASSERT_EQ(d.out.size(), want.size());
    for (int y = 0; y < image.height; ++y)
        EXPECT_EQ(d.out.substr(y * image.rowBytes(), image.rowBytes()), want.substr(y * image.rowBytes(), image.rowBytes()))
            << "row " << y;

    // Through the filter chain, as its abbreviation, reading a few encoded bytes at a time.
    for (std::size_t piece : {1u, 7u}) {
        // Both variables are declared before the chain and so outlive it; the chain is given a
        // pointer to one and a callback that writes to the other.
        std::vector<std::string> warnings;
        bool complete = false;
        auto chain = openFilterChain(std::make_unique<pdftest::Trickle>(strip, piece), {{"CCF", parms}}, &complete,
                                     [&](const std::string& w) { warnings.push_back(w); });
        std::string out;
        readAll(*chain, kNoLimit, out);
        EXPECT_TRUE(complete);
        EXPECT_EQ(out, want) << "piece " << piece;
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // vector.
        EXPECT_TRUE(warnings.empty()) << warnings.front();
    }
}

Parms g4(bool blackIs1 = false, bool rows = true) { return Parms{-1, false, false, blackIs1, rows}; }
// Leaves damagedRows out, so it keeps its -1 and the key is not written unless a test sets it
// afterwards.
Parms g3(int k, bool eol, bool align, bool blackIs1 = false, bool rows = true) {
    return Parms{k, eol, align, blackIs1, rows};
}

// The mixed strips are read with K of 4, 2 and 1: for decoding only the sign of K counts, not
// which positive value it is. The last argument names each test after its case, so the names must
// be unique and hold only characters gtest accepts.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, CcittCodings,
    ::testing::Values(CodingCase{"G4", "small", "g4", g4()},
                      CodingCase{"G4BlackIs1RowsMissing", "small", "g4", g4(true, false)},
                      CodingCase{"G4WideRowsMissing", "page", "g4", g4(false, false)},
                      CodingCase{"G3OneD", "small", "g3", g3(0, true, false)},
                      CodingCase{"G3OneDWideUndeclaredEols", "page", "g3", g3(0, false, false, false, false)},
                      CodingCase{"G3Mixed", "small", "g3_2d", g3(4, true, false)},
                      CodingCase{"G3MixedWideBlackIs1RowsMissing", "page", "g3_2d", g3(2, true, false, true, false)},
                      CodingCase{"G3OneDByteAligned", "small", "g3_fill", g3(0, true, true)},
                      CodingCase{"G3OneDByteAlignedWide", "page", "g3_fill", g3(0, false, true, false, false)},
                      CodingCase{"G3MixedByteAligned", "small", "g3_2d_fill", g3(4, true, true)},
                      CodingCase{"G3MixedByteAlignedWideBlackIs1", "page", "g3_2d_fill", g3(1, true, true, true)}),
    [](const auto& info) { return std::string(info.param.name); });

// The division drops a partial row; tests that care check the remainder separately.
std::size_t rowsOf(const std::string& out, const Bitmap& b) { return out.size() / b.rowBytes(); }

// Rows of `out` from `first` on equal the image's rows `offset` further on.
void expectRowsMatch(const std::string& out, const Bitmap& b, const std::string& want, std::size_t first,
                     std::size_t count, std::ptrdiff_t offset, const char* what) {
    // With three rows lost, the output's last rows sit three earlier than in the image, so offset
    // is 3 and row y is compared with row y + 3. A negative offset also works: the unsigned sum
    // wraps round to the right row as long as that row exists.
    for (std::size_t y = first; y < first + count; ++y)
        EXPECT_EQ(out.substr(y * b.rowBytes(), b.rowBytes()), want.substr((y + offset) * b.rowBytes(), b.rowBytes()))
            << what << ": row " << y;
}

TEST(CcittDamage, TruncatedDataKeepsTheRowsBeforeTheCut) {
    for (const char* coding : {"g4", "g3", "g3_2d"}) {
        const Bitmap image = ccittImage("page");
        const std::string strip = ccittFixture(std::string("page.") + coding + ".fax");
        // Derives the parameters from the name: "g4" has '4' at index 1, and "g3_2d" has '_' at
        // index 2 and gets K 2. For plain "g3" index 2 is the terminating zero, so the read stays
        // inside the literal and K is 0.
        const Parms p = coding[1] == '4' ? g4() : g3(coding[2] == '_' ? 2 : 0, true, false);
        const Decoded d = decode(strip.substr(0, strip.size() / 2), parmsFor(image, p));
        EXPECT_EQ(d.status, FilterStatus::Damaged) << coding;
        EXPECT_FALSE(d.warning.empty()) << coding;
        const std::size_t rows = rowsOf(d.out, image);
        EXPECT_EQ(d.out.size() % image.rowBytes(), 0u) << coding;
        // At least four rows also keeps rows - 1 below from wrapping round.
        ASSERT_GE(rows, 4u) << coding;
        // Rows is declared here, yet the missing rows must not be filled in to reach it.
        ASSERT_LT(rows, std::size_t(image.height)) << coding;
        expectRowsMatch(d.out, image, image.inverted(), 0, rows - 1, 0, coding);  // the last one may be cut
    }
}

// Six bytes of 1 bits a fifth into the data: rows 14 to 18 of the page image, whichever coding.
std::string withGarbage(std::string strip) {
    // Overwrites in place, so the length stays the same and the codes after the damage keep their
    // bit positions.
    for (std::size_t i = strip.size() / 5; i < strip.size() / 5 + 6; ++i) strip[i] = '\xFF';
    return strip;
}

TEST(CcittDamage, GarbageInG3IsSkippedToTheNextEol) {
    struct Case {
        const char* coding;
        Parms parms;
        std::size_t rowsAfter;  // rows at the end that decode right again
    } cases[] = {
        {"g3", g3(0, true, false), 8},
        {"g3_fill", g3(0, false, true, false, false), 8},
        {"g3_2d", g3(2, true, false), 4},  // two-dimensional rows take the damage on to the next one-dimensional row
    };
    for (Case c : cases) {
        const Bitmap image = ccittImage("page");
        const std::string strip = withGarbage(ccittFixture(std::string("page.") + c.coding + ".fax"));
        // Tolerates more damaged rows than the garbage touches, so that the declared EndOfLine
        // does not end decoding before it finds its place again.
        c.parms.damagedRows = 20;
        const Decoded d = decode(strip, parmsFor(image, c.parms));
        EXPECT_EQ(d.status, FilterStatus::Damaged) << c.coding;
        EXPECT_NE(d.warning.find("CCITTFaxDecode"), std::string::npos) << d.warning;
        const std::size_t rows = rowsOf(d.out, image);
        // Keeps the three leading rows and the rows at the end from overlapping, and rows -
        // rowsAfter from wrapping.
        ASSERT_GE(rows, c.rowsAfter + 3) << c.coding;
        // The first three rows lie before the damage and must be untouched by it.
        expectRowsMatch(d.out, image, image.inverted(), 0, 3, 0, c.coding);
        // Resynchronised: the last rows are right, wherever the damage left the count.
        expectRowsMatch(d.out, image, image.inverted(), rows - c.rowsAfter, c.rowsAfter,
                        std::ptrdiff_t(image.height) - std::ptrdiff_t(rows), c.coding);
    }
}

TEST(CcittDamage, DamagedRowsBeforeErrorEndsTheDataWithEndOfLine) {
    const Bitmap image = ccittImage("page");
    const std::string strip = withGarbage(ccittFixture("page.g3.fax"));
    Parms p = g3(0, true, false);
    p.damagedRows = 0;  // the default: the first damaged row is an error
    const Decoded strict = decode(strip, parmsFor(image, p));
    EXPECT_EQ(strict.status, FilterStatus::Damaged);
    EXPECT_NE(strict.warning.find("DamagedRowsBeforeError"), std::string::npos) << strict.warning;
    // The strict run has to stop well short of the end: at least five rows are missing.
    EXPECT_LT(rowsOf(strict.out, image), std::size_t(image.height) - 4);
    p.damagedRows = 20;
    // The same bytes with 20 rows tolerated give the full number of rows. Only the count is
    // compared, since the content of the damaged rows is not fixed.
    EXPECT_EQ(rowsOf(decode(strip, parmsFor(image, p)).out, image), std::size_t(image.height));
    // Without EndOfLine the count does not apply: decoding goes on at the next EOL.
    p.endOfLine = false;
    p.damagedRows = 0;
    EXPECT_EQ(rowsOf(decode(strip, parmsFor(image, p)).out, image), std::size_t(image.height));
}

TEST(CcittDamage, HostileBytesEndWithoutCrashOrRunaway) {
    const Bitmap image = ccittImage("small");
    std::string noise;
    unsigned x = 12345;
    for (int i = 0; i < 4000; ++i) {
        // A generator with a fixed seed, so each run sees the same noise. Unsigned arithmetic
        // wraps by definition, and the byte is taken from bit 16 up because the low bits of such a
        // generator repeat quickly.
        x = x * 1103515245u + 12345u;
        noise += static_cast<char>(x >> 16);
    }
    // The length is given because the first byte is zero; without it the string would end there
    // and be empty.
    const std::string eofb("\x00\x10\x01", 3);  // EOL EOL: the end of the data in every coding without tags
    struct Case {
        const char* what;
        std::string data;
        bool rows;
        bool damaged, anyStatus;  // anyStatus: the bytes happen to be codes of some rows
    } cases[] = {
        {"ones", std::string(500, '\xFF'), true, false, true},
        {"noise", noise, false, true, false},
        {"zeros without Rows", std::string(500, '\0'), false, false, false},
        {"zeros with Rows", std::string(500, '\0'), true, true, false},
        {"empty", std::string(), false, false, false},
        {"ones then zeros", std::string(3, '\xFF') + std::string(300, '\0'), false, false, true},
    };
    for (const Case& c : cases) {
        for (int k : {-1, 0, 3}) {
            for (bool eol : {false, true}) {
                Parms p = g3(k, eol, false, false, c.rows);
                // A high tolerance keeps the decoder working through the bad data instead of
                // giving up at the first row, which is where a runaway loop would show.
                p.damagedRows = 1000;
                const Decoded d = decode(c.data, parmsFor(image, p));
                const std::string where = std::string(c.what) + " K " + std::to_string(k) + " EOL " + std::to_string(eol);
                // Each row takes at least a bit of the input.
                EXPECT_LE(rowsOf(d.out, image), c.data.size() * 8 + 1) << where;
                EXPECT_EQ(d.out.size() % image.rowBytes(), 0u) << where;
                // With Rows given, the output must not pass the image's height, however many rows
                // the bytes could be read as.
                if (c.rows) EXPECT_LE(rowsOf(d.out, image), std::size_t(image.height)) << where;
                // Zeros alone hold no row. Without Rows that is simply an empty result and Ok;
                // with Rows the promised rows are missing, so the status is Damaged.
                if (!c.anyStatus)
                    EXPECT_EQ(d.status, c.damaged ? FilterStatus::Damaged : FilterStatus::Ok) << where << ": " << d.warning;
            }
        }
    }
    // K above 0 is left out because mixed coding puts a tag bit after each EOL, which these bytes
    // lack. An end marker at the very start means no rows and no damage.
    for (int k : {-1, 0}) {
        const Decoded d = decode(eofb + eofb, parmsFor(image, g3(k, false, false, false, false)));
        EXPECT_EQ(d.status, FilterStatus::Ok) << k;
        EXPECT_TRUE(d.out.empty()) << k;
    }
}

TEST(CcittParms, RowsColumnsAndDefaults) {
    const Bitmap image = ccittImage("small");
    const std::string strip = ccittFixture("small.g4.fax");
    // Rows fewer than the data holds: only those.
    Dict d = parmsFor(image, g4());
    // Replaces the real height. Stopping at the fifth row is a normal end, so the status is Ok
    // although encoded data remains.
    d.set("Rows", Object::integer(5));
    Decoded five = decode(strip, d);
    EXPECT_EQ(five.status, FilterStatus::Ok);
    EXPECT_EQ(five.out, image.inverted().substr(0, 5 * image.rowBytes()));
    // More rows than the data holds: the rows there are, and a warning.
    d.set("Rows", Object::integer(image.height + 4));
    Decoded more = decode(strip, d);
    EXPECT_EQ(more.status, FilterStatus::Damaged);
    // The four rows that do not exist are reported but not invented: the output ends with the last
    // real row.
    EXPECT_EQ(more.out, image.inverted());
    // No EndOfBlock expected, rows counted: the same image.
    d = parmsFor(image, g4());
    // The strip still carries its end marker; the decoder has to finish by counting rows and leave
    // the rest alone.
    d.set("EndOfBlock", Object::boolean(false));
    EXPECT_EQ(decode(strip, d).out, image.inverted());
    // No parameters at all: one-dimensional rows of 1728 pixels, which this data is not.
    EXPECT_EQ(decode(strip, Dict()).status, FilterStatus::Damaged);

    // Zero, negative and too wide. 2^40 does not fit in 32 bits and would become 0 when narrowed,
    // so the check has to be made on the full value. Refusal means no output and a warning that
    // names the parameter.
    for (int64_t columns : {int64_t(0), int64_t(-8), int64_t(1) << 21, int64_t(1) << 40}) {
        d = parmsFor(image, g4());
        d.set("Columns", Object::integer(columns));
        const Decoded refused = decode(strip, d);
        EXPECT_EQ(refused.status, FilterStatus::Damaged) << columns;
        EXPECT_TRUE(refused.out.empty()) << columns;
        EXPECT_NE(refused.warning.find("Columns"), std::string::npos) << refused.warning;
    }
    // An absurd Rows is no count to trust: decoding runs to the data's end.
    d = parmsFor(image, g4());
    d.set("Rows", Object::integer(int64_t(1) << 40));
    EXPECT_EQ(decode(strip, d).out, image.inverted());
}

TEST(CcittParms, OutputLimitTruncates) {
    const Bitmap image = ccittImage("page");
    std::string out, warning;
    // Calls ccittDecode directly because decode fixes the limit. The output is cut at exactly 1000
    // bytes, wherever in a row that falls, and what was produced is kept.
    EXPECT_EQ(ccittDecode(ccittFixture("page.g4.fax"), parmsFor(image, g4()), 1000, out, warning),
              FilterStatus::Truncated);
    EXPECT_EQ(out, image.inverted().substr(0, 1000));
}

TEST(CcittMmr, WholeBitmaps) {
    for (const char* name : {"small", "page"}) {
        const Bitmap image = ccittImage(name);
        const std::string strip = ccittFixture(std::string(name) + ".g4.fax");
        std::size_t consumed = 0;
        // Starts as true so that the check below passes only if the decoder clears it.
        bool damaged = true;
        const std::vector<uint8_t> bits = decodeMmrBitmap(strip, image.width, image.height, &consumed, &damaged);
        EXPECT_FALSE(damaged) << name;
        EXPECT_EQ(consumed, strip.size()) << name;  // the EOFB included
        // Compared with the rows as stored, black as 1, since this decoder has no BlackIs1 to
        // choose the other way round.
        EXPECT_EQ(std::string(bits.begin(), bits.end()), image.rows) << name;

        // Followed by other data: only the bitmap's bytes are used.
        decodeMmrBitmap(strip + "after", image.width, image.height, &consumed, &damaged);
        EXPECT_FALSE(damaged) << name;
        // A caller can use this count to find the data that follows the bitmap, so it must not
        // include any of the added bytes.
        EXPECT_EQ(consumed, strip.size()) << name;
    }
}

TEST(CcittMmr, DamagedRowsStayWhite) {
    const Bitmap image = ccittImage("page");
    const std::string strip = ccittFixture("page.g4.fax");
    // Three ways to run out of rows: data cut in half, three rows asked for beyond the coded ones,
    // and 40 zero bytes, or 320 zero bits, put in a third of the way through, which match no code.
    struct Case {
        const char* what;
        std::string data;
        int height;
    } cases[] = {
        {"truncated", strip.substr(0, strip.size() / 2), image.height},
        {"taller than coded", strip, image.height + 3},
        {"no codes", strip.substr(0, strip.size() / 3) + std::string(40, '\0') + strip.substr(strip.size() / 3),
         image.height},
    };
    for (const Case& c : cases) {
        std::size_t consumed = 0;
        bool damaged = false;
        const std::vector<uint8_t> bits = decodeMmrBitmap(c.data, image.width, c.height, &consumed, &damaged);
        EXPECT_TRUE(damaged) << c.what;
        // The bitmap has its full height even when damaged, unlike the output of ccittDecode,
        // which ends at the rows it has.
        ASSERT_EQ(bits.size(), image.rowBytes() * std::size_t(c.height)) << c.what;
        EXPECT_LE(consumed, c.data.size()) << c.what;
        const std::string got(bits.begin(), bits.end());
        // Right rows, then white ones: the rows that could not be decoded.
        int y = 0;
        while (y < image.height && got.substr(y * image.rowBytes(), image.rowBytes()) == image.row(y)) ++y;
        // y is now the first row that differs from the image, or the image's height if none does.
        // From there on every row must be white; for the taller bitmap that leaves the three extra
        // rows.
        EXPECT_GE(y, 3) << c.what;
        for (; y < c.height; ++y)
            EXPECT_EQ(got.substr(y * image.rowBytes(), image.rowBytes()), std::string(image.rowBytes(), '\0'))
                << c.what << ": row " << y;
    }
}

TEST(CcittMmr, RefusedSizes) {
    const std::string strip = ccittFixture("small.g4.fax");
    struct Case {
        // A side of zero is an empty bitmap and no damage; a negative or oversized one is. In the
        // last case the width alone is half the refused 2^21, but the area is 2^40 pixels, or 128
        // GiB at one bit each, so the product must be limited as well.
        int width, height;
        bool damaged;
    } cases[] = {{0, 5, false}, {5, 0, false}, {-1, 5, true}, {5, -1, true}, {1 << 21, 1, true}, {1 << 20, 1 << 20, true}};
    for (const Case& c : cases) {
        // Both results start with the wrong value, so the checks below fail if a refused size
        // returns without setting them.
        std::size_t consumed = 1;
        bool damaged = !c.damaged;
        EXPECT_TRUE(decodeMmrBitmap(strip, c.width, c.height, &consumed, &damaged).empty()) << c.width << "x" << c.height;
        EXPECT_EQ(damaged, c.damaged) << c.width << "x" << c.height;
        EXPECT_EQ(consumed, 0u);
    }
}

}  // namespace
