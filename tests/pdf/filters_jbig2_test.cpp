// JBIG2 decoding: fixture streams (made by fixtures/jbig2/make_fixtures.py) decode to their
// pages exactly; damaged and hostile streams warn and do not crash; JBIG2Decode images with
// /JBIG2Globals reach the view as pixels.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "draw_recorder.h"
#include "filters/jbig2/jbig2.h"
#include "pdf_builder.h"

using pdf::jbig2::Bitmap;

namespace {

// Ends in a slash, so fixture names can be appended directly. FIXTURE_DIR has to be defined by the
// build as a string literal.
const std::string kDir = std::string(FIXTURE_DIR) + "/jbig2/";
// Pixels a page may have in these tests: far above every fixture.
constexpr uint64_t kMaxPixels = 1u << 22;

// A file that cannot be opened gives an empty string, not an error. For a missing PBM this leaves
// the width at 0, which the fixture test catches with its assertion on want.width.
std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

struct Pbm {
    int width = 0, height = 0;
    std::string bits;  // rows of (width+7)/8 bytes, 1 = black
};

// Reads a binary PBM: a text header of magic, width and height, then packed rows. Comment lines in
// the header are not handled, so the fixtures must not have any.
Pbm readPbm(const std::string& path) {
    Pbm p;
    std::istringstream in(readFile(path));
    std::string magic;
    in >> magic >> p.width >> p.height;
    // Exactly one whitespace byte separates the header from the pixels. Skipping more could
    // swallow pixel bytes that happen to look like whitespace; for the same reason the next line
    // uses istreambuf_iterator, which skips nothing.
    in.get();
    p.bits.assign(std::istreambuf_iterator<char>(in), {});
    return p;
}

// The outcome of one decode: page is empty when the stream gave no page, and warnings holds the
// messages in the order they came.
struct Decoded {
    std::optional<Bitmap> page;
    std::vector<std::string> warnings;
    // Joins the messages so that a test can search them all at once or print them on failure.
    std::string allWarnings() const {
        std::string s;
        for (const auto& w : warnings) s += w + "\n";
        return s;
    }
};

Decoded decode(const std::string& globals, const std::string& page, uint64_t maxPixels = kMaxPixels,
               const pdf::Limits& limits = {}) {
    Decoded d;
    d.page = pdf::jbig2::decodeEmbedded(globals, page, limits, maxPixels,
                                         [&](const std::string& w) { d.warnings.push_back(w); });
    return d;
}

// The bitmap's bytes are compared directly with Pbm::bits, so both must be packed alike, including
// the unused bits at the end of each row.
std::string bytesOf(const Bitmap& b) { return std::string(b.bytes().begin(), b.bytes().end()); }

// Fixture streams: each decodes to the PBM of the same name.
const char* const kFixtures[] = {
    "generic_t0", "generic_t0_tpgdon", "generic_t1", "generic_t1_tpgdon", "generic_t2", "generic_t2_tpgdon",
    "generic_t3", "generic_t3_tpgdon", "generic_t0_custom_at", "generic_unknown_length", "generic_mmr",
    "compose_default_black",
    "striped_unknown_height", "text_region_globals", "text_region_strips_refagg", "text_region_refine",
    "text_region_transposed", "huffman_text_region", "huffman_user_table", "refinement_intermediate",
    "refinement_of_page", "halftone_skip", "halftone_rotated",
};

// Globals are optional: when no such file exists the result is empty, and the fixture is decoded
// from its page stream alone.
std::string globalsOf(const std::string& name) {
    std::ifstream probe(kDir + name + ".globals.jb2");
    return probe ? readFile(kDir + name + ".globals.jb2") : std::string();
}

// Segment bytes as T.88 7.2 lays them out, for hand-made damage.
std::string u32(uint32_t v) {
    // Big-endian, as JBIG2 stores its integers: 1000 becomes 00 00 03 e8. The braces build a
    // four-character string, so zero bytes are kept.
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}
// Builds the short header form: number, type, referred-to count in the top three bits of a byte,
// one byte per referred-to number, page 1, data length. That is 11 bytes plus the references, and
// it suits at most four references. The default length, UINT32_MAX - 1, means the real data size;
// any other value is written as given, so a header can lie about its data.
std::string segment(uint32_t number, int type, const std::string& data, std::vector<uint8_t> referred = {},
                    uint32_t length = UINT32_MAX - 1) {
    std::string s = u32(number) + char(type) + char(referred.size() << 5);
    for (uint8_t r : referred) s += char(r);
    s += char(1);
    s += u32(length == UINT32_MAX - 1 ? uint32_t(data.size()) : length);
    return s + data;
}
// The 19 bytes are width, height, two unspecified resolutions, a zero flags byte and two zero
// striping bytes.
std::string pageInfo(uint32_t w, uint32_t h) { return u32(w) + u32(h) + u32(0) + u32(0) + '\0' + std::string(2, '\0'); }
// The 17 bytes are width, height, a position of 0, 0 and a flags byte of zero, which selects OR as
// the combination operator.
std::string regionInfo(uint32_t w, uint32_t h) { return u32(w) + u32(h) + u32(0) + u32(0) + '\0'; }

}  // namespace

