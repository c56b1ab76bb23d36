// Constant alpha from ExtGState (/ca, /CA) on paths, glyphs and images, and image soft masks
// (/SMask), stencil masks as /Mask and colour keys as per-pixel opacity, as the interpreter
// reports them to the view.
#include <gtest/gtest.h>

#include <cmath>

#include "draw_recorder.h"
#include "fixtures/content/test_fonts.h"
#include "pdf_builder.h"

namespace {

using pdftest::drawContent;
using pdftest::stream;

// Slack for opacities compared as floats, far smaller than one step of an 8-bit alpha (1/255).
constexpr float kTol = 1e-4f;

TEST(ContentAlpha, ExtGStateAlphaOnPathsAndGlyphs) {
    struct Case {
        const char* gs;   // the ExtGState's entries
        // The values expected after clamping to 0..1; an entry that is missing or not a number
        // leaves its alpha at 1.
        float fill, stroke;
    } cases[] = {
        {"/ca 0.5 /CA 0.25", 0.5f, 0.25f},
        {"/ca 0.3", 0.3f, 1},
        {"/CA 0", 1, 0},
        {"/ca 2 /CA -1", 1, 0},          // out of range: clamped
        {"/ca /Half /CA (x)", 1, 1},     // not numbers: ignored
    };
    for (const Case& c : cases) {
        // B fills and strokes, so one path shows both alphas. The first glyph is filled and the
        // second, after "1 Tr", only stroked. The last rectangle comes after Q to show that the
        // alphas were restored. The listed objects are numbered from 1, which makes /F1 the
        // Helvetica font.
        auto d = drawContent("q /G gs 10 10 50 20 re B BT /F1 10 Tf 10 50 Td (a) Tj 1 Tr (a) Tj ET Q 0 0 5 5 re f",
                             std::string("<< /ExtGState << /G << ") + c.gs + " >> >> /Font << /F1 1 0 R >> >>",
                             {pdftest::helvetica()});
        // ASSERT, because the lines below index the recorded paths and would read past the end if
        // one were missing.
        ASSERT_EQ(d->rec.paths.size(), 2u) << c.gs;
        EXPECT_NEAR(d->rec.paths[0].fillAlpha, c.fill, kTol) << c.gs;
        EXPECT_NEAR(d->rec.paths[0].strokeAlpha, c.stroke, kTol) << c.gs;
        // After Q the state's alpha is back to opaque.
        EXPECT_EQ(d->rec.paths[1].fillAlpha, 1) << c.gs;
        EXPECT_EQ(d->rec.paths[1].strokeAlpha, 1) << c.gs;
        ASSERT_EQ(d->rec.glyphs.size(), 2u) << c.gs;
        // Glyphs carry alpha as a byte while paths carry a float: 0.5 * 255 is 127.5, which lround
        // takes to 128.
        EXPECT_EQ(d->rec.glyphs[0].alpha, std::lround(c.fill * 255)) << c.gs;
        EXPECT_EQ(d->rec.glyphs[1].alpha, std::lround(c.stroke * 255)) << c.gs;  // stroke only: /CA
    }
}

const std::string kRgb2x2 = "/Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8";
// Four pixels of three bytes each. The colour is the same everywhere since the tests using it look
// only at opacity and blending.
const std::string kRgbData(12, '\x40');

TEST(ContentAlpha, ImageOpacityAndSoftMasks) {
    struct Case {
        const char* what;
        std::string image;                   // the image's dictionary entries
        std::string data;
        // The image itself is object 1, so the first entry here is the one that "/SMask 2 0 R"
        // points at.
        std::vector<std::string> more;       // objects 2, ...
        // One byte per pixel, row by row, or empty when the image has no usable mask. The 1x2 mask
        // 20 E0 is stretched over 2x2 pixels, so each sample fills a row: 20 20 E0 E0. For the
        // stencil, 0x0F is 00001111 and a 0 bit paints, giving four 255s and four 0s; had its
        // /SMask been used, 0x80 would show up.
        std::vector<uint8_t> alpha;
    } cases[] = {
        {"no mask", kRgb2x2, kRgbData, {}, {}},
        {"mask of the same size", kRgb2x2 + " /SMask 2 0 R", kRgbData,
         {stream("/Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8",
                 std::string("\x00\x80\xFF\x10", 4))},
         {0x00, 0x80, 0xFF, 0x10}},
        {"smaller mask, resampled", kRgb2x2 + " /SMask 2 0 R", kRgbData,
         {stream("/Subtype /Image /Width 1 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8",
                 std::string("\x20\xE0", 2))},
         {0x20, 0x20, 0xE0, 0xE0}},
        {"mask that cannot be decoded: opaque", kRgb2x2 + " /SMask 2 0 R", kRgbData,
         {stream("/Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8 "
                 "/Filter /JBIG2Decode", "zz")},
         {}},
        {"mask that is not a stream", kRgb2x2 + " /SMask 5", kRgbData, {}, {}},
        {"stencil keeps its own mask", "/Subtype /Image /Width 8 /Height 1 /ImageMask true /SMask 2 0 R",
         "\x0F",
         {stream("/Subtype /Image /Width 8 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8",
                 std::string(8, '\x80'))},
         {255, 255, 255, 255, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> objects = {stream(c.image, c.data)};
        objects.insert(objects.end(), c.more.begin(), c.more.end());
        // The same image is drawn twice, first under /ca 0.4 and then after Q, so the second
        // drawing shows the opacity back at 1.
        auto d = drawContent("q /G gs 20 0 0 20 5 5 cm /Im1 Do Q /Im1 Do",
                             "<< /XObject << /Im1 1 0 R >> /ExtGState << /G << /ca 0.4 >> >> >>", objects);
        ASSERT_EQ(d->rec.images.size(), 2u) << c.what;
        // The mask's alpha is reported without the constant alpha mixed in: 0x80 stays 0x80 while
        // the 0.4 arrives separately as opacity.
        EXPECT_EQ(d->rec.images[0].alpha, c.alpha) << c.what;
        EXPECT_NEAR(d->rec.images[0].opacity, 0.4f, kTol) << c.what;
        EXPECT_EQ(d->rec.images[1].opacity, 1) << c.what;
    }
}

TEST(ContentAlpha, ImageMasksAndColourKeys) {
    // A 2x1 stencil mask painting its left sample (bit 0 paints), and one of 4x2 painting its
    // top-left and bottom-right quarters.
    const std::string mask2x1 = stream("/Subtype /Image /Width 2 /Height 1 /ImageMask true", "\x7F");
    // Each row starts on a new byte and uses its top four bits: 0x3F begins 0011 and paints the
    // left two, 0xCF begins 1100 and paints the right two.
    const std::string mask4x2 = stream("/Subtype /Image /Width 4 /Height 2 /ImageMask true", "\x3F\xCF");
    const std::string rgb2x1 = "/Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8";
    // One red and one blue pixel. The length is given because the data contains zero bytes, at
    // which a plain C string would end. The key [0 0 0 10 250 255] gives a range for each
    // component: blue (0, 0, 255) lies inside all three and is masked, red fails on its first
    // component and stays.
    const std::string redBlue("\xFF\x00\x00\x00\x00\xFF", 6);
    struct Case {
        const char* what;
        std::string image;
        std::string data;
        std::vector<std::string> more;  // objects 2, ...
        // Differs from the image's own width when the mask is finer: the 2x1 image under the 4x2
        // mask is painted 4 wide.
        int width;                      // of the paint
        std::vector<uint8_t> alpha;
    } cases[] = {
        {"stencil mask of the same size", rgb2x1 + " /Mask 2 0 R", redBlue, {mask2x1}, 2, {255, 0}},
        {"inverted by its Decode", rgb2x1 + " /Mask 2 0 R", redBlue,
         {stream("/Subtype /Image /Width 2 /Height 1 /ImageMask true /Decode [1 0]", "\x7F")}, 2, {0, 255}},
        {"finer mask: the image enlarged to it", rgb2x1 + " /Mask 2 0 R", redBlue, {mask4x2}, 4,
         {255, 255, 0, 0, 0, 0, 255, 255}},
        {"soft mask wins over /Mask", rgb2x1 + " /SMask 3 0 R /Mask 2 0 R", redBlue,
         {mask2x1, stream("/Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8", "\x10\x20")},
         2, {0x10, 0x20}},
        {"colour key: blue's samples masked", rgb2x1 + " /Mask [0 0 0 10 250 255]", redBlue, {}, 2, {255, 0}},
        {"colour key matching no sample: opaque", rgb2x1 + " /Mask [1 2 1 2 1 2]", redBlue, {}, 2, {}},
        {"colour key of an indexed image: indices", "/Subtype /Image /Width 4 /Height 1 /BitsPerComponent 2 "
         "/ColorSpace [/Indexed /DeviceGray 3 <00405080>] /Mask [1 2]", "\x1B", {}, 4, {255, 0, 0, 255}},
        {"16-bit samples compare whole", "/Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray "
         "/BitsPerComponent 16 /Mask [256 256]", std::string("\x01\x00\x01\x01", 4), {}, 2, {0, 255}},
        {"colour key too short: ignored", rgb2x1 + " /Mask [0 0]", redBlue, {}, 2, {}},
        {"mask that cannot be decoded: unmasked", rgb2x1 + " /Mask 2 0 R", redBlue,
         {stream("/Subtype /Image /Width 2 /Height 1 /ImageMask true /Filter /JBIG2Decode", "zz")}, 2, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> objects = {stream(c.image, c.data)};
        objects.insert(objects.end(), c.more.begin(), c.more.end());
        auto d = drawContent("q 20 0 0 20 5 5 cm /Im1 Do Q", "<< /XObject << /Im1 1 0 R >> >>", objects);
        ASSERT_EQ(d->rec.images.size(), 1u) << c.what;
        const pdf::ImagePaint& im = d->rec.images[0];
        EXPECT_EQ(im.width, c.width) << c.what;
        // Colour keys compare raw samples. 0x1B holds the 2-bit indices 0, 1, 2, 3, so [1 2] hides
        // the middle two whatever greys they stand for. The 16-bit samples are 256 and 257; [256
        // 256] hides only the first, while comparing high bytes alone would hide both.
        EXPECT_EQ(im.alpha, c.alpha) << c.what;
        // Colour has to cover the same pixels as alpha, so an enlarged image gets enlarged colour
        // as well: 4 * 2 * 3 = 24 bytes from a 2x1 source of 6.
        EXPECT_EQ(im.rgb.size(), std::size_t(im.width) * std::size_t(im.height) * 3) << c.what;
    }
}

TEST(ContentAlpha, InlineImagesTakeTheFillAlpha) {
    // No objects are passed, since an inline image carries its data in the content. The space
    // after \x80 ends the C++ escape and also separates the data from EI.
    auto d = drawContent("/G gs BI /W 1 /H 1 /CS /G /BPC 8 ID \x80 EI", "<< /ExtGState << /G << /ca 0.75 >> >> >>");
    ASSERT_EQ(d->rec.images.size(), 1u);
    EXPECT_NEAR(d->rec.images[0].opacity, 0.75f, kTol);
}

TEST(ContentAlpha, BlendModesFromExtGState) {
    struct Case {
        // Written as is after /BM, so a row can give a name, an array of names or a value of the
        // wrong type. In an array the first known name counts; if none is known the mode is
        // Normal.
        const char* bm;
        pdf::BlendMode mode;
    } cases[] = {
        {"/Multiply", pdf::BlendMode::Multiply},
        {"/Exclusion", pdf::BlendMode::Exclusion},
        {"/Compatible", pdf::BlendMode::Normal},
        {"[/NoSuchMode /Screen /Darken]", pdf::BlendMode::Screen},  // the first known one
        {"[/Hue /Screen]", pdf::BlendMode::Hue},
        {"/Saturation", pdf::BlendMode::Saturation},
        {"/Color", pdf::BlendMode::Color},
        {"[/Hue /Screen /Darken]", pdf::BlendMode::Hue},     // the first one known
        {"[/Fancy /Screen]", pdf::BlendMode::Screen},
        {"/Luminosity", pdf::BlendMode::Luminosity},
        {"/NoSuchMode", pdf::BlendMode::Normal},
        {"5", pdf::BlendMode::Normal},
    };
    for (const Case& c : cases) {
        // A path, an image and a glyph are painted in one state, so each kind of paint is checked
        // for the mode, and the path after Q for its reset.
        auto d = drawContent("q /G gs 0 0 5 5 re f /Im1 Do BT /F1 10 Tf (a) Tj ET Q 0 0 5 5 re f",
                             std::string("<< /ExtGState << /G << /BM ") + c.bm +
                                 " >> >> /Font << /F1 1 0 R >> /XObject << /Im1 2 0 R >> >>",
                             {pdftest::helvetica(), stream(kRgb2x2, kRgbData)});
        ASSERT_EQ(d->rec.paths.size(), 2u) << c.bm;
        EXPECT_EQ(d->rec.paths[0].blend, c.mode) << c.bm;
        EXPECT_EQ(d->rec.paths[1].blend, pdf::BlendMode::Normal) << c.bm;  // after Q
        ASSERT_EQ(d->rec.images.size(), 1u) << c.bm;
        EXPECT_EQ(d->rec.images[0].blend, c.mode) << c.bm;
        ASSERT_EQ(d->rec.glyphs.size(), 1u) << c.bm;
        EXPECT_EQ(d->rec.glyphs[0].blend, c.mode) << c.bm;
    }
}


// A transparency group is composited once with the state's alpha and blend mode. If its paints
// carried the 0.5 as well, it would be applied twice, so they have to start again from opaque and
// Normal. A form without such a group passes the state on to its paints instead.
TEST(ContentAlpha, TransparencyGroupsTakeTheAlphaAndBlendAsAWhole) {
    const std::string form = "/Type /XObject /Subtype /Form /BBox [0 0 100 100] ";
    struct Case {
        const char* what;
        std::string formDict;
        // The calls the view received, in order and separated by blanks, so nesting is checked as
        // well as presence.
        const char* events;
        // Compared only when a group was recorded; the 0 in the rows without one is a filler.
        float groupAlpha;
        bool isolated, knockout;
    } cases[] = {
        {"plain form: alpha per paint", form, "path", 0, false, false},
        {"transparency group", form + "/Group << /S /Transparency >>", "group path endgroup", 0.5f, false, false},
        {"isolated knockout group", form + "/Group << /S /Transparency /I true /K true >>", "group path endgroup",
         0.5f, true, true},
        {"other group kind", form + "/Group << /S /Other >>", "path", 0, false, false},
        {"group with a clip inside", form + "/Group << /S /Transparency >>",
         "group save clip path restore endgroup", 0.5f, false, false},
    };
    for (const Case& c : cases) {
        // The row's name picks the form's content: only a name containing "clip" gets the clipping
        // path, so renaming a row can change what it tests.
        const bool clipped = std::string(c.what).find("clip") != std::string::npos;
        auto d = drawContent("q /G gs /Fm Do Q", "<< /XObject << /Fm 1 0 R >> /ExtGState << /G << /ca 0.5 /BM /Screen >> >> >>",
                             {stream(c.formDict, clipped ? "0 0 9 9 re W n 0 0 5 5 re f" : "0 0 5 5 re f")});
        // In the clipped row save and restore fall between group and endgroup: the clip set inside
        // the form has to be undone before its group closes.
        EXPECT_EQ(d->rec.events, c.events) << c.what;
        ASSERT_EQ(d->rec.paths.size(), 1u) << c.what;
        // With no group to hold it, the constant alpha has to be on the path itself, and there are
        // no group values left to check.
        if (d->rec.groups.empty()) {
            EXPECT_NEAR(d->rec.paths[0].fillAlpha, 0.5f, kTol) << c.what;
            continue;
        }
        const pdf::GroupPaint& g = d->rec.groups[0];
        EXPECT_NEAR(g.alpha, c.groupAlpha, kTol) << c.what;
        EXPECT_EQ(g.blend, pdf::BlendMode::Screen) << c.what;
        EXPECT_EQ(g.isolated, c.isolated) << c.what;
        EXPECT_EQ(g.knockout, c.knockout) << c.what;
        // Inside, paints start from opaque and Normal.
        EXPECT_EQ(d->rec.paths[0].fillAlpha, 1) << c.what;
        EXPECT_EQ(d->rec.paths[0].blend, pdf::BlendMode::Normal) << c.what;
    }
}


TEST(ContentAlpha, SoftMasksFromExtGState) {
    // /M and /A both draw their mask from the form in object 1, /N takes the mask away, and /X
    // names no form at all.
    const std::string masks =
        "/M << /SMask << /S /Luminosity /G 1 0 R /BC [0.5] >> >> /A << /SMask << /S /Alpha /G 1 0 R /BC [0 1 0] >> >> "
        "/N << /SMask /None >> /X << /SMask << /S /Luminosity >> >>";
    struct Case {
        const char* content;
        // The form paints one rectangle, which is the "path" between mask and endmask; the "path"
        // after it comes from the content.
        const char* events;
    } cases[] = {
        // The mask's own run, then what it masks as a group until the state ends.
        {"/M gs 0 0 5 5 re f", "mask path endmask group path endgroup"},
        {"q /M gs 0 0 5 5 re f Q 0 0 1 1 re f", "mask path endmask group path endgroup path"},
        {"/M gs /N gs 0 0 5 5 re f", "mask path endmask group endgroup path"},
        // Set again in the same state: the first one ends.
        {"/M gs /A gs 0 0 5 5 re f", "mask path endmask group endgroup mask path endmask group path endgroup"},
        // Set inside a q, the outer one stays until its own state ends.
        {"/M gs q /A gs Q 0 0 5 5 re f",
         "mask path endmask group mask path endmask group endgroup path endgroup"},
        {"/X gs 0 0 5 5 re f", "path"},  // no group to draw the mask from
    };
    // The mask is run as soon as gs sets it, not at the first paint: "/M gs /N gs" still records
    // the mask and an empty group before the unmasked path. A group opened by a mask must be
    // closed by /None, by a new mask in the same state, by the Q that ends its state or by the end
    // of the content.
    for (const Case& c : cases) {
        auto d = drawContent(c.content, "<< /ExtGState << " + masks + " >> >>",
                             {stream("/Type /XObject /Subtype /Form /BBox [0 0 9 9]", "0 0 9 9 re f")});
        EXPECT_EQ(d->rec.events, c.events) << c.content;
        // Each group here comes from a soft mask, so each must be marked as masked. The /X row
        // records no groups and passes this loop without a check.
        for (const pdf::GroupPaint& g : d->rec.groups) EXPECT_TRUE(g.masked) << c.content;
    }
    // Nothing is painted here; setting the two masks one after the other is enough to record both
    // with their settings.
    auto d = drawContent("/M gs /A gs", "<< /ExtGState << " + masks + " >> >>",
                         {stream("/Type /XObject /Subtype /Form /BBox [0 0 9 9]", "0 0 9 9 re f")});
    ASSERT_EQ(d->rec.masks.size(), 2u);
    EXPECT_TRUE(d->rec.masks[0].luminosity);
    // Packed as 0xRRGGBB. The single component 0.5 is taken as grey, and 127.5 rounds to 0x80 in
    // all three channels.
    EXPECT_EQ(d->rec.masks[0].backdrop, 0x808080u);
    EXPECT_FALSE(d->rec.masks[1].luminosity);
    // Three components are taken as RGB, so [0 1 0] is pure green. The backdrop is reported for an
    // alpha mask too.
    EXPECT_EQ(d->rec.masks[1].backdrop, 0x00FF00u);
}

}  // namespace
