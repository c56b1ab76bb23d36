// The one content interpreter: runs a page's content streams (and the forms, Type 3 glyph
// procedures and images they use) and reports glyphs, paths and images to a ContentSink.
// The text collector and the control's view are both sinks, so what is copied and what is
// drawn come from the same pass over the operators.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/draw.h"
#include "content/font_cache.h"
#include "content/graphics_state.h"
#include "content/optional_content.h"
#include "core/file.h"
#include "core/parser.h"

namespace pdf {
namespace content {

class ParsedShading;

// Turns an image XObject or inline image into pixels (see image_decoder.h). Handed in by the
// drawing pass only: the text pass never decodes an image, so a program that only reads text
// does not carry the image codecs.
using ImageDecodeFn = std::function<ImagePaint(PdfFile& file, const Object& image, const Dict* colourSpaces,
                                               uint32_t fill, const Matrix& ctm, uint64_t& pixelsLeft,
                                               const std::function<void(const std::string&)>& warn)>;

class Interpreter {
public:
    // decodeImages given: the sink wants paths, images and Type 3 glyph procedures (the view);
    // null: only glyphs are produced and painting operators cost nothing.
    Interpreter(PdfFile& file, FontCache& fonts, ContentSink& sink, ImageDecodeFn decodeImages);

    // Runs the page: `contents` is the page's /Contents (stream, array of streams, or refs),
    // `resources` its inherited /Resources, `toDisplay` the page transform.
    void runPage(const Object& contents, const Object& resources, const Matrix& toDisplay);
    // Then the page's /Annots: the normal appearance of each visible annotation, placed on its
    // rectangle, in array order over the page's content (what a viewer shows; glyphs follow
    // the page's own in content order).
    void runAnnotations(const Object& annots, const Matrix& toDisplay);

    // Results that glyph records refer to by index.
    std::vector<std::u32string>& actualTexts() { return actualTexts_; }
    std::vector<std::string>& fontNames() { return fontNames_; }
    const std::vector<std::string>& warnings() const { return warnings_; }

private:
    struct Frame;         // one content stream being run, with its resources
    struct MarkedContent {    // one open BMC/BDC
        int32_t actualText = -1;  // the replacement in force inside (an outer one wins)
        bool own = false;         // this sequence introduced it
        bool hidden = false;      // inside optional content that is off (drawing only)
        uint32_t seqAtStart = 0;
    };

    void runStream(ByteSource& source, const Object& resources, int depth);
    void execute(uint32_t code);
    void warn(const std::string& message);

    // State stack.
    void save();
    void pushState();  // q, or the state a form or glyph procedure starts from
    void restore(std::size_t floor);
    void restoreSink(uint32_t saves);  // sends restores until `saves` remain in force

    // Line style.
    void setDash(const Object& array, const Object& phase);

    // Colours.
    void setColourSpace(bool stroke);
    void setColour(bool stroke, const ColourSpace& cs);
    void setDeviceColour(bool stroke, ColourSpace::Kind kind, int comps);

    // Text.
    void setFont();
    void setExtGState();
    void beginLine(double tx, double ty);
    void showText(const std::string& bytes);
    void showArray(const Array& items);
    void emitGlyph(const FontChar& ch);
    GlyphShape glyphShape(const FontChar& ch, const Matrix& textToDisplay) const;  // drawing pass
    void runType3Glyph(const FontChar& ch);
    uint16_t fontIndex(const std::shared_ptr<Font>& font);

    // Paths.
    void pathPoint(PathPoint::Kind kind, double x, double y);
    // A Bezier segment; firstIsCurrent (v) takes the current point as the first control.
    void curve(double x1, double y1, double x2, double y2, double x3, double y3, bool firstIsCurrent);
    void paintPath(bool fill, bool stroke, bool evenOdd, bool close);
    void clip(std::vector<PathPoint> points, bool evenOdd);
    bool transparencyGroup(const Dict& form);  // its /Group is /S /Transparency
    void setSoftMask(const Object& value);  // ExtGState /SMask: a dict, or /None
    void endMaskGroups(uint32_t groups);     // down to this many in the current state
    void saveForClip();  // the sink's save that the state's Q will undo, once per state
    void endText();      // ET: glyphs shown in clipping modes take effect