TEST(Jbig2, FixturesDecodeToTheirPages) {
    for (const char* name : kFixtures) {
        SCOPED_TRACE(name);
        const Pbm want = readPbm(kDir + name + ".pbm");
        // Fails early when the reference picture is missing or unreadable, before its contents are
        // compared.
        ASSERT_GT(want.width, 0);
        const Decoded d = decode(globalsOf(name), readFile(kDir + name + ".jb2"));
        ASSERT_TRUE(d.page.has_value());
        EXPECT_TRUE(d.warnings.empty()) << d.allWarnings();
        EXPECT_EQ(d.page->width(), want.width);
        EXPECT_EQ(d.page->height(), want.height);
        EXPECT_EQ(bytesOf(*d.page), want.bits);
    }
}

// Every fixture cut short anywhere, or with bytes overwritten, still returns (a page or
// nothing) and says what went wrong when it lost something.
TEST(Jbig2, CutAndOverwrittenStreamsWarnAndGoOn) {
    for (const char* name : kFixtures) {
        SCOPED_TRACE(name);
        const std::string globals = globalsOf(name), page = readFile(kDir + name + ".jb2");
        // The fixed cuts are chosen by the segment header: 3 bytes end inside the first segment
        // number, and 11 is the length of a header without references. The others end deeper in
        // the stream, the last one a single byte short.
        for (std::size_t cut : {std::size_t(3), std::size_t(11), page.size() / 3, page.size() / 2, page.size() - 1}) {
            const Decoded d = decode(globals, page.substr(0, cut));
            EXPECT_FALSE(d.warnings.empty()) << "cut at " << cut;
        }
        for (std::size_t at = 0; at < page.size(); at += 5) {
            std::string bad = page;
            // Inverting all bits guarantees that the byte really changes. Each round starts from
            // an intact copy, so one byte is damaged at a time.
            bad[at] = char(~bad[at]);
            decode(globals, bad);  // anything but a crash or a hang
        }
        if (!globals.empty()) {
            // Only the globals are damaged here. The page information is in the page stream, so a
            // page must still come out.
            const Decoded d = decode(globals.substr(0, globals.size() / 2), page);
            EXPECT_FALSE(d.warnings.empty());
            ASSERT_TRUE(d.page.has_value());  // the page is there, its text region is lost
        }
    }
}

