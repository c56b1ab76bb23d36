// The page painter on a DC of its own, as printing uses it: a fixture's recorded drawing
// painted into a bitmap at a fixed scale, pixels read back from the bitmap's memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "colour_check.h"
#include "document/loaded_document.h"
#include "host/hosted_control.h"
#include "view/font_cache.h"
#include "view/gdi.h"
#include "view/image_cache.h"
#include "view/page_painter.h"

namespace {

// Half a point per pixel: a US Letter page is 306 x 396 pixels.
constexpr float kScale = 0.5f;
// A US Letter page is 612 x 792 pt, and half of that gives these sizes. They are not derived from
// kScale, so a change of scale has to change them too.
constexpr int kWidth = 306, kHeight = 396;

class PageBitmap {
public:
    explicit PageBitmap(const char* name) {
        reader::LoadError error;
        doc_ = reader::LoadedDocument::open(readertest::fixture(name), error);
        if (!doc_) return;
        BITMAPINFO bi = reader::topDownDib(kWidth, kHeight, 32);
        bitmap_.reset(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0));
        if (!bitmap_) return;
        reader::Selected select(dc_.get(), bitmap_.get());
        PatBlt(dc_.get(), 0, 0, kWidth, kHeight, WHITENESS);
        reader::FontCache fonts;
        reader::ImageCache images;
        reader::PagePainter painter(dc_.get(), fonts, images, reader::PagePlacement{kScale, 0, 0});
        painter.paint(doc_->drawing(0));
        GdiFlush();
    }
    bool ok() const { return doc_ && bits_; }
    // The pixel under a point given in PDF user space (y up on the 792 pt page).
    COLORREF at(float x, float yUp) const {
        const int px = int(x * kScale), py = int((792 - yUp) * kScale);
        const uint32_t v = bits_[py * kWidth + px];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    // How much ink (0 white to 1 black, the mean of the channels) the pixel at device (px, py) holds.
    double inkAt(int px, int py) const {
        const uint32_t v = bits_[py * kWidth + px];
        return 1.0 - (((v >> 16) & 0xFF) + ((v >> 8) & 0xFF) + (v & 0xFF)) / (3.0 * 255);
    }
    int darkAlongRow(float yUp, float x0, float x1, int* runs) const {
        int dark = 0;
        bool was = false;
        *runs = 0;
        for (int px = int(x0 * kScale); px < int(x1 * kScale); ++px) {
            const uint32_t v = bits_[int((792 - yUp) * kScale) * kWidth + px];
            const bool is = ((v >> 16) & 0xFF) + ((v >> 8) & 0xFF) + (v & 0xFF) < 3 * 128;
            dark += is;
            *runs += is && !was;
            was = is;
        }
        return dark;
    }

private:
    std::unique_ptr<reader::LoadedDocument> doc_;
    // Members are destroyed in reverse order, so the bitmap goes before the DC. GDI does not
    // delete a bitmap that is still selected into a DC, which is why the selection is a local of
    // the constructor and not a member.
    reader::OwnedDc dc_{CreateCompatibleDC(nullptr)};
    reader::GdiObject<HBITMAP> bitmap_;
    // Points into the memory of the DIB section, so it is valid only while bitmap_ lives and is
    // not freed on its own.
    uint32_t* bits_ = nullptr;
};

// A point of the page (PDF user space) and the colour expected there, each channel within margin.
struct Spot {
    float x, y;
    COLORREF colour;
    const char* what;
    // Last and with a default, so that an entry can leave it out; only lossy images need to widen
    // it.
    int margin = 2;
};

void expectSpots(const PageBitmap& page, std::initializer_list<Spot> spots) {
    for (const Spot& s : spots) {
        SCOPED_TRACE(s.what);
        expectColourNear(page.at(s.x, s.y), s.colour, s.margin);
    }
}

}  // namespace

