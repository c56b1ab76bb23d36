// Stream filters and predictors: known encodings, damaged input, limits, chains.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>
#include <zlib.h>

#include "filters/filters.h"
#include "trickle_source.h"

using namespace pdf;

namespace {
// One gibibyte, not truly unlimited: it only has to exceed what the tests decode in full, so that
// Truncated never appears where Ok or Damaged is expected.
constexpr std::size_t kNoLimit = 1u << 30;

// Compresses in a single deflate call. A positive windowBits wraps the data in a zlib header and
// checksum; a negative one, such as -MAX_WBITS, gives a bare deflate stream, which the tests use
// for input without a header.
std::string zlibCompress(const std::string& s, int windowBits = MAX_WBITS) {
    z_stream zs{};
    deflateInit2(&zs, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // deflateBound has to come after deflateInit2, because the bound depends on the settings held
    // in zs. With that much room, Z_FINISH can complete in one call and no output loop is needed.
    std::string out(deflateBound(&zs, static_cast<uLong>(s.size())) + 16, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(s.data()));
    zs.avail_in = static_cast<uInt>(s.size());
    zs.next_out = reinterpret_cast<Bytef*>(&out[0]);
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// Reference encoder: codes MSB first, width grows one code early when earlyChange is 1.
std::string lzwEncode(const std::string& s, int earlyChange) {
    std::map<std::string, int> dict;
    // Codes 0 to 255 stand for single bytes. 256 (clear table) and 257 (end of data) are reserved
    // and have no dictionary entry, which is why next starts at 258.
    auto reset = [&] {
        dict.clear();
        for (int i = 0; i < 256; ++i) dict[std::string(1, static_cast<char>(i))] = i;
    };
    reset();
    std::string out;
    uint32_t acc = 0;
    int bits = 0, width = 9, next = 258;
    // Appends one code at the current width, which is captured by reference and so follows later
    // changes. Fewer than 8 bits are pending on entry, so at most 7 + 12 = 19 bits of acc matter,
    // and older bits may fall off the top. Example: code 256 at width 9 emits 0x80 and leaves one
    // zero bit pending.
    auto put = [&](int code) {
        acc = (acc << width) | static_cast<uint32_t>(code);
        bits += width;
        while (bits >= 8) {
            out += static_cast<char>((acc >> (bits - 8)) & 0xff);
            bits -= 8;
        }
    };
    put(256);
    std::string w;
    // Greedy longest match: w is either empty or a string the dictionary holds. A code goes out
    // only when w plus the next byte is unknown. A single byte is always known, so w is never
    // empty at the put below.
    for (char c : s) {
        std::string wc = w + c;
        if (dict.count(wc)) {
            w = wc;
            continue;
        }
        put(dict[w]);
        // The new entry is w plus the byte that broke the match. The width check below works on
        // the incremented next: from 9 bits it moves to 10 when next reaches 512 with earlyChange
        // 1, and when it reaches 513 with earlyChange 0.
        dict[wc] = next++;
        // The decoder adds each entry one code later than the encoder: it sees next - 1.
        if (next - 1 + earlyChange >= (1 << width) && width < 12) ++width;
        // Restarts before the codes outgrow 12 bits. The clear code must be written at the old
        // width, so width drops to 9 only after the put. The byte c carries over as the new w, and
        // the fresh table knows it.
        if (next >= 4094) {
            put(256);
            reset();
            next = 258;
            width = 9;
        }
        w = std::string(1, c);
    }
    if (!w.empty()) put(dict[w]);
    put(257);
    // Left-aligns the remaining bits and pads the last byte with zeros.
    if (bits > 0) out += static_cast<char>((acc << (8 - bits)) & 0xff);
    return out;
}

using Fn = FilterStatus (*)(std::string_view, std::size_t, std::string&, std::string&);
struct Case {
    const char* what;
    Fn fn;
    std::string in, want;
    FilterStatus status;
};
}  // namespace

TEST(FilterDecode, TextFilters) {
    // Worked values: in "414>" the lone last digit is padded with 0, giving 0x40, '@'. In
    // "87cURDZ" five characters give "Hell" and the remaining two give one byte, "o". Run length
    // 0x02 copies 3 bytes, 0xfe repeats the next byte 257 - 254 = 3 times, and 0x05 announces 6
    // bytes where two are left. Literals are split after an escape such as "\x02" because the hex
    // digits in "abc" would otherwise join it.
    const std::vector<Case> cases = {
        {"hex", asciiHexDecode, "48 65\n6C6c6F>", "Hello", FilterStatus::Ok},
        {"hex odd count", asciiHexDecode, "414>", "A@", FilterStatus::Ok},
        {"hex no terminator", asciiHexDecode, "4142", "AB", FilterStatus::Ok},
        {"hex junk", asciiHexDecode, "41zz42>", "AB", FilterStatus::Damaged},
        {"a85", ascii85Decode, "87cURD]i,\"Ebo80~>", "Hello World!", FilterStatus::Ok},
        {"a85 z and spaces", ascii85Decode, "z 87cUR D]i,\"Ebo80~>", std::string(4, '\0') + "Hello World!",
         FilterStatus::Ok},
        {"a85 with <~", ascii85Decode, "<~87cURDZ~>", "Hello", FilterStatus::Ok},
        {"a85 no terminator", ascii85Decode, "87cURDZ", "Hello", FilterStatus::Ok},
        {"a85 bad char", ascii85Decode, "87cUR\x7f" "DZ~>", "Hello", FilterStatus::Damaged},
        {"rl", runLengthDecode, std::string("\x02" "abc" "\xfe" "x" "\x80", 8), "abcxxx", FilterStatus::Ok},
        {"rl no eod", runLengthDecode, std::string("\x00" "q", 2), "q", FilterStatus::Ok},
        {"rl cut short", runLengthDecode, std::string("\x05" "ab", 3), "ab", FilterStatus::Damaged},
    };
    for (const auto& c : cases) {
        std::string out, warning;
        FilterStatus st = c.fn(c.in, kNoLimit, out, warning);
        EXPECT_EQ(out, c.want) << c.what;
        EXPECT_EQ(st, c.status) << c.what;
        // Ties the warning to the status in both directions: Ok must leave it empty, and any other
        // status must fill it.
        EXPECT_EQ(warning.empty(), st == FilterStatus::Ok) << c.what;
    }
}

TEST(FilterDecode, FlateKeepsWhatDecodedBeforeDamage) {
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i) + "\n";
    std::string z = zlibCompress(text);
    std::string out, warning;
    EXPECT_EQ(flateDecode(z, kNoLimit, out, warning), FilterStatus::Ok);
    EXPECT_EQ(out, text);

    // Cut in the middle: a prefix of the text survives.
    out.clear();
    EXPECT_EQ(flateDecode(std::string_view(z).substr(0, z.size() / 2), kNoLimit, out, warning), FilterStatus::Damaged);
    EXPECT_GT(out.size(), 0u);
    // Compares only as many bytes as were decoded, so the result must be an exact prefix of the
    // text, whatever its length.
    EXPECT_EQ(text.compare(0, out.size(), out), 0);

    // Garbage overwriting the tail: everything the intact part decodes to comes out first
    // (junk decoded from the garbage may follow before zlib notices).
    const std::size_t cut = z.size() * 3 / 4;
    std::string intact;
    // The status is ignored because this call only produces the baseline: what the undamaged first
    // three quarters decode to by themselves.
    flateDecode(std::string_view(z).substr(0, cut), kNoLimit, intact, warning);
    std::string bad = z;
    for (std::size_t i = cut; i < bad.size(); ++i) bad[i] = '\xff';
    out.clear();
    EXPECT_EQ(flateDecode(bad, kNoLimit, out, warning), FilterStatus::Damaged);
    // Stops here if the output is shorter than the baseline, since the prefix comparison below
    // needs at least that many bytes.
    ASSERT_GE(out.size(), intact.size());
    // Keeps the prefix check meaningful: with a nearly empty baseline it would pass for almost any
    // output. The text is 18890 bytes long, so more than 4722 must survive.
    EXPECT_GT(intact.size(), text.size() / 4);
    EXPECT_EQ(out.compare(0, intact.size(), intact), 0);

    // Raw deflate with no zlib header.
    out.clear();
    EXPECT_EQ(flateDecode(zlibCompress(text, -MAX_WBITS), kNoLimit, out, warning), FilterStatus::Ok);
    EXPECT_EQ(out, text);

    // Empty input: nothing, reported as damage but harmless.
    out.clear();
    flateDecode("", kNoLimit, out, warning);
    EXPECT_TRUE(out.empty());
}

TEST(FilterDecode, OutputLimitTruncates) {
    const std::string big(1 << 20, 'a');
    struct L { const char* what; std::string in; Fn fn; };
    // Every input expands well past the limit of 1000: the run-length pairs give 2000 * 128 =
    // 256000 bytes, each 'z' gives four zero bytes, so 400000, and the hex digits give 50000. As
    // 1000 is no multiple of 128, the run-length decoder has to stop inside a run to hit the size
    // exactly.
    const std::vector<L> cases = {
        {"flate", zlibCompress(big), flateDecode},
        {"rl", std::string(4000, '\x81') , runLengthDecode},  // 0x81 repeats the next byte 128 times
        {"a85", std::string(100000, 'z'), ascii85Decode},
        {"hex", std::string(100000, 'a'), asciiHexDecode},
    };
    for (const auto& c : cases) {
        std::string out, warning;
        EXPECT_EQ(c.fn(c.in, 1000, out, warning), FilterStatus::Truncated) << c.what;
        EXPECT_EQ(out.size(), 1000u) << c.what;
    }
    std::string out, warning;
    // The limit falls inside a dictionary string here. For a run of one letter the codes stand for
    // strings of 1, 2, 3 and so on bytes; 44 of them make 990 bytes, so only 10 bytes of the 45th
    // fit.
    EXPECT_EQ(lzwDecode(lzwEncode(big, 1), 1, 1000, out, warning), FilterStatus::Truncated);
    EXPECT_EQ(out.size(), 1000u);
}

TEST(FilterDecode, LzwKnownVectorAndEarlyChange) {
    // The classic example: "-----A---B" encodes to these 9 bytes with EarlyChange 1.
    std::string out, warning;
    // The bytes hold eight 9-bit codes, 72 bits with no padding: 256 (clear), 45 '-', 258 "--",
    // 258, 65 'A', 259 "---", 66 'B', 257 (end).
    EXPECT_EQ(lzwDecode(std::string("\x80\x0b\x60\x50\x22\x0c\x0c\x85\x01", 9), 1, kNoLimit, out, warning),
              FilterStatus::Ok);
    EXPECT_EQ(out, "-----A---B");

    // Long input crosses the 9->10->11->12 bit switches and a table reset.
    std::string text;
    // Steps through the letters by 7, giving "ahebifcjgd", and shifts by one more letter after
    // every 13 characters, so the repeats are not plain ten-letter cycles.
    for (int i = 0; i < 30000; ++i) text += static_cast<char>("abcdefghij"[(i * 7 + i / 13) % 10]);
    // Encoder and decoder must be given the same value; with different ones they would change the
    // code width at different points and lose step.
    for (int early : {0, 1}) {
        out.clear();
        EXPECT_EQ(lzwDecode(lzwEncode(text, early), early, kNoLimit, out, warning), FilterStatus::Ok) << early;
        EXPECT_EQ(out, text) << "EarlyChange " << early;
    }
    out.clear();
    // The first 9 bits read as code 511, which has no entry at the start of a stream.
    EXPECT_EQ(lzwDecode(std::string("\xff\xff\xff\xff", 4), 1, kNoLimit, out, warning), FilterStatus::Damaged);
}

TEST(FilterDecode, PngAndTiffPredictors) {
    auto parms = [](int predictor, int colors, int bpc, int columns) {
        Dict d;
        d.set("Predictor", Object::integer(predictor));
        d.set("Colors", Object::integer(colors));
        d.set("BitsPerComponent", Object::integer(bpc));
        d.set("Columns", Object::integer(columns));
        return d;
    };
    // Two rows of 3 RGB... kept small: 1 colour, 4 columns, each PNG type once.
    struct P { const char* what; std::string in, want; Dict d; };
    // In PNG data the first byte of each row picks the filter, whatever Predictor value from 10 to
    // 15 is given: "none" passes 12 with row type 0. In "average" the second row starts from left
    // 0 and up 2, so 1 + 1 = 2, then 1 + (2 + 2) / 2 = 3. TIFF rows have no type byte: the nibbles
    // 1 1 1 1 add up to 1 2 3 4, and 16-bit samples add as big-endian numbers, 0x0100 + 0x00ff =
    // 0x01ff. Explicit lengths keep the zero bytes in the strings.
    const std::vector<P> cases = {
        {"none", std::string("\x00\x01\x02\x03\x04", 5), std::string("\x01\x02\x03\x04", 4), parms(12, 1, 8, 4)},
        {"sub", std::string("\x01\x01\x01\x01\x01", 5), std::string("\x01\x02\x03\x04", 4), parms(11, 1, 8, 4)},
        {"up", std::string("\x00\x01\x02\x03\x04\x02\x01\x01\x01\x01", 10),
         std::string("\x01\x02\x03\x04\x02\x03\x04\x05", 8), parms(12, 1, 8, 4)},
        {"average", std::string("\x00\x02\x02\x02\x02\x03\x01\x01\x01\x01", 10),
         std::string("\x02\x02\x02\x02\x02\x03\x03\x03", 8), parms(13, 1, 8, 4)},
        {"paeth", std::string("\x00\x01\x02\x03\x04\x04\x01\x01\x01\x01", 10),
         std::string("\x01\x02\x03\x04\x02\x03\x04\x05", 8), parms(14, 1, 8, 4)},
        {"rgb sub uses 3-byte pixels", std::string("\x01\x01\x02\x03\x01\x01\x01", 7),
         std::string("\x01\x02\x03\x02\x03\x04", 6), parms(15, 3, 8, 2)},
        {"short last row", std::string("\x00\x01\x02\x03\x04\x02\x01", 7), std::string("\x01\x02\x03\x04\x02", 5),
         parms(12, 1, 8, 4)},
        {"tiff 8-bit rgb", std::string("\x01\x02\x03\x01\x01\x01", 6), std::string("\x01\x02\x03\x02\x03\x04", 6),
         parms(2, 3, 8, 2)},
        {"tiff 4-bit gray", std::string("\x11\x11", 2), std::string("\x12\x34", 2), parms(2, 1, 4, 4)},
        {"tiff 16-bit", std::string("\x01\x00\x00\xff", 4), std::string("\x01\x00\x01\xff", 4), parms(2, 1, 16, 2)},
    };
    for (const auto& c : cases) {
        // applyPredictor rewrites its argument in place, so it gets a copy of the const case.
        std::string data = c.in, warning;
        EXPECT_EQ(applyPredictor(data, c.d, warning), FilterStatus::Ok) << c.what << " " << warning;
        EXPECT_EQ(data, c.want) << c.what;
    }
    std::string data = "abc", warning;
    // Seven bits per component is not a valid depth. Rejected parameters must leave the data as it
    // was, which the next line checks.
    EXPECT_EQ(applyPredictor(data, parms(12, 1, 7, 4), warning), FilterStatus::Damaged);
    EXPECT_EQ(data, "abc");
    // A row of 1 << 30 bytes is 1 << 33 bits, more than 32-bit arithmetic can hold; the call has
    // to refuse it.
    EXPECT_EQ(applyPredictor(data, parms(12, 1, 8, 1 << 30), warning), FilterStatus::Damaged);
}

TEST(FilterDecode, ChainAbbreviationsAndStops) {
    std::vector<std::string> warnings;
    auto warn = [&](const std::string& w) { warnings.push_back(w); };
    bool complete = true;
    // AHx then Fl: hex of zlib data.
    std::string z = zlibCompress("chained");
    std::string hex;
    // The unsigned type matters: a negative char shifted right would index before the digit
    // string.
    for (unsigned char c : z) {
        const char* d = "0123456789ABCDEF";
        hex += d[c >> 4];
        hex += d[c & 15];
    }
    std::vector<FilterStep> steps = {{"AHx", {}}, {"Fl", {}}};
    EXPECT_EQ(decodeFilterChain(hex + ">", steps, kNoLimit, &complete, warn), "chained");
    EXPECT_TRUE(complete);

    // An image filter stops the chain with what was decoded so far.
    steps = {{"A85", {}}, {"DCTDecode", {}}};
    // The text is the output of the A85 step alone. complete turns false to tell the caller that
    // the bytes are still encoded by the filter that stopped the chain.
    EXPECT_EQ(decodeFilterChain("87cURDZ~>", steps, kNoLimit, &complete, warn), "Hello");
    EXPECT_FALSE(complete);
    for (const char* img : {"JPXDecode", "JBIG2Decode", "DCT"}) {
        // Set back to true for each name, so that a false afterwards can only come from this call.
        complete = true;
        steps = {{img, {}}};
        EXPECT_EQ(decodeFilterChain("raw", steps, kNoLimit, &complete, warn), "raw") << img;
        EXPECT_FALSE(complete) << img;
    }
    // Unknown filter: stops, warns.
    warnings.clear();
    steps = {{"NoSuchDecode", {}}};
    decodeFilterChain("x", steps, kNoLimit, &complete, warn);
    EXPECT_FALSE(complete);
    EXPECT_EQ(warnings.size(), 1u);
    // No filters: raw bytes, still capped by the limit.
    complete = false;
    EXPECT_EQ(decodeFilterChain("abcdef", {}, 3, &complete, warn), "abc");
    // Predictor applied after Flate through the chain.
    Dict p;
    // Colors and BitsPerComponent are left out and take the PDF defaults of 1 and 8. A row is then
    // one type byte plus two data bytes. Both rows are type 2 (up): the first adds to zeros and
    // gives 1 1, the second adds to that and gives 2 2.
    p.set("Predictor", Object::integer(12));
    p.set("Columns", Object::integer(2));
    steps = {{"FlateDecode", p}};
    EXPECT_EQ(decodeFilterChain(zlibCompress(std::string("\x02\x01\x01\x02\x01\x01", 6)), steps, kNoLimit, &complete, warn),
              std::string("\x01\x01\x02\x02", 4));
}

TEST(FilterDecode, StagesReadInPiecesGiveTheWholeResult) {
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "row " + std::to_string(i * 7919 % 1000) + " of text\n";
    const std::string z = zlibCompress(text);
    std::string hex;
    for (unsigned char c : z) {
        hex += "0123456789abcdef"[c >> 4];
        hex += "0123456789abcdef"[c & 15];
    }
    Dict png, tiff;
    png.set("Predictor", Object::integer(12));
    png.set("Columns", Object::integer(5));
    // Rows are 7 * 3 = 21 bytes, so the 600 bytes below make 28 full rows and a short one of 12.
    tiff.set("Predictor", Object::integer(2));
    tiff.set("Colors", Object::integer(3));
    tiff.set("Columns", Object::integer(7));
    std::string rows;
    for (int i = 0; i < 600; ++i) rows += static_cast<char>(i % 5 == 0 ? i / 5 % 5 : i * 31);
    // text: decodes to `text` whole.
    struct C { const char* what; std::string in; std::vector<FilterStep> steps; bool text = false; };
    // '<' is itself a valid base-85 digit and opens a prefix only when '~' follows. With one-byte
    // pieces the decoder sees '<' before it can know which of the two it has.
    const std::vector<C> cases = {
        {"flate", z, {{"FlateDecode", {}}}, true},
        {"raw deflate", zlibCompress(text, -MAX_WBITS), {{"Fl", {}}}, true},
        {"deflate behind a broken header", "\x01\x02" + zlibCompress(text, -MAX_WBITS), {{"Fl", {}}}, true},
        {"flate cut short", z.substr(0, z.size() / 2), {{"Fl", {}}}},
        {"lzw", lzwEncode(text, 1), {{"LZWDecode", {}}}, true},
        {"hex then flate", hex + ">", {{"AHx", {}}, {"Fl", {}}}, true},
        {"a85", "<~87cURD]i,\"Ebo80~>", {{"A85", {}}}},
        {"a85 led by a digit '<'", "<87cURD]i,\"Ebo80~>", {{"A85", {}}}},
        {"run length", std::string("\x02" "abc" "\xfe" "x" "\x05" "ab", 10), {{"RL", {}}}},
        {"png rows", zlibCompress(rows), {{"Fl", png}}},
        {"tiff rows", zlibCompress(rows), {{"Fl", tiff}}},
    };
    for (const C& c : cases) {
        bool complete = true;
        const std::string whole = decodeFilterChain(c.in, c.steps, kNoLimit, &complete, {});
        for (std::size_t piece : {1, 3, 1000}) {
            // The chain takes ownership of its source and is used up by reading, so each piece
            // size gets a new one.
            auto chain = openFilterChain(std::make_unique<pdftest::Trickle>(c.in, piece), c.steps, &complete, {});
            std::string got;
            // A buffer this small also splits the output: stages must keep undelivered bytes
            // between reads. A read of 0 ends the loop.
            char buf[5];
            for (std::size_t n; (n = chain->read(buf, sizeof buf)) > 0;) got.append(buf, n);
            EXPECT_EQ(got, whole) << c.what << ", pieces of " << piece;
        }
        // Two empty results would agree as well, so the reference must hold something.
        EXPECT_FALSE(whole.empty()) << c.what;
        if (c.text) EXPECT_EQ(whole, text) << c.what;
    }
}
