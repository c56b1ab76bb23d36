// Text positioning and showing: the text rendering matrix, glyph records and the advance.
#include <algorithm>
#include <cmath>

#include "content/interpreter.h"
#include "content/interpreter_frame.h"

namespace pdf {
namespace content {
namespace {

// Below this a transformed vector is treated as zero: a degenerate matrix keeps the text
// but gives it no direction of its own.
constexpr double kDegenerate = 1e-9;

Point unitOr(Point v, Point fallback) {
    double len = length(v);
    if (len < kDegenerate) return fallback;
    return {v.x / len, v.y / len};
}

// A graphics state alpha (already within 0..1) as the glyph record's byte.
// Runs for every glyph: rounded by adding a half (a is never negative) instead of a call to lround.
uint8_t alphaByte(double a) { return static_cast<uint8_t>(a * 255 + 0.5); }

// Positions stay finite whatever the matrices were; a glyph with no usable direction reads
// left to right.
void keepFinite(Glyph& g) {
    g.x = static_cast<float>(displayCoord(g.x));
    g.y = static_cast<float>(displayCoord(g.y));
    g.adv = static_cast<float>(displayCoord(g.adv));
    g.spacing = static_cast<float>(displayCoord(g.spacing));
    g.size = static_cast<float>(displayCoord(g.size));
    g.rise = static_cast<float>(displayCoord(g.rise));
    if (!std::isfinite(g.dirX) || !std::isfinite(g.dirY) || (g.dirX == 0 && g.dirY == 0)) {
        g.dirX = 1;
        g.dirY = 0;
    }
}

}  // namespace

uint16_t Interpreter::fontIndex(const std::shared_ptr<Font>& font) {
    auto it = std::find(fontIds_.begin(), fontIds_.end(), font.get());
    if (it != fontIds_.end()) return static_cast<uint16_t>(it - fontIds_.begin());
    if (fontIds_.size() >= UINT16_MAX) return UINT16_MAX - 1;  // absurd font count: share the last slot
    fontIds_.push_back(font.get());
    fontNames_.push_back(font->name());
    return static_cast<uint16_t>(fontIds_.size() - 1);
}

void Interpreter::setFont() {
    if (!take(2) || !arg(0).isName()) return;
    const std::string& name = arg(0).str();
    gs_.text.fontSize = num(1);
    auto& cached = frame_->fonts;
    auto it = std::find_if(cached.begin(), cached.end(), [&](const auto& e) { return e.name == name; });
    if (it == cached.end()) {
        const Dict* all = resources(kFont);
        const Object& entry = all ? all->get(name) : Object::null();
        if (entry.isNull()) warn("font /" + name + " not found");
        Frame::FontEntry e{name, entry.isNull() ? fonts_.fallback(file_) : fonts_.get(file_, entry), nullptr};
        if (drawing_ && !entry.isNull()) e.embedded = fonts_.embedded(file_, entry);
        cached.push_back(std::move(e));
        it = cached.end() - 1;
    }
    if (!it->font) return;
    gs_.text.font = it->font;
    gs_.text.fontIndex = fontIndex(it->font);
    gs_.text.embedded = it->embedded;
    gs_.text.embeddedFor = it->font.get();
}

void Interpreter::beginLine(double tx, double ty) {
    tlm_ = tlm_.movedBy(tx, ty);
    tm_ = tlm_;
}

void Interpreter::showText(const std::string& bytes) {
    if (!gs_.text.font) {
        if (!warnedNoFont_) {
            warnedNoFont_ = true;
            warn("text shown before any font was selected");
        }
        gs_.text.font = fonts_.fallback(file_);
        if (!gs_.text.font) return;
        gs_.text.fontIndex = fontIndex(gs_.text.font);
    }
    std::vector<FontChar>& chars = frame_->chars;
    chars.clear();
    gs_.text.font->decode(bytes, chars);
    for (const FontChar& ch : chars) {
        if (stopped_) return;
        emitGlyph(ch);
    }
}

void Interpreter::showArray(const Array& items) {
    const TextState& ts = gs_.text;
    const bool vertical = ts.font && ts.font->vertical();
    for (const Object& item : items) {
        if (stopped_) return;
        if (item.isString()) {
            showText(item.str());
        } else if (item.isNumber()) {
            // Thousandths of a text-space unit, subtracted from the position.
            double adj = std::isfinite(item.number()) ? -item.number() / 1000.0 * ts.fontSize : 0;
            tm_ = vertical ? tm_.movedBy(0, adj) : tm_.movedBy(adj * ts.hScale, 0);
        }
    }
}

const Interpreter::GlyphFrame& Interpreter::glyphFrame(const Matrix& m) {
    const TextState& ts = gs_.text;
    const bool vertical = ts.font->vertical();
    const double tfs = ts.fontSize, th = ts.hScale;
    GlyphFrame& f = glyphFrame_;
    if (f.valid && f.a == m.a && f.b == m.b && f.c == m.c && f.d == m.d && f.fontSize == tfs && f.hScale == th &&
        f.rise == ts.rise && f.vertical == vertical)
        return f;
    f.a = m.a, f.b = m.b, f.c = m.c, f.d = m.d;
    f.fontSize = tfs, f.hScale = th, f.rise = ts.rise;
    f.vertical = vertical;
    f.valid = true;
    f.size = length(m.applyVector(0, tfs));
    f.riseLength = ts.rise * length(m.applyVector(0, 1));
    const Point fallbackDir = unitOr(m.applyVector(vertical ? 0 : 1, vertical ? -1 : 0), Point{1, 0});
    f.dir = vertical ? unitOr(m.applyVector(0, -tfs), fallbackDir) : unitOr(m.applyVector(tfs * th, 0), fallbackDir);
    // NaN never compares equal, so a frame from a broken matrix is simply made again.
    return f;
}

void Interpreter::emitGlyph(const FontChar& ch) {
    const TextState& ts = gs_.text;
    const bool vertical = ts.font->vertical();
    const double tfs = ts.fontSize, th = ts.hScale;
    const double tw = ch.wordSpace ? ts.wordSpacing : 0;
    const Matrix m = tm_ * gs_.ctm;  // text space to display space

    // Displacement in text space after this glyph.
    double tx = 0, ty = 0;
    if (vertical) ty = ch.vAdvance * tfs + ts.charSpacing + tw;
    else tx = (ch.width * tfs + ts.charSpacing + tw) * th;

    if (type3Depth_ == 0) {
        if (seq_ >= limits_.maxGlyphsPerPage) {
            warn("page stopped after " + std::to_string(limits_.maxGlyphsPerPage) + " glyphs");
            stopped_ = true;
            return;
        }
        Glyph g;
        g.text = ch.unicode;
        // The pen position: in vertical writing that is the glyph's vertical origin (the
        // centre of its top edge), so a column of glyphs shares one x.
        const Point origin = m.apply(0, 0);
        g.x = static_cast<float>(origin.x);
        g.y = static_cast<float>(origin.y);
        const GlyphFrame& frame = glyphFrame(m);
        g.size = static_cast<float>(frame.size);
        g.rise = static_cast<float>(frame.riseLength);
        const Point dir = frame.dir;
        g.dirX = static_cast<float>(dir.x);
        g.dirY = static_cast<float>(dir.y);
        // The whole pen advance, Tc and Tw included: letter-spaced text then has no gaps
        // of its own and a word space covers the gap it makes. Tw after a code 32 that the
        // font draws as something else than a space is a gap after that glyph.
        const bool drawnAsOther = ch.wordSpace && !ch.unicode.empty() && ch.unicode != U" ";
        const Point step = drawnAsOther ? m.applyVector(vertical ? 0 : tx - tw * th, vertical ? ty - tw : 0)
                                        : m.applyVector(tx, ty);
        g.adv = static_cast<float>(step.x * dir.x + step.y * dir.y);
        // Producers that justify by character spacing (PostScript converters) put word gaps
        // there: the text stages need to know how much of the advance is not the glyph.
        const double sp = ts.charSpacing + (drawnAsOther ? 0 : tw);
        const Point spacing = m.applyVector(vertical ? 0 : sp * th, vertical ? sp : 0);
        g.spacing = static_cast<float>(spacing.x * dir.x + spacing.y * dir.y);
        g.ascent = ts.font->ascent();
        g.descent = ts.font->descent();
        g.seq = seq_++;
        g.actualText = marked_.empty() ? -1 : marked_.back().actualText;
        g.font = ts.fontIndex;
        g.renderMode = static_cast<uint8_t>(ts.renderMode);
        g.vertical = vertical;
        g.explicitSpace = ch.wordSpace || (ch.unicode.size() == 1 && ch.unicode[0] == U' ');
        const bool strokeOnly = ts.renderMode == 1 || ts.renderMode == 5;
        g.color = strokeOnly ? gs_.strokeColour : gs_.fillColour;
        g.alpha = alphaByte(strokeOnly ? gs_.strokeAlpha : gs_.fillAlpha);
        g.blend = gs_.blend;
        keepFinite(g);
        if (shown()) {
            // A layer that is off keeps its glyphs' numbers, unseen.
            if (drawing_) sink_.shapedGlyph(g, glyphShape(ch, m));
            else sink_.glyph(g);
            if (ts.renderMode >= 4 && type3Depth_ == 0) textClipPending_ = true;
        }
    }
    if (drawing_ && shown() && ts.font->type3() && ts.renderMode != 3 && ts.renderMode != 7) runType3Glyph(ch);

    tm_ = tm_.movedBy(tx, ty);
}

GlyphShape Interpreter::glyphShape(const FontChar& ch, const Matrix& textToDisplay) const {
    const TextState& ts = gs_.text;
    GlyphShape shape;
    shape.procedure = ts.font->type3() != nullptr;
    if (ts.embedded && ts.embeddedFor == ts.font.get()) {
        shape.program = ts.embedded->program();
        shape.glyph = ts.embedded->glyph(ch);
        shape.byName = ts.embedded->byName();
        shape.substitute = ts.embedded->substitute();
    }
    shape.code = ch.cid;
    shape.width = ts.font->vertical() ? 0 : ch.width;
    // Glyph space (ems) to text space: the font size, horizontal scaling and rise; in vertical
    // writing the glyph's horizontal origin lies the position vector before the pen.
    const double tfs = ts.fontSize, th = ts.hScale;
    const double vx = ts.font->vertical() ? ch.vx : 0, vy = ts.font->vertical() ? ch.vy : 0;
    const Matrix m = Matrix{tfs * th, 0, 0, tfs, -vx * tfs * th, ts.rise - vy * tfs} * textToDisplay;
    const double v[6] = {m.a, m.b, m.c, m.d, m.e, m.f};
    for (int i = 0; i < 6; ++i) shape.m[i] = static_cast<float>(displayCoord(v[i]));
    shape.strokeColor = gs_.strokeColour;
    shape.lineWidth = static_cast<float>(std::fabs(displayCoord(gs_.lineWidth * gs_.ctm.expansion())));
    return shape;
}

void Interpreter::runType3Glyph(const FontChar& ch) {
    const Font::Type3Info* t3 = gs_.text.font->type3();
    if (ch.code >= t3->glyphNames.size() || !t3->charProcs.isDict()) return;
    const std::string& glyphName = t3->glyphNames[ch.code];
    if (glyphName.empty()) return;
    const Object& raw = t3->charProcs.dict().get(glyphName);
    Object proc = file_.resolve(raw);
    if (!proc.isStream()) return;
    if (frame_->depth + 1 > limits_.maxFormDepth) {
        warn("glyph procedures nested too deeply");
        return;
    }
    if (!enter(raw)) {
        warn("glyph procedure uses itself: skipped");
        return;
    }
    const TextState& ts = gs_.text;
    const double* fm = t3->matrix;
    const Matrix glyphSpace = Matrix{fm[0], fm[1], fm[2], fm[3], fm[4], fm[5]} *
                              Matrix{ts.fontSize * ts.hScale, 0, 0, ts.fontSize, 0, ts.rise} * tm_ * gs_.ctm;
    // Keep the font alive and the text state intact: the procedure runs in its own state.
    std::shared_ptr<Font> keep = ts.font;
    const Matrix savedTm = tm_, savedTlm = tlm_;
    const std::size_t floor = stack_.size();
    pushState();
    gs_.ctm = glyphSpace;
    Object res = t3->resources.isDict() ? t3->resources : frame_->resources;
    std::unique_ptr<ByteSource> source = file_.openStream(proc);
    ++type3Depth_;
    runStream(*source, res, frame_->depth + 1);
    --type3Depth_;
    restore(floor);
    tm_ = savedTm;
    tlm_ = savedTlm;
    leave(raw);
}

void Interpreter::emitEmptySpan(int32_t actualText) {
    if (type3Depth_ > 0 || seq_ >= limits_.maxGlyphsPerPage) return;
    if (fontIds_.empty()) {  // Glyph::font must index something even before any Tf
        fontIds_.push_back(nullptr);
        fontNames_.emplace_back();
    }
    const Matrix m = tm_ * gs_.ctm;
    Glyph g;
    const Point origin = m.apply(0, 0);
    g.x = static_cast<float>(origin.x);
    g.y = static_cast<float>(origin.y);
    g.size = static_cast<float>(length(m.applyVector(0, gs_.text.fontSize)));
    const Point dir = unitOr(m.applyVector(1, 0), Point{1, 0});
    g.dirX = static_cast<float>(dir.x);
    g.dirY = static_cast<float>(dir.y);
    g.adv = 0;
    g.seq = seq_++;
    g.actualText = actualText;
    g.font = gs_.text.fontIndex;
    g.renderMode = static_cast<uint8_t>(gs_.text.renderMode);
    g.color = gs_.fillColour;
    g.alpha = alphaByte(gs_.fillAlpha);
    g.blend = gs_.blend;
    keepFinite(g);
    if (shown()) sink_.glyph(g);
}

}  // namespace content
}  // namespace pdf
