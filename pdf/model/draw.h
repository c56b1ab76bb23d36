// What the content interpreter reports besides glyphs, for the control's view.
// Coordinates are in page display space (see glyph.h).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "glyph.h"

namespace pdf {

struct PathPoint {
    enum Kind : uint8_t { Move, Line, Curve /* x,y is the end; c1,c2 the controls */, Close } kind;
    float x, y;
    float c1x = 0, c1y = 0, c2x = 0, c2y = 0;
};

struct PathPaint {
    enum Cap : uint8_t { ButtCap, RoundCap, SquareCap };
    enum Join : uint8_t { MiterJoin, RoundJoin, BevelJoin };

    std::vector<PathPoint> points;
    bool fill = false, stroke = false, evenOdd = false;
    uint32_t fillColor = 0, strokeColor = 0;  // 0xRRGGBB
    float fillAlpha = 1, strokeAlpha = 1;     // constant opacity, 0 (clear) to 1 (opaque)
    BlendMode blend = BlendMode::Normal;
    float lineWidth = 1;                      // in display points
    // The pen's shape: the graphics state's matrix (user to display space) divided by its
    // expansion, [a b c d] as a matrix's linear part (determinant +-1). A stroke is its path
    // stroked, with lineWidth and dash, in the space this maps to display space: a turn or
    // a mirror (the usual case) changes nothing, an uneven scale makes the line wider one way.
    float pen[4] = {1, 0, 0, 1};
    // Stroke style. dash holds on/off lengths in display points (an odd count repeats once
    // more to pair up); empty is a solid line. Every length is finite and >= 0, not all zero.
    std::vector<float> dash;
    float dashPhase = 0;                      // display points into the pattern where it starts
    Cap cap = ButtCap;
    Join join = MiterJoin;
    float miterLimit = 10;
};

// A raster image placed on the page. Pixels are given only when the engine can decode them
// (uncompressed or Flate-family data in Gray/RGB/CMYK/Indexed, 1-8 bits); otherwise `rgb`
// is empty and the view draws a placeholder over the image's box.
struct ImagePaint {
    float m[6];                  // maps the unit square (0,0)-(1,1), y up in image space, to display space
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;    // width*height*3 bytes, top row first, or empty
    // width*height bytes of opacity (255 opaque): 0 or 255 for stencil masks, any value from
    // an image's soft mask (/SMask); empty = opaque.
    std::vector<uint8_t> alpha;
    float opacity = 1;           // constant opacity (the fill alpha, /ca) over the whole image
    BlendMode blend = BlendMode::Normal;
    std::string filter;          // e.g. "DCTDecode" when the raw data is a JPEG the platform can decode
    std::string encoded;         // the raw JPEG bytes when filter == "DCTDecode"
    uint64_t source = 0;         // the image object (number << 16 | generation), for caches; 0 = inline
    bool interpolate = false;    // /Interpolate: smoothed, not repeated, where drawn larger than its samples
};

// How finely a page is drawn. pixelsPerPoint > 0 (a thumbnail, say): JPEG and JPEG 2000 images
// are decoded at a reduced resolution, halved while they keep at least as many samples each way
// as the device pixels they cover at that scale; 0: at their stored size.
struct DrawOptions {
    float pixelsPerPoint = 0;
};

// A transparency group (a form XObject with /Group << /S /Transparency >>): what its content
// paints is laid over the page as one, at `alpha` under `blend`; inside, paints start from
// alpha 1 and Normal again.
struct GroupPaint {
    float alpha = 1;
    BlendMode blend = BlendMode::Normal;
    bool isolated = false, knockout = false;  // /I and /K
    bool masked = false;  // its opacity is also the soft mask whose run just ended (endMask)
};

// A soft mask from the graphics state (/SMask in an ExtGState): its group's content arrives
// as a run of its own between beginMask and endMask, painted over `backdrop`; the mask is the
// luminosity of what results (or, for /Alpha, where it painted at all). The content it masks
// then comes as a group with `masked` set, until the graphics state is restored or the mask
// replaced.
struct MaskPaint {
    bool luminosity = true;      // /S /Luminosity; false for /Alpha
    uint32_t backdrop = 0;       // /BC as 0xRRGGBB (black when absent)
};

// A shading (ISO 32000-1 8.7.4.5) evaluated once and shared, immutable, by the paints that use it.
class Shading {
public:
    virtual ~Shading() = default;
    // Writes w*h RGBA pixels (4 bytes each, top row first, alpha 0 or 255, not premultiplied)
    // for the pixel rectangle (x0, y0)-(x0+w, y0+h); `toPixel` maps shading space to pixel
    // space as [a b c d e f] (see PathPaint coordinates). Pixels outside the shading's area
    // (past an axial or radial end that is not extended, outside a mesh, outside its /BBox)
    // get alpha 0, unless `background` asks for its /Background colour there (not outside /BBox).
    virtual void rasterise(const double toPixel[6], int x0, int y0, int w, int h, bool background,
                           uint8_t* rgba) const = 0;
};

// A shading painted on the page: by the sh operator (inside the clip in force) or as a
// pattern filling a path (inside a clip of that path, with the pattern's /Background).
struct ShadingPaint {
    std::shared_ptr<const Shading> shading;
    float m[6] = {1, 0, 0, 1, 0, 0};  // shading space to display space
    bool background = false;
    // What the paint may touch, in display space; unbounded paints cover whatever is clipped.
    bool bounded = false;
    float box[4] = {0, 0, 0, 0};      // left, top, right, bottom when bounded