// Hand-made damage: each case must warn with the words given and keep what it can.
TEST(Jbig2, MalformedSegmentsAreSkippedWithAWarning) {
    // A sound 16 by 8 page that most cases build on: whatever happens to the segment after it,
    // this page should survive.
    const std::string page = segment(0, 48, pageInfo(16, 8));
    // An empty end-of-page segment that closes each stream. Its number is higher than those used
    // in the cases, so the numbers stay in ascending order.
    const std::string tail = segment(9, 49, "");
    // The damage sits in single fields. char(5 << 5) is 0xa0, whose top three bits say five
    // references, a count the short form does not allow. The cut-short region announces 1000 bytes
    // and brings 17. In the Huffman case, text flags 00 01 turn Huffman coding on and 00 03 asks
    // for a user table that no referred-to segment supplies. pageKept is false only where the page
    // information itself is refused.
    struct Case {
        const char* what;
        std::string stream;
        const char* warning;
        bool pageKept;
    } cases[] = {
        {"page beyond the pixel limit", segment(0, 48, pageInfo(0x7fffffff, 0x7fffffff)), "beyond the limit", false},
        {"region beyond the pixel limit",
         page + segment(1, 38, regionInfo(0xfffffff, 0xfffffff) + std::string(1, '\0') + std::string(8, '\0')),
         "beyond the limit", true},
        {"text region referring to a segment that is not there",
         page + segment(2, 6, regionInfo(8, 8) + std::string(2, '\0') + u32(1), {1}), "not there", true},
        {"data length beyond the stream", page + segment(1, 38, regionInfo(8, 8), {}, 1000), "cut short", true},
        {"referred-to count of five", page + u32(1) + char(38) + char(5 << 5) + std::string(20, '\0'),
         "referred-to segment count", true},
        {"symbol dictionary of four billion symbols",
         page + segment(1, 0, std::string(2, '\0') + std::string(8, '\0') + u32(1) + u32(0xffffffff)),
         "too many symbols", true},
        {"text region of four billion instances",
         page + segment(1, 6, regionInfo(8, 8) + std::string(2, '\0') + u32(0xffffffff)), "too many symbol instances",
         true},
        {"pattern dictionary of four billion patterns", page + segment(1, 16, std::string(1, '\0') + "\x04\x04" + u32(0xffffffff)),
         "too many patterns", true},
        {"halftone region without patterns", page + segment(1, 22, regionInfo(8, 8) + std::string(21, '\0')),
         "pattern dictionary", true},
        {"region before the page information", segment(1, 38, regionInfo(8, 8) + std::string(9, '\0')) + page,
         "before the page information", true},
        {"segment type that does not exist", page + segment(1, 33, "xyz"), "unknown type", true},
        {"generic region cut inside its flags", page + segment(1, 38, regionInfo(8, 8)), "ends early", true},
        {"user Huffman table not referred to",
         page + segment(1, 6, regionInfo(8, 8) + std::string("\x00\x01", 2) + std::string("\x00\x03", 2) + u32(1)),
         "user Huffman table", true},
        {"table segment with its high value below its low",
         page + segment(1, 53, std::string(1, '\x02') + u32(10) + u32(5)), "high value below", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Decoded d = decode("", c.stream + tail);
        // Searches for a part of the text, so the exact wording may change and further warnings
        // may accompany the expected one.
        EXPECT_NE(d.allWarnings().find(c.warning), std::string::npos) << d.allWarnings();
        EXPECT_EQ(d.page.has_value(), c.pageKept);
    }
}

// A stream that composes the same region again and again stops at the work limit, with a
// warning, instead of running for as long as its data lasts.
TEST(Jbig2, DecodingWorkIsBounded) {
    const std::string stream = readFile(kDir + "generic_t0.jb2");
    // Splits the stream after its first segment, so that the page is declared once and only what
    // follows it is repeated.
    const std::size_t pageInfoSegment = 11 + 19;  // header and page information data
    std::string many = stream.substr(0, pageInfoSegment);
    const std::string region = stream.substr(pageInfoSegment);
    for (int i = 0; i < 600; ++i) many += region;
    // The pixel limit is 67 * 41 = 2747, far below the default of these tests, while the data asks
    // for the same region 600 times over.
    const Decoded d = decode("", many, 67 * 41);
    ASSERT_TRUE(d.page.has_value());
    EXPECT_NE(d.allWarnings().find("work limit"), std::string::npos);
    // Stopping early must not spoil the page: it still has to equal the picture that a single copy
    // of the region gives.
    EXPECT_EQ(bytesOf(*d.page), readPbm(kDir + "generic_t0.pbm").bits);
}

// Through the engine: a JBIG2Decode image with globals, as a stencil mask, as 1-bit gray and
// with an inverting /Decode, and behind another filter with parameters given per filter.
TEST(Jbig2, ImagesDecodeThroughTheEngine) {
    const std::string globals = readFile(kDir + "text_region_globals.globals.jb2");
    const std::string data = readFile(kDir + "text_region_globals.jb2");
    const Pbm want = readPbm(kDir + "text_region_globals.pbm");
    std::string hex;
    for (unsigned char c : data) {
        const char* digits = "0123456789abcdef";
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    // Returns 1 for a black pixel. Rows start on byte boundaries and the leftmost pixel is the
    // highest bit: x = 10 is in byte 1 of its row, shifted right by 7 - 2 = 5. The uint8_t cast
    // avoids sign extension of the char.
    auto black = [&](int x, int y) {
        return (uint8_t(want.bits[std::size_t(y) * std::size_t((want.width + 7) / 8) + std::size_t(x >> 3)]) >>
                (7 - (x & 7))) & 1;
    };
    const std::string size = "/Width " + std::to_string(want.width) + " /Height " + std::to_string(want.height);
    // JBIG2 stores black as 1, but in PDF the filter delivers black as 0. For a stencil mask, 0
    // means paint, so black becomes alpha 255; in gray it becomes 0, and /Decode [1 0] turns that
    // into 255. In the last case DecodeParms is an array with one entry per filter, null for AHx.
    struct Case {
        const char* what;
        std::string dict, data;
        enum { Mask, Gray, GrayInverted } kind;
    } cases[] = {
        {"stencil mask", "/ImageMask true /Filter /JBIG2Decode /DecodeParms << /JBIG2Globals 1 0 R >>", data, Case::Mask},
        {"1-bit gray", "/ColorSpace /DeviceGray /BitsPerComponent 1 /Filter /JBIG2Decode /DecodeParms << /JBIG2Globals 1 0 R >>",
         data, Case::Gray},
        {"inverted by Decode",
         "/ColorSpace /DeviceGray /BitsPerComponent 1 /Decode [1 0] /Filter /JBIG2Decode "
         "/DecodeParms << /JBIG2Globals 1 0 R >>",
         data, Case::GrayInverted},
        {"behind ASCIIHex", "/ImageMask true /Filter [/AHx /JBIG2Decode] /DecodeParms [null << /JBIG2Globals 1 0 R >>]",
         hex + ">", Case::Mask},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The streams are numbered from 1 in list order: the globals are object 1, as
        // /JBIG2Globals 1 0 R expects, and the image is object 2. Changing their order would break
        // both references.
        auto d = pdftest::drawContent("q 100 0 0 50 0 0 cm /Im Do Q", "<< /XObject << /Im 2 0 R >> >>",
                                      {pdftest::stream("", globals),
                                       pdftest::stream("/Type /XObject /Subtype /Image " + size + " " + c.dict, c.data)});
        // This and the size checks below are ASSERTs because the code after them indexes into the
        // vectors.
        ASSERT_EQ(d->rec.images.size(), 1u);
        const pdf::ImagePaint& im = d->rec.images[0];
        ASSERT_EQ(im.width, want.width);
        ASSERT_EQ(im.rgb.size(), std::size_t(want.width) * std::size_t(want.height) * 3);
        if (c.kind == Case::Mask) ASSERT_EQ(im.alpha.size(), std::size_t(want.width) * std::size_t(want.height));
        // Differences are counted and checked once after the loops, so a wrong image gives one
        // failure and not one per pixel.
        int mismatches = 0, blacks = 0;
        for (int y = 0; y < want.height; ++y)
            for (int x = 0; x < want.width; ++x) {
                // One index serves both planes: alpha has one byte per pixel, rgb has three, of
                // which only the first is compared.
                const std::size_t i = std::size_t(y) * std::size_t(want.width) + std::size_t(x);
                const int b = black(x, y);
                blacks += b;
                bool ok;
                if (c.kind == Case::Mask) ok = im.alpha[i] == (b ? 255 : 0);
                else if (c.kind == Case::Gray) ok = im.rgb[i * 3] == (b ? 0 : 255);
                else ok = im.rgb[i * 3] == (b ? 255 : 0);
                mismatches += !ok;
            }
        // Without any black pixels, a blank image could pass as a match.
        EXPECT_GT(blacks, 0);
        EXPECT_EQ(mismatches, 0);
    }
}

// A JBIG2 image whose stream holds no page is a placeholder box, as undecodable images are.
TEST(Jbig2, ImageWithoutAPageIsAPlaceholder) {
    auto d = pdftest::drawContent("/Im Do", "<< /XObject << /Im 1 0 R >> >>",
                                  {pdftest::stream("/Type /XObject /Subtype /Image /Width 8 /Height 8 /ImageMask true "
                                                   "/Filter /JBIG2Decode",
                                                   "not a segment")});
    // The image must still be reported, with empty rgb and the name of its filter, so the view has
    // something to draw the box from.
    ASSERT_EQ(d->rec.images.size(), 1u);
    EXPECT_TRUE(d->rec.images[0].rgb.empty());
    EXPECT_EQ(d->rec.images[0].filter, "JBIG2Decode");
}