TEST(Painter, ClipsOnABitmap) {
    PageBitmap page("clip.pdf");
    ASSERT_TRUE(page.ok());
    // Hides the Spot of the namespace. It has no margin, so the default of expectColourNear
    // applies.
    struct Spot { float x, y; COLORREF colour; const char* what; };
    const Spot spots[] = {
        {172, 580, RGB(255, 0, 0), "inside the clip"},
        {172, 480, RGB(255, 255, 255), "below the clip"},
        {40, 40, RGB(255, 255, 255), "page corner"},
        {375, 580, RGB(0, 255, 0), "image, second column"},
        {475, 580, RGB(255, 255, 255), "image, clipped away"},
        {152, 380, RGB(255, 255, 255), "hole of the ring"},
    };
    for (const Spot& s : spots) {
        SCOPED_TRACE(s.what);
        expectColourNear(page.at(s.x, s.y), s.colour);
    }
}

TEST(Painter, DashesOnABitmap) {
    PageBitmap page("dash.pdf");
    ASSERT_TRUE(page.ok());
    int runs = 0;
    // From x = 80 to 532 at half a pixel per point is pixel 40 up to 266, the 226 pixels used in
    // the bounds below.
    const int dark = page.darkAlongRow(400, 80, 532, &runs);
    // A dash and its gap take 40 pt, or 20 pixels, and 226 / 20 is about 11.3. That makes eleven
    // or twelve runs, and the bounds allow one more or less for the ends.
    EXPECT_GE(runs, 10);
    EXPECT_LE(runs, 13);
    EXPECT_GT(dark, 226 / 3);  // about half of the 226 pixels is ink
    EXPECT_LT(dark, 226 * 2 / 3);
    // The solid line is the counter-check: a single run means that no gap was found. The count of
    // dark pixels is not needed here.
    page.darkAlongRow(300, 80, 532, &runs);
    EXPECT_EQ(runs, 1);
}

TEST(Painter, ImagesTurnedAndSkewed) {
    PageBitmap page("transform.pdf");
    ASSERT_TRUE(page.ok());
    // Sample centres of each image's pixels, mapped by its matrix by hand (see make_fixtures.py).
    constexpr int kJpegMargin = 40;  // JPEG is lossy
    // The first image is a 160 pt square turned by 45 degrees about (160, 533.1). The centre of
    // each quarter lies 40 * sqrt(2) = 56.6 pt from the middle, so top left moves to x = 160 -
    // 56.6 = 103.4 and top right to y = 589.7. The point (70, 440) is within the upright box
    // around the turned square but beyond its slanted edge, so it catches a painter that fills the
    // whole box.
    expectSpots(page, {
        {103.4f, 533.1f, RGB(255, 0, 0), "turned image, top left"},
        {160, 589.7f, RGB(0, 255, 0), "turned image, top right"},
        {160, 476.6f, RGB(0, 0, 255), "turned image, bottom left"},
        {216.6f, 533.1f, RGB(255, 255, 0), "turned image, bottom right"},
        {70, 440, RGB(255, 255, 255), "inside the turned image's box, outside the image"},
        {393.4f, 533.1f, RGB(0, 153, 0), "turned mask, top left paints"},
        {450, 589.7f, RGB(255, 255, 255), "turned mask, top right shows the page"},
        {506.6f, 533.1f, RGB(0, 153, 0), "turned mask, bottom right paints"},
        {131.7f, 184.9f, RGB(255, 0, 0), "turned JPEG, left half", kJpegMargin},
        {160, 269.7f, RGB(0, 255, 0), "turned JPEG, top right", kJpegMargin},
        {216.6f, 213.1f, RGB(0, 0, 255), "turned JPEG, bottom right", kJpegMargin},
        {450, 220, RGB(255, 0, 0), "skewed image, top left"},
        {490, 140, RGB(255, 255, 0), "skewed image, bottom right"},
        {360, 250, RGB(255, 255, 255), "left of the skewed image's slanted side"},
    });
}

