// JPEG and JPEG 2000 images decoded by the engine, from the fixtures of
// fixtures/codecs/make_codec_fixtures.sh: 16x16 pictures of four 8x8 quadrants.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "api/document.h"
#include "content/image_decoder.h"
#include "core/file.h"
#include "draw_recorder.h"
#include "image/codecs.h"
#include "pdf_builder.h"

namespace {

using pdftest::stream;
using Rgb = std::array<int, 3>;
using Quadrants = std::array<Rgb, 4>;  // top left, top right, bottom left, bottom right

std::string fixture(const std::string& name) {
    std::ifstream f(std::string(FIXTURE_DIR) + "/codecs/" + name, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    EXPECT_FALSE(s.str().empty()) << name;
    return s.str();
}

const Quadrants kGray = {{{0, 0, 0}, {85, 85, 85}, {170, 170, 170}, {255, 255, 255}}};
const Quadrants kRgb = {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}};
// Cyan, magenta, yellow and black ink.
const Quadrants kInks = {{{0, 255, 255}, {255, 0, 255}, {255, 255, 0}, {0, 0, 0}}};

// One page that draws image object 1 (and object 2 when there are two) with default limits
// or the ones given.
struct Drawn {
    std::unique_ptr<pdf::Document> doc;
    pdftest::DrawRecorder rec;
};

std::unique_ptr<Drawn> draw(const std::vector<std::string>& images, const pdf::Limits& limits = {}) {
    std::string content, xobjects;
    for (std::size_t i = 0; i < images.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        content += "q 16 0 0 16 0 0 cm /I" + n + " Do Q ";
        xobjects += "/I" + n + " " + n + " 0 R ";
    }
    auto d = std::make_unique<Drawn>();
    auto opened = pdf::Document::openMemory(
        pdftest::simpleDocument({pdftest::PageSpec{content, ""}}, "<< /XObject << " + xobjects + ">> >>",
                                "[0 0 200 100]", images),
        limits);
    if (!opened) {
        ADD_FAILURE() << opened.detail;
        return d;
    }
    d->doc = std::move(opened.value);
    d->doc->drawPage(0, d->rec);
    return d;
}

std::string imageObject(const std::string& data, const std::string& filter, const std::string& extra) {
    return stream("/Type /XObject /Subtype /Image /Width 16 /Height 16 /BitsPerComponent 8 /Filter /" + filter +
                      " " + extra,
                  data);
}

// Image object 1 of a file holding it decoded as the interpreter decodes it, with its warnings
// (a page's drawing keeps none: the text pass reports damage).
struct Decoded {
    pdf::ImagePaint paint;
    std::string warnings;
};

Decoded decodeDirect(const std::string& imageObject, const pdf::Limits& limits, uint64_t& pixelsLeft) {
    auto file = pdf::PdfFile::open(std::make_shared<const std::string>(pdftest::simpleDocument(
                                       {pdftest::PageSpec{"", ""}}, "<< >>", "[0 0 200 100]", {imageObject})),
                                   limits);
    Decoded d;
    if (!file) {
        ADD_FAILURE() << file.detail;
        return d;
    }
    d.paint = pdf::content::decodeImage(*file.value, file.value->object(pdf::Ref{1, 0}), nullptr, 0,
                                        pdf::content::Matrix{}, pixelsLeft,
                                        [&](const std::string& m) { d.warnings += m + "\n"; });
    return d;
}

// Checks the centre of each quadrant of a width x height picture.
void expectQuadrants(const std::vector<uint8_t>& rgb, int width, int height, const Quadrants& want, int tolerance,
                     const std::string& what) {
    ASSERT_EQ(rgb.size(), std::size_t(width) * height * 3) << what;
    for (int q = 0; q < 4; ++q) {
        const int x = (q % 2) * width / 2 + width / 4, y = (q / 2) * height / 2 + height / 4;
        const uint8_t* p = &rgb[(std::size_t(y) * width + x) * 3];
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(p[c], want[q][c], tolerance) << what << ": quadrant " << q << " channel " << c;
    }
}

struct CodedCase {
    const char* name;
    const char* file;
    const char* filter;
    const char* dict;  // entries besides size, bits and filter
    Quadrants want;
    int tolerance;     // JPEG is lossy; lossless JPEG 2000 must be exact
    bool alpha;        // left half opaque, right half clear
};

class CodedImages : public ::testing::TestWithParam<CodedCase> {};

TEST_P(CodedImages, DecodeToTheirColours) {
    const CodedCase& c = GetParam();
    auto d = draw({imageObject(fixture(c.file), c.filter, c.dict)});
    ASSERT_EQ(d->rec.images.size(), 1u);
    const pdf::ImagePaint& im = d->rec.images[0];
    EXPECT_EQ(im.width, 16);
    EXPECT_EQ(im.height, 16);
    EXPECT_TRUE(im.encoded.empty());
    expectQuadrants(im.rgb, im.width, im.height, c.want, c.tolerance, c.name);
    if (!c.alpha) {
        EXPECT_TRUE(im.alpha.empty());
        return;
    }
    ASSERT_EQ(im.alpha.size(), 256u);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(im.alpha[i], i % 16 < 8 ? 255 : 0) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, CodedImages,
    ::testing::Values(
        CodedCase{"DctGray", "gray.jpg", "DCTDecode", "/ColorSpace /DeviceGray", kGray, 6, false},
        CodedCase{"DctYCbCr", "rgb.jpg", "DCTDecode", "/ColorSpace /DeviceRGB", kRgb, 12, false},
        CodedCase{"DctProgressive", "rgb_progressive.jpg", "DCTDecode", "/ColorSpace /DeviceRGB", kRgb, 12, false},
        CodedCase{"DctStoredAsRgb", "rgb_untransformed.jpg", "DCTDecode", "/ColorSpace /DeviceRGB", kRgb, 8, false},
        // /ColorTransform 0 says the three components are not YCbCr: they come out as stored,
        // which for this file are the YCbCr values of red, green, blue and white.
        CodedCase{"DctColorTransformZero", "rgb.jpg", "DCTDecode",
                  "/ColorSpace /DeviceRGB /DecodeParms << /ColorTransform 0 >>",
                  {{{76, 85, 255}, {150, 44, 21}, {29, 255, 107}, {255, 128, 128}}}, 12, false},
        CodedCase{"DctInvertedCmykOfTheApp14Marker", "cmyk_app14.jpg", "DCTDecode", "/ColorSpace /DeviceCMYK",
                  kInks, 8, false},
        // A /Decode array already says how the samples read: it is not inverted a second time.
        CodedCase{"DctDecodeArrayWinsOverTheMarker", "cmyk_app14.jpg", "DCTDecode",
                  "/ColorSpace /DeviceCMYK /Decode [1 0 1 0 1 0 1 0]", kInks, 8, false},
        CodedCase{"DctYcck", "ycck_app14.jpg", "DCTDecode",
                  "/ColorSpace /DeviceCMYK /DecodeParms << /ColorTransform 1 >>", kInks, 10, false},
        CodedCase{"JpxGrayCodestream", "gray.j2k", "JPXDecode", "", kGray, 0, false},
        CodedCase{"JpxRgbFileColourFromItsHeader", "rgb.jp2", "JPXDecode", "", kRgb, 0, false},
        CodedCase{"JpxRgbDictionaryColourSpace", "rgb.jp2", "JPXDecode", "/ColorSpace /DeviceRGB", kRgb, 0, false},
        // 16-bit samples are scaled, not cut to their high byte (0x8000 -> 128, 0x00FF -> 1).
        CodedCase{"Jpx16Bit", "rgb16.jp2", "JPXDecode", "", {{{255, 0, 0}, {0, 128, 0}, {0, 0, 1}, {255, 255, 255}}},
                  0, false},
        CodedCase{"JpxTiled", "rgb_tiled.j2k", "JPXDecode", "", kRgb, 0, false},
        CodedCase{"JpxSubsampledChromaIsYCbCr", "ycc420.j2k", "JPXDecode", "", kRgb, 3, false},
        CodedCase{"JpxCmyk", "cmyk.j2k", "JPXDecode", "/ColorSpace /DeviceCMYK", kInks, 0, false},
        // Two-bit samples are palette indices: kept as they are, not stretched to 0..255.
        CodedCase{"JpxIndexed", "index2.j2k", "JPXDecode",
                  "/ColorSpace [/Indexed /DeviceRGB 3 <FF000000FF000000FFFFFFFF>]", kRgb, 0, false},
        // Not a mask: the codestream says how samples read, and /Decode is ignored.
        CodedCase{"JpxDecodeArrayIgnoredUnlessMask", "gray.j2k", "JPXDecode", "/Decode [1 0]", kGray, 0, false},
        CodedCase{"JpxLossy", "rgb_lossy.jp2", "JPXDecode", "", kRgb, 20, false},
        CodedCase{"JpxSMaskInData", "rgba.jp2", "JPXDecode", "/SMaskInData 1", kRgb, 0, true},
        CodedCase{"JpxAlphaUnusedWithoutSMaskInData", "rgba.jp2", "JPXDecode", "", kRgb, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The codecs' reduced-resolution entry for thumbnails: 1/2^n of the stored size.
struct ReduceCase {
    const char* file;
    bool jpx;
    int reduce;
    int side;  // of the decoded square
    int tolerance;
};

TEST(CodedImageCodecs, DecodeAtReducedSizes) {
    const ReduceCase cases[] = {
        {"rgb.jp2", true, 1, 8, 0},
        {"rgb_tiled.j2k", true, 2, 4, 0},
        {"rgb.jp2", true, 9, 4, 0},  // clamped to the levels the codestream has (three: 1/4 at most)
        {"rgb.jpg", false, 1, 8, 16},
        {"rgb_progressive.jpg", false, 2, 4, 16},
        {"rgb.jpg", false, 5, 2, 24},  // 1/8 is as small as a JPEG decodes
    };
    for (const ReduceCase& c : cases) {
        const std::string what = std::string(c.file) + " reduced " + std::to_string(c.reduce);
        pdf::image::CodecRequest req;
        req.maxSamples = req.maxDecodedSamples = req.maxPixels = 1 << 20;
        req.maxTileComponents = 64;
        req.maxScans = 100;
        req.reduce = c.reduce;
        pdf::image::CodedSamples s;
        std::vector<std::string> warnings;
        auto warn = [&](const std::string& m) { warnings.push_back(m); };
        const auto result = c.jpx ? pdf::image::decodeJpx(fixture(c.file), req, s, warn)
                                  : pdf::image::decodeDct(fixture(c.file), req, s, warn);
        ASSERT_EQ(result, pdf::image::CodecResult::Decoded) << what;
        EXPECT_EQ(s.width, c.side) << what;
        EXPECT_EQ(s.height, c.side) << what;
        ASSERT_EQ(s.comps, 3) << what;
        expectQuadrants(s.data, s.width, s.height, kRgb, c.tolerance, what);
    }
}

// A page drawn for a thumbnail (DrawOptions::pixelsPerPoint) decodes coded images no finer than
// the pixels they cover; the view's own drawing decodes them whole.
TEST(CodedImageCodecs, SmallDrawingsDecodeAtReducedSizes) {
    struct Case {
        const char* file;
        const char* filter;
        float side;            // of the drawn square, in points
        float pixelsPerPoint;  // 0: the view's own drawing
        int decoded;           // side of the decoded square
        const char* what;
    } cases[] = {
        {"rgb.jp2", "JPXDecode", 16, 0, 16, "no options: stored size"},
        {"rgb.jp2", "JPXDecode", 16, 0.25f, 4, "4 pixels a side: a quarter"},
        {"rgb.jp2", "JPXDecode", 16, 0.5f, 8, "8 pixels a side: a half"},
        {"rgb.jp2", "JPXDecode", 10, 1, 16, "10 pixels a side: half would be too coarse"},
        {"rgb.jp2", "JPXDecode", 16, 0.01f, 4, "a speck: as far as the codestream's levels go"},
        {"rgb.jpg", "DCTDecode", 16, 0.125f, 2, "JPEG, 2 pixels a side: an eighth"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string side = std::to_string(c.side);
        pdf::DrawOptions options;
        options.pixelsPerPoint = c.pixelsPerPoint;
        const auto page = pdftest::drawContent("q " + side + " 0 0 " + side + " 0 0 cm /I1 Do Q",
                                               "<< /XObject << /I1 1 0 R >> >>",
                                               {imageObject(fixture(c.file), c.filter, "/ColorSpace /DeviceRGB")}, {},
                                               options);
        const pdftest::DrawRecorder& rec = page->rec;
        ASSERT_EQ(rec.images.size(), 1u);
        EXPECT_EQ(rec.images[0].width, c.decoded);
        EXPECT_EQ(rec.images[0].height, c.decoded);
        EXPECT_EQ(rec.images[0].rgb.size(), std::size_t(c.decoded) * c.decoded * 3);
    }
}

// A copy of `bytes` with the big-endian value at `at` replaced.
std::string patched(std::string bytes, std::size_t at, uint32_t value, int width) {
    for (int i = width - 1; i >= 0; --i, value >>= 8) bytes[at + std::size_t(i)] = char(value & 0xFF);
    return bytes;
}

// Offset of the first SOF marker's height field (then width) in a JPEG.
std::size_t sofSize(const std::string& jpeg) {
    const std::size_t sof = jpeg.find("\xFF\xC0");
    const std::size_t prog = jpeg.find("\xFF\xC2");
    return std::min(sof, prog) + 5;
}

struct RefusedCase {
    const char* name;
    std::string image;
    pdf::Limits limits;
    const char* warning;  // part of the warning
    bool keepsJpegBytes;  // for the view to try (damage, not size)
};

pdf::Limits withLimits(void (*set)(pdf::Limits&)) {
    pdf::Limits l;
    set(l);
    return l;
}

TEST(CodedImageCodecs, RefuseWhatIsTooLargeOrUnreadable) {
    const std::string jpeg = fixture("rgb.jpg");
    const std::string j2k = fixture("rgb_tiled.j2k");
    const std::size_t siz = 4 + 2 + 2;  // SOC, SIZ marker, Lsiz, Rsiz: then Xsiz, Ysiz
    const RefusedCase cases[] = {
        {"JPEG of 60000x60000 pixels",
         imageObject(patched(patched(jpeg, sofSize(jpeg), 60000, 2), sofSize(jpeg) + 2, 60000, 2), "DCTDecode",
                     "/ColorSpace /DeviceRGB"),
         {}, "JPEG image refused", false},
        {"JPEG 2000 of 100000x100000 pixels",
         imageObject(patched(patched(j2k, siz, 100000, 4), siz + 4, 100000, 4), "JPXDecode", ""), {},
         "JPEG 2000 image refused", false},
        {"JPEG 2000 of more tiles than allowed", imageObject(j2k, "JPXDecode", ""),
         withLimits([](pdf::Limits& l) { l.maxCodedImageTileComponents = 11; }), "4 tiles", false},
        {"progressive JPEG of more scans than allowed",
         imageObject(fixture("rgb_progressive.jpg"), "DCTDecode", "/ColorSpace /DeviceRGB"),
         withLimits([](pdf::Limits& l) { l.maxJpegScans = 2; }), "more than 2 scans", true},
        {"JPEG over the document's per-image limit", imageObject(jpeg, "DCTDecode", "/ColorSpace /DeviceRGB"),
         withLimits([](pdf::Limits& l) { l.maxCodedImageSamples = 16 * 16 * 3 - 1; }), "too large", false},
        {"not a JPEG", imageObject("\xFF\xD8 no frame here", "DCTDecode", "/ColorSpace /DeviceRGB"), {},
         "JPEG image not decoded", true},
        {"not a JPEG 2000", imageObject("garbage, no codestream in it", "JPXDecode", ""), {},
         "no usable SIZ header", false},
        {"JPEG 2000 without its tile data", imageObject(j2k.substr(0, 80), "JPXDecode", ""), {},
         "JPEG 2000", false},
    };
    for (const RefusedCase& c : cases) {
        uint64_t pixelsLeft = c.limits.maxImagePixelsPerPage;
        const Decoded d = decodeDirect(c.image, c.limits, pixelsLeft);
        EXPECT_TRUE(d.paint.rgb.empty()) << c.name;
        EXPECT_EQ(!d.paint.encoded.empty(), c.keepsJpegBytes) << c.name;
        EXPECT_EQ(pixelsLeft, c.limits.maxImagePixelsPerPage) << c.name;
        EXPECT_NE(d.warnings.find(c.warning), std::string::npos) << c.name << ":\n" << d.warnings;
    }
}

TEST(CodedImageCodecs, ThePagesBudgetCountsDecodedSamples) {
    // Room for one 16x16 RGB image, not two.
    uint64_t pixelsLeft = 16 * 16 * 3 + 100;
    const std::string image = imageObject(fixture("rgb.jp2"), "JPXDecode", "");
    const Decoded first = decodeDirect(image, {}, pixelsLeft);
    EXPECT_EQ(first.paint.rgb.size(), 16u * 16 * 3);
    EXPECT_EQ(pixelsLeft, 100u);
    const Decoded second = decodeDirect(image, {}, pixelsLeft);
    EXPECT_TRUE(second.paint.rgb.empty());
    EXPECT_NE(second.warnings.find("budget"), std::string::npos) << second.warnings;
    EXPECT_EQ(pixelsLeft, 100u);
}

// Every prefix of each fixture: damage is a warning or a picture of the stated size, never a crash.
TEST(CodedImageCodecs, TruncatedDataNeverBreaksTheDecode) {
    for (const char* name : {"rgb.jpg", "rgb_progressive.jpg", "ycck_app14.jpg", "rgb.jp2", "rgb_tiled.j2k",
                             "ycc420.j2k", "rgba.jp2"}) {
        const std::string whole = fixture(name);
        const bool jpx = std::string(name).find(".j") != std::string::npos &&
                         std::string(name).find(".jpg") == std::string::npos;
        for (std::size_t n = 0; n < whole.size(); ++n) {
            pdf::image::CodecRequest req;
            req.maxSamples = req.maxDecodedSamples = req.maxPixels = 1 << 20;
            req.maxTileComponents = 64;
            req.maxScans = 100;
            req.wantAlpha = true;
            pdf::image::CodedSamples s;
            int warnings = 0;
            auto warn = [&](const std::string&) { ++warnings; };
            const auto result = jpx ? pdf::image::decodeJpx(whole.substr(0, n), req, s, warn)
                                    : pdf::image::decodeDct(whole.substr(0, n), req, s, warn);
            if (result == pdf::image::CodecResult::Decoded) {
                EXPECT_EQ(s.data.size(), std::size_t(s.width) * s.height * s.comps) << name << " cut at " << n;
                EXPECT_LE(s.width, 16);
            } else {
                EXPECT_TRUE(s.data.empty()) << name << " cut at " << n;
            }
            EXPECT_TRUE(result == pdf::image::CodecResult::Decoded || warnings > 0) << name << " cut at " << n;
        }
    }
}

}  // namespace
