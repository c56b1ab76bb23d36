// The painter's blend modes on whole pixels: identities of each separable mode at black, white
// and mid grey, and channels kept separate; the non-separable modes' mixes of hue, saturation
// and luminosity, worked by hand.
#include <gtest/gtest.h>

#include "view/blend.h"

namespace {

using M = pdf::BlendMode;

// Black and white inputs reach the ends of each formula, where dodge and burn would divide zero by
// zero: dodge of a black backdrop by white has to give 0, burn of a white backdrop by black 255.
// The overlay rows also fix the operand order, since swapping backdrop and source would turn both
// results round. In the soft light row 0x40 is 64/255 = 0.251, its root 0.501, and 127.75 rounds
// to 0x80.
TEST(Blend, SeparableModes) {
    struct Case {
        M mode;
        // One byte per channel, and the order counts: the backdrop is what is already there, the
        // source is painted over it.
        uint32_t backdrop, source, result;
        const char* what;
    } cases[] = {
        {M::Normal, 0x123456, 0xABCDEF, 0xABCDEF, "normal paints the source"},
        {M::Multiply, 0xFFFFFF, 0x336699, 0x336699, "multiply on white"},
        {M::Multiply, 0x000000, 0x336699, 0x000000, "multiply on black"},
        {M::Screen, 0x000000, 0x336699, 0x336699, "screen on black"},
        {M::Screen, 0xFFFFFF, 0x336699, 0xFFFFFF, "screen on white"},
        {M::Overlay, 0x000000, 0xFFFFFF, 0x000000, "overlay keeps a black backdrop"},
        {M::Overlay, 0xFFFFFF, 0x000000, 0xFFFFFF, "overlay keeps a white backdrop"},
        {M::Darken, 0x204060, 0x402010, 0x202010, "darken per channel"},
        {M::Lighten, 0x204060, 0x402010, 0x404060, "lighten per channel"},
        {M::ColorDodge, 0x000000, 0xFFFFFF, 0x000000, "dodge keeps black"},
        {M::ColorDodge, 0x808080, 0xFFFFFF, 0xFFFFFF, "dodge by white"},
        {M::ColorBurn, 0xFFFFFF, 0x000000, 0xFFFFFF, "burn keeps white"},
        {M::ColorBurn, 0x808080, 0x000000, 0x000000, "burn by black"},
        {M::HardLight, 0x808080, 0x000000, 0x000000, "hard light by black"},
        {M::HardLight, 0x808080, 0xFFFFFF, 0xFFFFFF, "hard light by white"},
        {M::SoftLight, 0x000000, 0xFFFFFF, 0x000000, "soft light keeps black"},
        {M::SoftLight, 0x404040, 0xFFFFFF, 0x808080, "soft light by white: the square root"},
        {M::Difference, 0xFF8000, 0x0080FF, 0xFF00FF, "difference"},
        {M::Exclusion, 0xFFFFFF, 0x00FF80, 0xFF007F, "exclusion on white inverts"},
    };
    // The comparison is exact, so a change in rounding fails here, and so does a result with
    // anything in the top byte. EXPECT lets the remaining rows run after a failure.
    for (const Case& c : cases) EXPECT_EQ(reader::blendPixel(c.mode, c.backdrop, c.source), c.result) << c.what;
}

// Hue, saturation and luminosity (0.30 R + 0.59 G + 0.11 B) taken from one colour or the other.
TEST(Blend, NonSeparableModes) {
    // First row by hand: blue at full saturation is (0, 0, 1) with luminosity 0.11. Adding 0.19 to
    // reach red's 0.30 gives (0.19, 0.19, 1.19). Blue is over 1, so the channels are pulled
    // towards 0.30 by 0.70/0.89, which keeps the luminosity: 0.30 - 0.11 * 0.787 = 0.213, or 0x36,
    // and blue lands on 0xFF.
    struct Case {
        M mode;
        // Red is the high byte, which matters here because the weights differ: pure red has
        // luminosity 0.30, 76.5 of 255, hence 0x4D in the grey result.
        uint32_t backdrop, source, result;
        const char* what;
    } cases[] = {
        {M::Hue, 0xFF0000, 0x0000FF, 0x3636FF, "blue's hue at red's saturation and luminosity (0.3), clipped into range"},
        {M::Hue, 0x808080, 0x00FF00, 0x808080, "a hue over grey has no saturation to show"},
        {M::Saturation, 0xFF0000, 0x808080, 0x4D4D4D, "grey's zero saturation leaves red's luminosity"},
        {M::Saturation, 0x808080, 0x00FF00, 0x808080, "grey has no hue to saturate"},
        {M::Color, 0x808080, 0xFF0000, 0xFF4A4A, "red's hue and saturation lifted to grey's luminosity"},
        {M::Luminosity, 0xFF0000, 0xFFFFFF, 0xFFFFFF, "white's luminosity: white"},
        {M::Luminosity, 0x808080, 0x000000, 0x000000, "black's luminosity: black"},
        {M::Luminosity, 0xFF0000, 0x000000, 0x000000, "luminosity of black: black"},
        {M::Luminosity, 0x808080, 0xFFFFFF, 0xFFFFFF, "grey takes white's luminosity"},
        {M::Luminosity, 0x0000FF, 0x4C4C4C, 0x3636FF, "blue lightened to luminosity 0.3, clipped into range"},
        {M::Color, 0x808080, 0xFF0000, 0xFF4A4A, "red at grey's luminosity (0.5), clipped into range"},
        {M::Color, 0xFFFFFF, 0xFF0000, 0xFFFFFF, "any colour at white's luminosity is white"},
        {M::Hue, 0x808080, 0xFF0000, 0x808080, "grey has no saturation to give a hue"},
        {M::Hue, 0x00FF00, 0xFF0000, 0xFF6A6A, "green's saturation and luminosity, red's hue, clipped"},
        {M::Saturation, 0x00FF00, 0x808080, 0x969696, "grey's saturation (none) at green's luminosity"},
        {M::Saturation, 0x808080, 0xFF0000, 0x808080, "a grey backdrop keeps no hue to saturate"},
    };
    // The grey backdrops under Saturation have equal channels, so stretching them to a new
    // saturation has no range to divide by and must leave them grey.
    for (const Case& c : cases) EXPECT_EQ(reader::blendPixel(c.mode, c.backdrop, c.source), c.result) << c.what;
}

}  // namespace