TEST(Painter, ImagesAveragedDownAndCoveringTheirPixels) {
    PageBitmap page("resample.pdf");
    ASSERT_TRUE(page.ok());
    expectSpots(page, {
        {77, 508, RGB(128, 128, 128), "one white sample column among black at two samples a pixel: half grey"},
        {75, 508, RGB(0, 0, 0), "two black samples"},
        {201, 502, RGB(255, 128, 128), "stencil checkerboard at four samples a pixel: red at half cover"},
        {100.5f, 411, RGB(255, 0, 0), "left edge 0.7 pixel into its pixel: painted"},
        {120.5f, 411, RGB(255, 0, 0), "right edge 0.3 pixel into its pixel: painted"},
        {110, 421.5f, RGB(255, 0, 0), "top edge part way into its pixel: painted"},
        {110, 401.5f, RGB(255, 0, 0), "bottom edge part way into its pixel: painted"},
        {99.5f, 411, RGB(255, 255, 255), "the pixel left of the image"},
        {122.5f, 411, RGB(255, 255, 255), "the pixel right of the image"},
        {110, 423.5f, RGB(255, 255, 255), "the pixel above the image"},
        {110, 399.5f, RGB(255, 255, 255), "the pixel below the image"},
        {340, 305, RGB(255, 0, 0), "turned a quarter left: the first sample below"},
        {340, 315, RGB(0, 0, 255), "turned a quarter left: the second above it"},
        {328, 310, RGB(255, 255, 255), "turned a quarter left: nothing past its side"},
        {440, 305, RGB(255, 128, 128), "turned, at alpha 0.5: the first sample"},
        {440, 315, RGB(128, 128, 255), "turned, at alpha 0.5: the second"},
        {395, 210, RGB(255, 0, 0), "mirrored: the first sample on the right"},
        {385, 210, RGB(0, 0, 255), "mirrored: the second on the left"},
        {402, 210, RGB(255, 255, 255), "mirrored: nothing right of it"},
        // Two samples over 20 pixels: centres at pixels 5 and 15 (x 310 and 330).
        {304, 605, RGB(0, 0, 0), "/Interpolate: before the first sample's centre, its grey"},
        {314, 605, RGB(64, 64, 64), "/Interpolate: a quarter of the way between the centres"},
        {320, 605, RGB(140, 140, 140), "/Interpolate: past half way"},
        {334, 605, RGB(255, 255, 255), "/Interpolate: past the second sample's centre, its grey"},
        {314, 625, RGB(0, 0, 0), "without /Interpolate: the first sample repeated"},
        {320, 625, RGB(255, 255, 255), "without /Interpolate: the second sample repeated"},
    });
}

// A thumbnail's drawing decodes a JPEG 2000 image no finer than it shows it; the view's whole.
TEST(Painter, SmallDrawingsDecodeCodedImagesReduced) {
    reader::LoadError error;
    auto doc = reader::LoadedDocument::open(readertest::fixture("resample.pdf"), error);
    ASSERT_TRUE(doc);
    const auto jpx = [](const reader::PageDrawing& d) -> const pdf::ImagePaint* {
        for (const pdf::ImagePaint& im : d.images)
            if (im.filter == "JPXDecode") return &im;
        return nullptr;
    };
    const pdf::ImagePaint* whole = jpx(doc->drawing(0));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->width, 16);
    const auto small = doc->reducedDrawing(0, 0.125f);  // 64 pt: 8 pixels a side
    const pdf::ImagePaint* reduced = jpx(*small);
    ASSERT_TRUE(reduced);
    EXPECT_EQ(reduced->width, 8);
    EXPECT_EQ(reduced->height, 8);
    ASSERT_EQ(reduced->rgb.size(), 8u * 8 * 3);
    EXPECT_EQ(reduced->rgb[0], 255);  // the red quadrant, top left
}