    // Rasterises for the display-to-pixel mapping `toPixel` ([a b c d e f], as m): see
    // Shading::rasterise. `rgba` holds w*h*4 bytes.
    void rasterise(const float toPixel[6], int x0, int y0, int w, int h, uint8_t* rgba) const {
        if (!shading) return;
        const double p[6] = {double(m[0]) * toPixel[0] + double(m[1]) * toPixel[2],
                             double(m[0]) * toPixel[1] + double(m[1]) * toPixel[3],
                             double(m[2]) * toPixel[0] + double(m[3]) * toPixel[2],
                             double(m[2]) * toPixel[1] + double(m[3]) * toPixel[3],
                             double(m[4]) * toPixel[0] + double(m[5]) * toPixel[2] + toPixel[4],
                             double(m[4]) * toPixel[1] + double(m[5]) * toPixel[3] + toPixel[5]};
        shading->rasterise(p, x0, y0, w, h, background, rgba);
    }
};

// A font's embedded program (FontFile, FontFile2, FontFile3), decoded once and shared, immutable,
// by every glyph the drawing pass sends in that font resource.
struct FontProgram {
    enum class Kind : uint8_t {
        Type1,     // FontFile: clear-text part, then the encrypted part
        TrueType,  // FontFile2, or FontFile3 /OpenType with glyf outlines
        Cff,       // FontFile3 /Type1C or /CIDFontType0C: a bare CFF
        OpenType,  // FontFile3 /OpenType with CFF outlines
    };
    Kind kind = Kind::Type1;
    std::shared_ptr<const std::string> bytes;  // never null; may be shared with other font resources
    // Glyphs chosen by name (Type 1 and CFF simple fonts): GlyphShape::glyph indexes this.
    std::vector<std::string> glyphNames;
    uint64_t id = 0;  // unique in the process: a key for the view's caches
    // A fresh id, for programs made elsewhere (a view's copies of installed faces) and for
    // SubstituteFont: one count, so no two share one.
    static uint64_t newId();
};

// A font resource without a usable embedded program, described for a view to draw its glyphs in
// an installed face like it. Shared, immutable, by every glyph the drawing pass sends in that
// font resource (also for fonts whose program is embedded, in case a view cannot read it).
struct SubstituteFont {
    enum class Style : uint8_t { Sans, Serif, Mono, Symbol, Dingbats };
    Style style = Style::Sans;
    bool bold = false, italic = false;
    bool symbolic = false;  // the descriptor says Symbolic: codes are the font's own layout
    std::string name;       // BaseFont without a subset tag ("Arial,Bold", "SegoeUISymbol")
    // Simple fonts, per code (256 each): the glyph name the encoding gives ("" for none) and the
    // one character that name stands for (0 for none or several). Empty for composite fonts,
    // whose glyphs go by the text they stand for.
    std::vector<std::string> glyphNames;
    std::vector<char32_t> unicode;
    uint64_t id = 0;        // unique in the process (FontProgram::newId)
};

// Which glyph of which program one shown glyph is, and where its outline goes: what a view
// needs to draw the document's own glyph shapes. Sent by the drawing pass only.
struct GlyphShape {
    std::shared_ptr<const FontProgram> program;  // null: no usable embedded program (draw a similar font)
    // The glyph index in the program, or with byName an index into program->glyphNames. For a
    // CID-keyed CFF the index is the glyph's position in the font, not its CID.
    uint32_t glyph = 0;
    bool byName = false;
    // Glyph space in ems (one em of the font, y up) to display space: the text rendering matrix
    // with the vertical origin's offset applied.
    float m[6] = {1, 0, 0, 1, 0, 0};
    // For the render modes that stroke (1, 2, 5, 6): the stroke's colour and its width in display
    // points (0 means the thinnest line the device draws).
    uint32_t strokeColor = 0;
    float lineWidth = 0;
    // A Type 3 glyph: the paths and images of its procedure, sent right after it, draw it.
    bool procedure = false;
    // What to draw when there is no program or a view cannot read it (null for Type 3 fonts),
    // and the glyph's character code (a simple font's byte, a composite font's CID) there.
    std::shared_ptr<const SubstituteFont> substitute;
    uint32_t code = 0;
    // The glyph's advance width as the font gives it (/Widths, the standard 14 metrics), in ems;
    // 0 in vertical writing. A substitute's glyph wider than this is narrowed to it.
    float width = 0;
};

// Receives everything one page's content draws, in content order.
//
// Clipping arrives as events between the paints: clip() narrows the area later paints may
// touch to its path (PathPaint::points and evenOdd; fill and stroke are false), intersected
// with the clip already in force; restore() goes back to the clip in force at the matching
// save(). save() is sent only where a clip is about to be set inside a q (or a form, a glyph
// procedure) that will end, so a page without clips sends none of the three; saves and
// restores balance within each page run, and their nesting is bounded by the interpreter's
// graphics state depth. A clip with
// `stroke` set clips to the outline its stroke would paint (line width and style as a path's):
// a path stroked with a pattern is a pattern painted inside that outline.
// Clipping by text: glyphs shown in render modes 4-7 are sent as glyphs
// as they come; at the end of their text object (ET) textClip() says that the shapes of those
// glyphs, all those sent since the previous textClip() (or the page run's start), now narrow
// the clip as clip() does, after a save() like a path clip's.
//
// Content in an optional content group that is off (/OC marked content, XObjects with /OC)
// is not sent to a drawing sink at all, glyphs included; its clips still are. The text pass
// sees every glyph.
class ContentSink {
public:
    virtual ~ContentSink() = default;
    // Every glyph, invisible ones included (render mode 3 or 7: the text layer of scans must
    // stay selectable); the view does not paint those. Type 3 glyphs also arrive as the paths
    // and images of their procedures, right after the glyph itself.
    virtual void glyph(const Glyph&) {}
    // The drawing pass sends glyphs here, with their shapes; a sink that draws no shapes takes
    // them as plain glyphs.
    virtual void shapedGlyph(const Glyph& g, const GlyphShape&) { glyph(g); }
    virtual void path(const PathPaint&) {}
    virtual void image(const ImagePaint&) {}
    virtual void shading(const ShadingPaint&) {}
    virtual void save() {}
    virtual void restore() {}
    virtual void clip(const PathPaint&) {}
    virtual void textClip() {}
    // Around a transparency group's content; balanced within each page run, with the clip
    // events inside balanced too, and nested no deeper than forms are.
    virtual void beginGroup(const GroupPaint&) {}
    virtual void endGroup() {}
    virtual void beginMask(const MaskPaint&) {}
    virtual void endMask() {}
};

}  // namespace pdf