    // Shadings and patterns (pattern_paint.cpp).
    void paintShading();                                        // sh
    void setPatternColour(bool stroke, const ColourSpace& cs);  // scn /P
    void paintWithPatterns(const PathPaint& paint);             // a paint whose fill or stroke is a pattern
    void patternPaint(const PathPaint& paint, bool stroke);
    bool replayTiles(const PatternColour& pc, const PathPaint& area);
    std::shared_ptr<const ParsedShading> shadingOf(const Object& ref);
    ShadingPaint shadingPaint(std::shared_ptr<const ParsedShading> shading, const Matrix& m, bool background) const;

    // Optional content: what the view leaves out.
    bool shown() const { return hiddenForms_ == 0 && (marked_.empty() || !marked_.back().hidden); }
    bool ocHidden(const Dict& d);  // d's /OC is off

    // XObjects, inline images and marked content.
    void doXObject();
    void runForm(const Object& ref, const Object& form);
    void runAppearance(const Object& annotation, const Matrix& toDisplay);
    // A text note without an appearance, as the icon viewers show: its top left corner at
    // (left, top) in user space (annotation_appearance.cpp).
    void drawNoteIcon(double left, double top, const Matrix& toDisplay);
    void runFreeTextContents(const Dict& annot, double left, double bottom, double right, double top,
                             const Matrix& toDisplay);
    void inlineImage(Parser& parser);
    void beginMarked(bool withProperties);
    void endMarked();
    void emitEmptySpan(int32_t actualText);
    const Dict* resources(int which);  // a sub-dictionary of the current frame's resources

    bool enter(const Object& ref);   // cycle guard; false if ref is already being run
    void leave(const Object& ref);

    // Operands: take(n) selects the last n operands (extra leading ones are ignored) and fails
    // when there are fewer; arg/num then index into that selection.
    bool take(std::size_t n);
    const Object& arg(std::size_t i) const;
    double num(std::size_t i) const;

    PdfFile& file_;
    FontCache& fonts_;
    ContentSink& sink_;
    const ImageDecodeFn decodeImages_;
    const bool drawing_;
    const Limits& limits_;

    GraphicsState gs_;
    std::vector<GraphicsState> stack_;
    std::size_t ignoredSaves_ = 0;   // q beyond the depth limit, matched by the next Qs

    Matrix tm_, tlm_;
    // A glyph's size, rise and direction depend only on the text rendering matrix's linear part
    // and the text state, which stay put across a run of glyphs; each costs square roots.
    struct GlyphFrame {
        double a = 0, b = 0, c = 0, d = 0, fontSize = 0, hScale = 0, rise = 0;
        bool vertical = false, valid = false;
        double size = 0, riseLength = 0;
        Point dir;
    } glyphFrame_;
    const GlyphFrame& glyphFrame(const Matrix& m);
    Frame* frame_ = nullptr;
    ContentMemory contentMemory_;  // of the streams being run, nested or not
    uint64_t imagePixelsLeft_ = 0; // of the page's image budget (Limits::maxImagePixelsPerPage)
    std::size_t argBase_ = 0;

    std::vector<PathPoint> path_;
    Point current_, subpathStart_;
    enum class PendingClip : uint8_t { None, NonZero, EvenOdd } pendingClip_ = PendingClip::None;  // W, W*
    bool textClipPending_ = false;  // glyphs of render modes 4-7 shown since BT: they clip at ET

    // Shadings parsed on this page, by object: a pattern fills many paths with one shading.
    std::vector<std::pair<Ref, std::shared_ptr<const ParsedShading>>> shadings_;
    int colourLocked_ = 0;  // inside an uncoloured tiling pattern: its colour operators are ignored

    std::unique_ptr<OptionalContent> oc_;  // read when first needed, drawing only
    int hiddenForms_ = 0;                  // forms being run whose /OC is off

    std::vector<MarkedContent> marked_;
    std::size_t ignoredMarked_ = 0;  // BMC/BDC beyond the nesting limit, matched by EMCs
    std::vector<std::u32string> actualTexts_;
    std::vector<std::string> fontNames_;
    std::vector<const Font*> fontIds_;

    std::shared_ptr<Font> freeTextFont_;  // shows FreeText comments that have no appearance
    std::vector<Ref> active_;        // forms and glyph procedures being run
    int type3Depth_ = 0;             // inside a glyph procedure: its text is not text
    uint32_t seq_ = 0;
    std::size_t operators_ = 0;
    bool stopped_ = false;
    bool warnedNoFont_ = false;
    bool warnedOperands_ = false;
    std::vector<std::string> warnings_;
};

}  // namespace content
}  // namespace pdf