TEST(Painter, ConstantAlphaSoftMasksBlendModesGroupsAndMasks) {
    PageBitmap page("alpha.pdf");
    ASSERT_TRUE(page.ok());
    expectSpots(page, {
        {172, 550, RGB(255, 128, 128), "red fill at alpha 0.5"},
        {420, 550, RGB(128, 128, 255), "blue stroke at alpha 0.5"},
        {420, 565, RGB(255, 255, 255), "beyond the stroke's width"},
        {122, 350, RGB(128, 127, 0), "red image pixel at soft mask 0x80 over green"},
        {222, 350, RGB(255, 0, 0), "red image pixel at soft mask 0xFF"},
        {420, 350, RGB(128, 128, 255), "blue image at alpha 0.5"},
        {122, 200, RGB(0, 255, 0), "cyan multiplied over yellow"},
        {222, 200, RGB(255, 255, 255), "blue by [/NoSuchMode /Difference] over yellow: difference, the first mode known"},
        {340, 200, RGB(255, 128, 128), "group at alpha 0.5, one rectangle"},
        {420, 200, RGB(255, 128, 128), "group at alpha 0.5, both rectangles: alpha applies once"},
        {370, 70, RGB(0, 0, 255), "multiplied inside an isolated group: nothing under it there"},
        {470, 70, RGB(0, 0, 0), "multiplied inside a non-isolated group: with the yellow page"},
        {122, 70, RGB(255, 0, 0), "red under a white soft mask"},
        {222, 70, RGB(255, 127, 127), "red under a mid grey soft mask"},
        {300, 70, RGB(255, 255, 255), "the soft mask's own drawing leaves no trace"},
    });
}

TEST(Painter, DashPhaseRotatesThePattern) {
    PageBitmap page("dash_phase.pdf");
    ASSERT_TRUE(page.ok());
    // [20 20] from x=72: phase 10 starts with the last 10 pt of a dash, phase 30 with the last
    // 10 pt of a gap.
    const COLORREF ink = RGB(0, 0, 0), paper = RGB(255, 255, 255);
    // With phase 10 the ink covers 72 to 82 and 102 to 122. With phase 30 the gap covers 72 to 82,
    // the ink 82 to 102, and the next gap starts at 102. The samples keep at least 2 pt away from
    // these edges.
    expectSpots(page, {
        {74, 400, ink, "phase 10: rest of the first dash"},
        {87, 400, paper, "phase 10: first gap"},
        {107, 400, ink, "phase 10: second dash"},
        {76, 300, paper, "phase 30: rest of the first gap"},
        {92, 300, ink, "phase 30: first dash"},
        {112, 300, paper, "phase 30: second gap"},
    });
}

TEST(Painter, GlyphsInClippingModeClipLaterPaints) {
    PageBitmap page("text_clip.pdf");
    ASSERT_TRUE(page.ok());
    // The red page fill shows only through the letters' stems...
    int runs = 0;
    const int red = page.darkAlongRow(550, 72, 540, &runs);
    EXPECT_GE(runs, 2);
    EXPECT_GT(red, 0);
    // The row is 234 pixels long, so the limit is about 187. Without the clip the fill would cover
    // all of it, and a clip that lost everything would give 0.
    EXPECT_LT(red, (540 - 72) * kScale * 0.8f);
    // ... and the clip ends with the graphics state.
    expectSpots(page, {
        {300, 100, RGB(255, 255, 255), "below the letters"},
        {450, 122, RGB(0, 0, 255), "after Q"},
    });
}

TEST(Painter, ShadingsAndPatternsOnABitmap) {
    PageBitmap page("shading.pdf");
    ASSERT_TRUE(page.ok());
    // Margin comes before the text here, so every entry has to state it: 2 for flat colours and
    // bare paper, 6 or 8 for places inside a gradient.
    struct Spot { float x, y; COLORREF colour; int margin; const char* what; };
    // The axial colours follow from the position along the axis: x = 82 is 5 % of the way from 72
    // to 272, which gives red 255 * 0.95 = 242 and blue 13. The radial one fades from green to
    // black over 60 pt, so 30 pt out is 128 and 70 pt out is paper.
    const Spot spots[] = {
        {82, 580, RGB(242, 0, 13), 6, "axial, near its red end"},
        {172, 580, RGB(128, 0, 128), 6, "axial, halfway"},
        {262, 580, RGB(13, 0, 242), 6, "axial, near its blue end"},
        {60, 580, RGB(255, 255, 255), 2, "axial, left of its clip"},
        {400, 580, RGB(0, 255, 0), 8, "radial, centre"},
        {430, 580, RGB(0, 128, 0), 8, "radial, halfway out"},
        {470, 580, RGB(255, 255, 255), 2, "radial, outside the last circle"},
        {80, 310, RGB(229, 10, 16), 8, "triangle, red corner"},
        {250, 450, RGB(255, 255, 255), 2, "triangle, outside"},
        {305, 305, RGB(0, 0, 0), 2, "pattern, first cell's square"},
        {315, 315, RGB(255, 255, 255), 2, "pattern, first cell beside its square"},
        {345, 445, RGB(0, 0, 0), 2, "pattern, a later cell's square"},
        {505, 305, RGB(255, 255, 255), 2, "pattern, outside the filled box"},
        {172, 220, RGB(128, 0, 128), 6, "shading pattern, inside the filled box"},
        {60, 220, RGB(255, 255, 255), 2, "shading pattern, left of the filled box"},
        {172, 141, RGB(128, 0, 128), 6, "shading pattern, on the stroked line"},
        {172, 152, RGB(255, 255, 255), 2, "shading pattern, beside the stroked line"},
    };
    for (const Spot& s : spots) {
        SCOPED_TRACE(s.what);
        expectColourNear(page.at(s.x, s.y), s.colour, s.margin);
    }
}

// Every glyph of embedded_fonts.pdf is a filled square in its program, (x + 10, y) to
// (x + 90, y + 80) for a glyph at (x, y): no system font draws an "A" or "B" that way, so ink at
// the square's corners (where a letter's em box is empty) is the embedded shape, not a stand-in's.
TEST(Painter, GlyphsDrawnFromTheirEmbeddedPrograms) {
    PageBitmap page("embedded_fonts.pdf");
    ASSERT_TRUE(page.ok());
    const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0), blue = RGB(0, 0, 255), red = RGB(255, 0, 0);
    struct Case { const char* what; float x, y; COLORREF inside, centre; };
    const Case cases[] = {
        {"TrueType, filled", 72, 500, black, black},
        {"CFF by a Differences name, filled", 300, 500, blue, blue},
        {"TrueType, stroked 6 pt wide", 72, 300, black, white},
        {"CFF in clipping mode 7, a red fill through it", 300, 300, red, red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectSpots(page, {
            {c.x + 12, c.y + 2, c.inside, "lower left corner of the square", 40},
            {c.x + 12, c.y + 78, c.inside, "upper left corner", 40},
            {c.x + 88, c.y + 78, c.inside, "upper right corner", 40},
            {c.x + 88, c.y + 2, c.inside, "lower right corner", 40},
            {c.x + 50, c.y + 40, c.centre, "centre", 40},
            {c.x + 5, c.y + 40, white, "left of the square", 2},
            {c.x + 95, c.y + 40, white, "right of the square", 2},
            {c.x + 50, c.y + 86, white, "above the square", 2},
        });
    }
}

namespace {

int lightness(COLORREF c) { return (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3; }

}  // namespace

// Fonts without programs are drawn from the outlines of installed faces like them (read from
// GDI), filled anti-aliased like embedded ones, and narrowed to the widths the font gives.
TEST(PainterSubstitutes, GlyphsNarrowedToTheFontsWidths) {
    PageBitmap page("substitute_fonts.pdf");
    ASSERT_TRUE(page.ok());
    // "H" is 400 units wide by /Widths, 0.55 times Helvetica's 722: its right stem (550-643
    // units of its own) stands at 30-36 pt, between the stems of a system font's "H" (8-17 and
    // 55-64 pt).
    expectSpots(page, {
        {72 + 7, 560, RGB(0, 0, 0), "left stem", 40},
        {72 + 20, 560, RGB(255, 255, 255), "between the stems", 40},
        {72 + 33, 560, RGB(0, 0, 0), "right stem, moved in by the fit", 40},
        {72 + 60, 560, RGB(255, 255, 255), "where the face's own right stem would be", 2},
    });
}

TEST(PainterSubstitutes, GlyphsAntiAliasedAndFullyInked) {
    PageBitmap page("substitute_fonts.pdf");
    ASSERT_TRUE(page.ok());
    // Across "V", five rows about mid-height: its slanted edges cross pixels part way (grey
    // levels, four edges a row), and its strokes, 4 pixels wide, are black inside.
    int grey = 0, darkest = 255;
    for (float y = 325; y <= 345; y += 5)
        for (float x = 300; x < 370; x += 2) {  // one pixel per step
            const int l = lightness(page.at(x, y));
            grey += l > 10 && l < 245;
            darkest = std::min(darkest, l);
        }
    EXPECT_GE(grey, 12);
    EXPECT_LT(darkest, 30);
}

// CJK text is drawn in a system font, as it was before faces were read: the faces that have it
// are tens of megabytes, and no Latin face does.
TEST(PainterSubstitutes, SystemFontWhereNoFaceIsRead) {
    PageBitmap page("substitute_fonts.pdf");
    ASSERT_TRUE(page.ok());
    int ink = 0, runs = 0;
    for (float y = 110; y < 180; y += 2) ink += page.darkAlongRow(y, 72, 172, &runs);
    EXPECT_GT(ink, 20);
}

TEST(PainterSubstitutes, OutlineAndMatrixOfASubstitute) {
    auto font = std::make_shared<pdf::SubstituteFont>();
    font->name = "Helvetica";
    font->glyphNames.assign(256, std::string());
    font->unicode.assign(256, 0);
    font->glyphNames['H'] = "H";
    font->unicode['H'] = U'H';
    font->id = pdf::FontProgram::newId();
    pdf::GlyphShape shape;
    shape.substitute = font;
    shape.code = 'H';
    shape.m[0] = shape.m[3] = 10;
    reader::FontCache fonts;
    float m[6];
    shape.width = 0;  // no width to fit to: the face's own
    const reader::GlyphOutline* o = fonts.outline(shape, L"H", m);
    ASSERT_NE(o, nullptr);
    EXPECT_FLOAT_EQ(m[0], 10);
    EXPECT_GT(o->right, 0.55f);  // Helvetica's and its clones' "H" ends at 0.64 em
    EXPECT_LT(o->right, 0.72f);
    shape.width = 0.361f;
    ASSERT_NE(fonts.outline(shape, L"H", m), nullptr);
    EXPECT_NEAR(m[0], 5, 0.2);  // 0.361 / 0.722
    EXPECT_FLOAT_EQ(m[3], 10);  // heights are left alone
    shape.width = 1.3f;         // wider than the face's: its own shape, in a wider cell
    ASSERT_NE(fonts.outline(shape, L"H", m), nullptr);
    EXPECT_FLOAT_EQ(m[0], 10);
    // A font without a substitute has no outline: a system font draws it.
    pdf::GlyphShape bare;
    EXPECT_EQ(fonts.outline(bare, L"H", m), nullptr);
}

// A bold or italic font whose face has no such style (GDI would simulate it on a plain face's
// program) is emboldened and slanted by hand.
TEST(PainterSubstitutes, StylesTheFaceLacksAreSimulated) {
    reader::FontCache fonts;
    if (!fonts.substitutes().program(L"Standard Symbols PS", false, false))
        GTEST_SKIP() << "Symbol's URW clone is not installed";
    auto plain = std::make_shared<pdf::SubstituteFont>();
    plain->style = pdf::SubstituteFont::Style::Symbol;
    plain->name = "Symbol";
    plain->glyphNames.assign(256, std::string());
    plain->unicode.assign(256, 0);
    plain->glyphNames['a'] = "alpha";
    plain->unicode['a'] = U'\u03B1';
    plain->id = pdf::FontProgram::newId();
    auto styled = std::make_shared<pdf::SubstituteFont>(*plain);
    styled->bold = styled->italic = true;
    styled->id = pdf::FontProgram::newId();
    pdf::GlyphShape shape;
    shape.code = 'a';
    shape.m[0] = shape.m[3] = 10;
    float m[6];
    shape.substitute = plain;
    const reader::GlyphOutline* o = fonts.outline(shape, L"\u03B1", m);
    ASSERT_NE(o, nullptr);
    const float plainWidth = o->right - o->left;
    EXPECT_FLOAT_EQ(m[2], 0);
    shape.substitute = styled;
    o = fonts.outline(shape, L"\u03B1", m);
    ASSERT_NE(o, nullptr);
    EXPECT_NEAR(m[2], 2.126f, 0.01f);                     // x leans by tan 12 degrees of the height
    EXPECT_NEAR(o->right - o->left, plainWidth + 1 / 24.0f, 0.01f);  // strokes a 48th of an em thicker each side
}

TEST(PainterSubstitutes, FacesChosenByNameThenStyle) {
    reader::SubstituteFaces faces;
    pdf::SubstituteFont f;
    f.style = pdf::SubstituteFont::Style::Serif;
    f.name = "TimesNewRomanPS-BoldMT";
    std::vector<std::wstring> c = faces.candidates(f);
    ASSERT_FALSE(c.empty());
    EXPECT_EQ(c[0], L"Times New Roman");  // the font's own face, installed
    f.style = pdf::SubstituteFont::Style::Sans;
    f.name = "Helvetica";
    c = faces.candidates(f);
    EXPECT_NE(std::find(c.begin(), c.end(), L"Arial"), c.end());
    EXPECT_EQ(std::find(c.begin(), c.end(), L"Times New Roman"), c.end());
    // The programs come from GDI; a face it does not have gives none (not the face GDI would
    // put in its place).
    std::shared_ptr<const pdf::FontProgram> arial = faces.program(L"Arial", false, false);
    ASSERT_NE(arial, nullptr);
    ASSERT_GT(arial->bytes->size(), 1000u);
    EXPECT_EQ(faces.program(L"Fixture Face Nobody Has", false, false), nullptr);
}

// Rules thinner than a pixel land in the pixel the reference renderers draw them in.
TEST(Painter, ThinRulesFillThePixelTheyFallIn) {
    PageBitmap page("rules.pdf");
    ASSERT_TRUE(page.ok());
    expectSpots(page, {
        {300, 599.5f, RGB(0, 0, 0), "a filled rule 0.2 pixels high fills a row", 2},
        {300, 596, RGB(255, 255, 255), "below the rule", 2},
        {100.5f, 300, RGB(0, 0, 0), "a stroke 0.25 pixels wide fills the pixel its edges are in", 2},
        {102.5f, 300, RGB(255, 255, 255), "not the next one, nearest its centre", 2},
    });
}
// At two points a pixel, smooth.pdf puts edges and strokes between pixels (see make_fixtures.py):
// each pixel takes the share of ink that covers it, and hairlines along the axes stay crisp.
TEST(Painter, EdgesBetweenPixelsCoverThemInPart) {
    PageBitmap page("smooth.pdf");
    ASSERT_TRUE(page.ok());
    const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0), half = RGB(128, 128, 128);
    expectSpots(page, {
        {100.5f, 650, half, "fill's left edge, half across its pixel", 24},
        {99, 650, white, "left of the fill"},
        {103, 650, black, "inside the fill"},
        // The level hairline, 0.4 pt about y=550.6, is one pixel row from its near edge rounded:
        // device y 120.6 rounds to row 121, the row of y 548-550 (its centre lies in the next).
        {400, 549, black, "level hairline, its row", 8},
        {400, 546.5f, white, "level hairline, the row below"},
        {400, 551.5f, white, "level hairline, the row above"},
        // The rule filled between y=500.2 and 500.7 (a quarter pixel) is one whole pixel row,
        // the one its rounded top edge starts (y 498-500).
        {400, 499, black, "filled rule, its row", 8},
        {400, 497, white, "filled rule, the row below"},
        {400, 501, white, "filled rule, the row above"},
    });
    // The slanted stroke is a fifth of a pixel wide: where it crosses column x=400, the darkest
    // pixel holds some ink but far from all of it (a whole-pixel line would be black).
    double darkest = 0;
    for (int py = 60; py < 80; ++py) darkest = std::max(darkest, page.inkAt(200, py));
    EXPECT_GT(darkest, 0.08);
    EXPECT_LT(darkest, 0.6);
    // Dashes of 1.5 and gaps of 0.5 pixels put ink on three quarters of the line (dashes rounded
    // to whole pixels give two thirds).
    double ink = 0;
    const int row = int((792 - 450) * kScale), from = int(72 * kScale), to = int(540 * kScale);
    for (int px = from; px < to; ++px) ink += page.inkAt(px, row);
    EXPECT_NEAR(ink / (to - from), 0.75, 0.04);
    // Under a matrix that widens x four times (and so lengths two times on average) a stroke is
    // as wide as its pen in its direction: 20 pt across a level line, 80 across an upright one,
    // painted or as the outline a pattern fills.
    const COLORREF green = RGB(0, 153, 0);
    expectSpots(page, {
        {200, 307, black, "level line, inside its 20 pt"},
        {200, 313, white, "level line, past its 20 pt"},
        {200, 287, white, "level line, past its 20 pt below"},
        {435, 200, black, "upright line, inside its 80 pt"},
        {445, 200, white, "upright line, past its 80 pt"},
        {135, 50, green, "pattern's upright line, inside its 80 pt", 4},
        {145, 50, white, "pattern's upright line, past its 80 pt"},
        {450.5f, 50, RGB(128, 204, 128), "pattern fill's left edge, half across its pixel", 24},
        {449, 50, white, "left of the pattern fill"},
        {453, 50, green, "inside the pattern fill", 4},
    });
}

// extreme_paths.pdf: paths past the smooth painter's bounds (see make_fixtures.py) are drawn the
// plain way or not at all, inside their clip; the page goes on to its last paint.
TEST(Painter, PathsPastEveryBoundStayInTheirClip) {
    PageBitmap page("extreme_paths.pdf");
    ASSERT_TRUE(page.ok());
    expectSpots(page, {
        {450, 122, RGB(0, 0, 255), "the square painted after them"},
        {300, 400, RGB(255, 255, 255), "far outside their clip"},
        {30, 30, RGB(255, 255, 255), "just outside their clip"},
    });
}

// knockout.pdf: red then blue at alpha 0.5 in a knockout group and in an ordinary one, over
// white paper and a yellow band; an isolated group blended by Difference (see make_fixtures.py).
TEST(Painter, KnockoutAndIsolatedGroupsCompositeAsGroups) {
    PageBitmap page("knockout.pdf");
    ASSERT_TRUE(page.ok());
    struct Case { const char* what; float x, y; COLORREF colour; };
    const Case cases[] = {
        {"knockout, red alone over paper", 120, 380, RGB(255, 128, 128)},
        {"knockout, overlap over paper: blue alone", 220, 380, RGB(128, 128, 255)},
        {"knockout, overlap over the band: blue alone over yellow", 220, 320, RGB(128, 128, 128)},
        {"knockout, blue alone over the band", 340, 320, RGB(128, 128, 128)},
        {"ordinary, red alone over paper", 120, 180, RGB(255, 128, 128)},
        {"ordinary, overlap over paper: blue over red", 220, 180, RGB(128, 64, 191)},
        {"ordinary, overlap over the band: blue over red over yellow", 220, 120, RGB(128, 64, 128)},
        // Half of |yellow - blue| = white over half of yellow: the group's own colour (blue) and
        // opacity (0.5) blend with the page, not its blue-over-yellow mixture.
        {"isolated by Difference, its rectangle", 470, 550, RGB(255, 255, 128)},
        {"isolated by Difference, beside its rectangle", 530, 550, RGB(255, 255, 0)},
        // The page is a group that starts empty: nothing under the fill to blend with.
        {"by Difference on bare paper", 430, 640, RGB(0, 0, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectColourNear(page.at(c.x, c.y), c.colour, 3);
    }
}
