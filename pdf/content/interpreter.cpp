/*
 * Runs a page's content stream operator by operator and sends what it paints to a ContentSink.
 * runStream pulls items from a parser, collects operands in the current Frame and hands each
 * operator to execute, which changes the graphics state gs_ or calls a painting method. Forms and
 * soft masks come back into runStream one level deeper, sharing gs_, the state stack, the counters
 * and the image budget. The sink keeps a stack of saves and groups of its own, so gs_ counts what
 * each level has opened there and restore closes exactly that many. Path points are kept in
 * display space and handed over by the painting operator.
 */
#include "content/interpreter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/blend_mode.h"
#include "content/content_source.h"
#include "content/interpreter_frame.h"
#include "content/operator_code.h"
#include "content/text_string.h"

namespace pdf {
namespace content {
namespace {

// Components of one colour: DeviceN spaces have at most 32 colorants.
constexpr int kMaxColourComponents = 32;
// Operands one operator can take: scn with the most components plus a pattern name, with room
// to spare. More than this on the stack is garbage between operators.
constexpr std::size_t kMaxOperands = 64;
// Named colour spaces one stream remembers as parsed; a page uses a handful, and a linear
// search over more would cost what parsing saves.
constexpr std::size_t kMaxRememberedSpaces = 16;
// Saved graphics states (q) inside each other; real files stay far below.
constexpr std::size_t kMaxSaveDepth = 1024;
// Open marked-content sequences inside each other.
constexpr std::size_t kMaxMarkedDepth = 256;
// Points in one path; beyond this the path is dropped (a view cannot show it usefully).
constexpr std::size_t kMaxPathPoints = 1u << 20;
// Entries of one dash array; longer ones are damage (a view repeats at most a few).
constexpr std::size_t kMaxDashEntries = 32;
// Miter limits above this join like this one at any line width a page can show; larger values
// are damage that would only overflow the drawing side's arithmetic.
constexpr double kMaxMiterLimit = 1e4;
// Inline images up to these sizes have their data length computed when unfiltered; past them
// (or without a usable size) the parser searches for EI instead.
constexpr int64_t kMaxInlineImageSide = 1 << 24;
constexpr int64_t kMaxBitsPerComponent = 16;

}  // namespace

// A null decodeImages turns drawing off: paths, clips, soft masks and images are then skipped,
// while operators, states, text and marked content are still followed. Code that calls
// decodeImages_ must therefore test drawing_ first.
Interpreter::Interpreter(PdfFile& file, FontCache& fonts, ContentSink& sink, ImageDecodeFn decodeImages)
    : file_(file), fonts_(fonts), sink_(sink), decodeImages_(decodeImages), drawing_(decodeImages != nullptr),
      limits_(file.limits()) {
    // One memory account serves the parsers of all nested streams, so the limit holds for their
    // sum and not for each stream.
    contentMemory_.limit = limits_.maxContentBuffered;
    imagePixelsLeft_ = limits_.maxImagePixelsPerPage;
}

// With a limit of 100 the list ends at 101 entries: 100 messages, then the notice. After that the
// size matches neither test and further messages are dropped.
void Interpreter::warn(const std::string& message) {
    if (warnings_.size() < limits_.maxWarnings) warnings_.push_back(message);
    else if (warnings_.size() == limits_.maxWarnings) warnings_.push_back("further content warnings suppressed");
}

// The CTM starts as the page-to-display matrix, so every later cm, form matrix and path point ends
// up in display coordinates without another conversion. Contents that are null run as an empty
// page, without a warning.
void Interpreter::runPage(const Object& contents, const Object& resources, const Matrix& toDisplay) {
    gs_ = GraphicsState();
    gs_.ctm = toDisplay;
    imagePixelsLeft_ = limits_.maxImagePixelsPerPage;
    Object c = file_.resolve(contents);
    if (!c.isStream() && !c.isArray() && !c.isNull()) warn("page /Contents is neither a stream nor an array");
    ContentSource source(file_, c);
    runStream(source, file_.resolve(resources), 0);
    while (!marked_.empty()) endMarked();
    // Clips and soft masks set outside any q end with the page: annotations are drawn over all of it.
    endMaskGroups(0);
    restoreSink(0);
}

// Looks up one resource category of the current stream on first use and keeps it in the frame. The
// flag is set before the lookup, so a missing category is not searched for again. The pointer
// leads into the frame and must not outlive that stream's run.
const Dict* Interpreter::resources(int which) {
    Frame& f = *frame_;
    if (!f.loaded[which]) {
        f.loaded[which] = true;
        if (f.resources.isDict()) f.sub[which] = file_.get(f.resources.dict(), kResourceKeys[which]);
    }
    return f.sub[which].isDict() ? &f.sub[which].dict() : nullptr;
}

// Runs one stream to its end in a frame of its own, and is entered again for forms. Whatever the
// stream leaves open (marked content, saved states, ignored saves) is closed or put back here, so
// a damaged form cannot upset the stream that invoked it.
void Interpreter::runStream(ByteSource& source, const Object& resources, int depth) {
    Frame frame;
    frame.resources = resources.isDict() ? resources : Object::null();
    // A Q in this stream cannot pop below this height, so a form with too many Q operators leaves
    // its caller's states alone.
    frame.stackFloor = stack_.size();
    frame.depth = depth;
    // The CTM before any cm of this stream; for a form it already includes the form's /Matrix,
    // which runForm applies beforehand.
    frame.base = gs_.ctm;
    Frame* outer = frame_;
    frame_ = &frame;
    const std::size_t ignoredAtEntry = ignoredSaves_;
    const std::size_t markedAtEntry = marked_.size();

    Parser parser(source, ParseMode::Content, limits_, [this](const std::string& m) { warn(m); }, contentMemory_);
    Item item;
    while (!stopped_ && parser.next(item)) {
        if (item.kind == Item::Kind::Object) {
            // Past the cap new operands are dropped and the first 64 stay, so the operator that
            // follows still runs, with the last of those kept.
            if (frame.operands.size() < kMaxOperands) {
                frame.operands.push_back(std::move(item.object));
            } else if (!warnedOperands_) {
                warnedOperands_ = true;
                warn("too many operands before an operator");
            }
            continue;
        }
        // The count goes on through nested streams. Once it passes the limit, stopped_ ends this
        // loop and, on return, the loop of each enclosing stream too.
        if (++operators_ > limits_.maxOperatorsPerPage) {
            warn("page stopped after " + std::to_string(limits_.maxOperatorsPerPage) + " operators");
            stopped_ = true;
            break;
        }
        const uint32_t code = opCode(item.keyword.data(), item.keyword.size());
        // BI is handled apart from execute because its dictionary and raw data have to be read
        // from this same parser.
        if (code == op("BI")) inlineImage(parser);
        else execute(code);
        // Operands belong to one operator: they go even when it was unknown or had too few, or
        // they would shift the arguments of the next.
        frame.operands.clear();
    }

    while (marked_.size() > markedAtEntry) endMarked();
    // Undoes every q the stream left without its Q, with the clips and mask groups set under them.
    if (stack_.size() > frame.stackFloor) restore(frame.stackFloor);
    ignoredSaves_ = ignoredAtEntry;
    frame_ = outer;
}

// Selects the last n operands as the arguments and fails without side effects when there are
// fewer. For "9 1 0 0 1 5 5 cm" there are 7 operands and n is 6, so argBase_ becomes 1 and the
// stray 9 is passed over. Operators of a nested stream move argBase_, so read the arguments before
// running one.
bool Interpreter::take(std::size_t n) {
    const std::size_t have = frame_->operands.size();
    if (have < n) return false;
    argBase_ = have - n;
    return true;
}

// Saves past the depth cap are only counted, and the Q operators that follow use up that count
// first. With 1024 states stored, the next q stores nothing and its Q pops nothing, so the pairs
// outside still match.
void Interpreter::save() {
    if (stack_.size() >= kMaxSaveDepth) {
        if (ignoredSaves_ == 0) warn("graphics states nested too deeply");
        ++ignoredSaves_;
        return;
    }
    pushState();
}

// Has no cap, unlike save: runForm relies on its state really being pushed, since it later
// restores to the height from before. The form depth limit bounds these extra states.
void Interpreter::pushState() { stack_.push_back(gs_); }

// Pops states until `floor` are left. The sink is unwound first, while gs_ still holds the counts
// of the level being left; once gs_ is overwritten, nothing would tell how many groups and saves
// to close.
void Interpreter::restore(std::size_t floor) {
    while (stack_.size() > floor) {
        endMaskGroups(stack_.back().maskGroups);
        restoreSink(stack_.back().sinkSaves);
        gs_ = std::move(stack_.back());
        stack_.pop_back();
    }
}

// Closes masked groups until `groups` remain open. The count is cumulative, as a pushed state is a
// copy of gs_, so a saved state's count is the number open when its q was run.
void Interpreter::endMaskGroups(uint32_t groups) {
    for (; gs_.maskGroups > groups; --gs_.maskGroups) sink_.endGroup();
}

// Records the mask by running its form between beginMask and endMask, then opens a masked group
// that collects what is painted next. That group stays open until the state is restored, another
// soft mask is set or the page ends.
void Interpreter::setSoftMask(const Object& value) {
    if (!drawing_) return;
    // A mask set again in the same state replaces the one this state set.
    endMaskGroups(stack_.empty() ? 0 : stack_.back().maskGroups);
    // Any value that is not a dictionary ends the mask of this state and sets no new one; masks of
    // outer states stay in force.
    if (!value.isDict()) return;  // /None
    Object group = file_.get(value.dict(), "G");
    if (!group.isStream() || !shown()) return;
    MaskPaint mask;
    // Any subtype but Alpha, a missing one included, is taken as luminosity.
    mask.luminosity = !file_.get(value.dict(), "S").isName("Alpha");
    Object bc = file_.get(value.dict(), "BC");
    // Three components are packed as RGB and one as grey; other counts leave the default backdrop.
    // [1 0 0.5] gives 0xFF0080, as 0.5 * 255 = 127.5 rounds to 128, and [0.5] gives 0x808080.
    // Components that are not finite numbers count as 0.
    if (bc.isArray() && bc.array().size() == 3) {
        uint32_t rgb = 0;
        for (const Object& c : bc.array()) {
            Object n = file_.resolve(c);
            const double v = n.isNumber() && std::isfinite(n.number()) ? std::clamp(n.number(), 0.0, 1.0) : 0;
            rgb = rgb << 8 | static_cast<uint32_t>(std::lround(v * 255));
        }
        mask.backdrop = rgb;
    } else if (bc.isArray() && bc.array().size() == 1) {
        Object n = file_.resolve(bc.array()[0]);
        const double v = n.isNumber() && std::isfinite(n.number()) ? std::clamp(n.number(), 0.0, 1.0) : 0;
        mask.backdrop = static_cast<uint32_t>(std::lround(v * 255)) * 0x010101u;
    }
    sink_.beginMask(mask);
    // The entry is passed unresolved beside the resolved stream, because runForm needs the
    // reference to notice a mask form that uses itself.
    runForm(value.dict().get("G"), group);
    sink_.endMask();
    GroupPaint masked;
    masked.masked = true;
    sink_.beginGroup(masked);
    ++gs_.maskGroups;
}

// gs_.sinkSaves counts the sink saves still open at this level, cumulative like maskGroups; the
// sink is restored once for each above `saves`.
void Interpreter::restoreSink(uint32_t saves) {
    for (; gs_.sinkSaves > saves; --gs_.sinkSaves) sink_.restore();
}

// Dispatches on the operator name packed into an integer, which lets names be case labels. An
// operator with too few operands has no effect, and one not listed is skipped without a warning.
void Interpreter::execute(uint32_t code) {
    switch (code) {
    // Graphics state.
    case op("q"): save(); break;
    case op("Q"):
        // Saves that were only counted are the innermost ones, so they are used up before a stored
        // state is popped.
        if (ignoredSaves_ > 0) --ignoredSaves_;
        else if (stack_.size() > frame_->stackFloor) restore(stack_.size() - 1);
        break;  // an unbalanced Q is ignored
    case op("cm"):
        // The new matrix stands on the left: it acts on coordinates first and the old CTM after
        // it. After "2 0 0 2 0 0 cm" a point (1, 1) goes to the old CTM as (2, 2).
        if (take(6)) gs_.ctm = Matrix{num(0), num(1), num(2), num(3), num(4), num(5)} * gs_.ctm;
        break;
    case op("w"):
        if (take(1)) gs_.lineWidth = num(0);
        break;
    case op("d"):
        if (take(2)) setDash(arg(0), arg(1));
        break;
    case op("J"):
        if (take(1)) gs_.lineCap = static_cast<uint8_t>(std::clamp(num(0), 0.0, 2.0));
        break;
    case op("j"):
        if (take(1)) gs_.lineJoin = static_cast<uint8_t>(std::clamp(num(0), 0.0, 2.0));
        break;
    case op("M"):
        // A limit below 1 has no meaning, so the previous one stays.
        if (take(1) && num(0) >= 1) gs_.miterLimit = num(0);
        break;
    case op("gs"): setExtGState(); break;

    // Colour.
    case op("g"): setDeviceColour(false, ColourSpace::Gray, 1); break;
    case op("G"): setDeviceColour(true, ColourSpace::Gray, 1); break;
    case op("rg"): setDeviceColour(false, ColourSpace::Rgb, 3); break;
    case op("RG"): setDeviceColour(true, ColourSpace::Rgb, 3); break;
    case op("k"): setDeviceColour(false, ColourSpace::Cmyk, 4); break;
    case op("K"): setDeviceColour(true, ColourSpace::Cmyk, 4); break;
    case op("cs"): setColourSpace(false); break;
    case op("CS"): setColourSpace(true); break;
    case op("sc"):
    case op("scn"): setColour(false, gs_.fillSpace); break;
    case op("SC"):
    case op("SCN"): setColour(true, gs_.strokeSpace); break;

    // Text objects and state.
    case op("BT"):
        tm_ = tlm_ = Matrix();
        if (type3Depth_ == 0) textClipPending_ = false;  // a glyph procedure's text does not end ours
        break;
    case op("ET"): if (type3Depth_ == 0) endText(); break;  // the text matrix stays: an empty ActualText span after ET still has a place
    case op("Tc"): if (take(1)) gs_.text.charSpacing = num(0); break;
    case op("Tw"): if (take(1)) gs_.text.wordSpacing = num(0); break;
    case op("Tz"): if (take(1)) gs_.text.hScale = num(0) / 100.0; break;
    case op("TL"): if (take(1)) gs_.text.leading = num(0); break;
    case op("Tr"): if (take(1)) gs_.text.renderMode = static_cast<int>(std::clamp(num(0), 0.0, 7.0)); break;
    case op("Ts"): if (take(1)) gs_.text.rise = num(0); break;
    case op("Tf"): setFont(); break;
    case op("Td"): if (take(2)) beginLine(num(0), num(1)); break;
    case op("TD"):
        if (take(2)) {
            // "0 -14 TD" sets the leading to 14, so a following T* moves down by the same 14
            // units.
            gs_.text.leading = -num(1);
            beginLine(num(0), num(1));
        }
        break;
    case op("Tm"):
        if (take(6)) tm_ = tlm_ = Matrix{num(0), num(1), num(2), num(3), num(4), num(5)};
        break;
    case op("T*"): beginLine(0, -gs_.text.leading); break;
    case op("Tj"):
        if (take(1) && arg(0).isString()) showText(arg(0).str());
        break;
    case op("TJ"):
        if (take(1) && arg(0).isArray()) showArray(arg(0).array());
        break;
    case op("'"):
        if (take(1)) {
            // The line is moved even when the operand turns out not to be a string, so the lines
            // that follow keep their places.
            beginLine(0, -gs_.text.leading);
            if (arg(0).isString()) showText(arg(0).str());
        }
        break;
    case op("\""):
        if (take(3)) {
            gs_.text.wordSpacing = num(0);
            gs_.text.charSpacing = num(1);
            beginLine(0, -gs_.text.leading);
            if (arg(2).isString()) showText(arg(2).str());
        }
        break;

    // Paths.
    case op("m"): if (take(2)) pathPoint(PathPoint::Move, num(0), num(1)); break;
    case op("l"): if (take(2)) pathPoint(PathPoint::Line, num(0), num(1)); break;
    case op("c"): if (take(6)) curve(num(0), num(1), num(2), num(3), num(4), num(5), false); break;
    // The two zeros are placeholders: with the last argument true, curve takes the current point
    // as first control point and does not read them.
    case op("v"): if (take(4)) curve(0, 0, num(0), num(1), num(2), num(3), true); break;
    // y: the second control point is the end point itself.
    case op("y"): if (take(4)) curve(num(0), num(1), num(2), num(3), num(2), num(3), false); break;
    case op("h"): pathPoint(PathPoint::Close, 0, 0); break;
    case op("re"):
        if (take(4)) {
            double x = num(0), y = num(1), w = num(2), h = num(3);
            pathPoint(PathPoint::Move, x, y);
            pathPoint(PathPoint::Line, x + w, y);
            pathPoint(PathPoint::Line, x + w, y + h);
            pathPoint(PathPoint::Line, x, y + h);
            pathPoint(PathPoint::Close, 0, 0);
        }
        break;
    case op("S"): paintPath(false, true, false, false); break;
    case op("s"): paintPath(false, true, false, true); break;
    case op("f"):
    case op("F"): paintPath(true, false, false, false); break;
    case op("f*"): paintPath(true, false, true, false); break;
    case op("B"): paintPath(true, true, false, false); break;
    case op("B*"): paintPath(true, true, true, false); break;
    case op("b"): paintPath(true, true, false, true); break;
    case op("b*"): paintPath(true, true, true, true); break;
    case op("n"): paintPath(false, false, false, false); break;
    // Only noted here. The next painting operator, n included, applies the clip after painting and
    // clears the note.
    case op("W"): pendingClip_ = PendingClip::NonZero; break;
    case op("W*"): pendingClip_ = PendingClip::EvenOdd; break;

    // XObjects and marked content.
    case op("Do"): doXObject(); break;
    case op("BMC"): beginMarked(false); break;
    case op("BDC"): beginMarked(true); break;
    case op("EMC"): endMarked(); break;
    case op("sh"): paintShading(); break;

    // Rendering intent, flatness, compatibility sections, Type 3 metrics: nothing to report.
    default: break;
    }
}

// Applies the entries the dictionary has; those missing or of the wrong type leave the current
// value as it is.
void Interpreter::setExtGState() {
    if (!take(1) || !arg(0).isName()) return;
    const Dict* all = resources(kExtGState);
    if (!all) return;
    Object g = file_.get(*all, arg(0).str());
    if (!g.isDict()) return;
    Object lw = file_.get(g.dict(), "LW");
    if (lw.isNumber()) gs_.lineWidth = lw.number();
    Object lc = file_.get(g.dict(), "LC");
    if (lc.isNumber()) gs_.lineCap = static_cast<uint8_t>(std::clamp(lc.integer(), int64_t(0), int64_t(2)));
    Object lj = file_.get(g.dict(), "LJ");
    if (lj.isNumber()) gs_.lineJoin = static_cast<uint8_t>(std::clamp(lj.integer(), int64_t(0), int64_t(2)));
    Object ml = file_.get(g.dict(), "ML");
    if (ml.isNumber() && std::isfinite(ml.number()) && ml.number() >= 1) gs_.miterLimit = ml.number();
    Object dash = file_.get(g.dict(), "D");
    if (dash.isArray() && dash.array().size() == 2) setDash(file_.resolve(dash.array()[0]), file_.resolve(dash.array()[1]));
    Object ca = file_.get(g.dict(), "ca");
    if (ca.isNumber() && std::isfinite(ca.number())) gs_.fillAlpha = std::clamp(ca.number(), 0.0, 1.0);
    Object strokeCa = file_.get(g.dict(), "CA");
    if (strokeCa.isNumber() && std::isfinite(strokeCa.number()))
        gs_.strokeAlpha = std::clamp(strokeCa.number(), 0.0, 1.0);
    Object smask = file_.get(g.dict(), "SMask");
    // An absent entry keeps the current mask, whereas the name /None is not null and so reaches
    // setSoftMask, which ends the mask.
    if (!smask.isNull()) setSoftMask(smask);
    Object bm = file_.get(g.dict(), "BM");
    if (!bm.isNull()) gs_.blend = blendModeOf(file_, bm);
    Object font = file_.get(g.dict(), "Font");
    if (font.isArray() && font.array().size() == 2) {
        // The font is handed over as written in the array, not resolved. If none comes back, the
        // current font and its size both stay.
        std::shared_ptr<Font> f = fonts_.get(file_, font.array()[0]);
        if (f) {
            gs_.text.font = f;
            gs_.text.fontIndex = fontIndex(f);
            const double size = file_.resolve(font.array()[1]).number();
            gs_.text.fontSize = std::isfinite(size) ? size : 0;
        }
    }
}

// ---- colour -------------------------------------------------------------------------------

void Interpreter::setDeviceColour(bool stroke, ColourSpace::Kind kind, int comps) {
    // While colourLocked_ is above zero, colour operators change nothing. `comps` may be at most
    // 4, the size of the array below.
    if (colourLocked_ > 0 || !take(static_cast<std::size_t>(comps))) return;
    ColourSpace cs;
    cs.kind = kind;
    cs.comps = comps;
    float c[4];
    for (int i = 0; i < comps; ++i) c[i] = static_cast<float>(num(static_cast<std::size_t>(i)));
    uint32_t rgb = toRgb(cs, c, comps);
    if (stroke) {
        gs_.strokeSpace = cs;
        gs_.strokeColour = rgb;
        // The old pattern has to go: paintPath looks at the pattern before the plain colour and
        // would go on painting with it.
        gs_.strokePattern.reset();
    } else {
        gs_.fillSpace = cs;
        gs_.fillColour = rgb;
        gs_.fillPattern.reset();
    }
}

// Selecting a space also sets its initial colour and drops any pattern, so no colour from the
// previous space lives on.
void Interpreter::setColourSpace(bool stroke) {
    if (colourLocked_ > 0 || !take(1)) return;
    ColourSpace cs;
    const Object& operand = arg(0);
    if (operand.isName()) {
        // Remembered per stream, because the same name can stand for another space in another
        // stream's resources. Names beyond the first 16 still work but are parsed at each use.
        auto& known = frame_->spaces;
        auto it = std::find_if(known.begin(), known.end(),
                               [&operand](const auto& e) { return e.first == operand.str(); });
        if (it != known.end()) {
            cs = it->second;
        } else {
            cs = parseColourSpace(file_, operand, resources(kColorSpace));
            if (known.size() < kMaxRememberedSpaces) known.emplace_back(operand.str(), cs);
        }
    } else {
        cs = parseColourSpace(file_, operand, resources(kColorSpace));
    }
    uint32_t rgb = initialColour(cs);
    if (stroke) {
        gs_.strokeSpace = std::move(cs);
        gs_.strokeColour = rgb;
        gs_.strokePattern.reset();
    } else {
        gs_.fillSpace = std::move(cs);
        gs_.fillColour = rgb;
        gs_.fillPattern.reset();
    }
}

// `cs` is the current fill or stroke space inside gs_, passed by reference. The numeric operands
// are taken in order, other operands are skipped, and toRgb is told how many were found.
void Interpreter::setColour(bool stroke, const ColourSpace& cs) {
    if (colourLocked_ > 0) return;
    if (cs.kind == ColourSpace::Pattern) {
        setPatternColour(stroke, cs);
        return;
    }
    float c[kMaxColourComponents];
    int n = 0;
    for (const Object& o : frame_->operands)
        if (o.isNumber() && n < kMaxColourComponents) c[n++] = static_cast<float>(o.number());
    uint32_t rgb = toRgb(cs, c, n);
    (stroke ? gs_.strokeColour : gs_.fillColour) = rgb;
}

// ---- line style ---------------------------------------------------------------------------

void Interpreter::setDash(const Object& array, const Object& phase) {
    // Cleared first, so each early return below leaves a solid line instead of the previous dash.
    gs_.dash.clear();
    gs_.dashPhase = 0;
    if (!array.isArray()) return;
    const Array& a = array.array();
    if (a.size() > kMaxDashEntries) {
        warn("dash array of " + std::to_string(a.size()) + " entries: drawn solid");
        return;
    }
    // Collected apart from gs_, so that an array such as [3 -1], found to be bad at its second
    // entry, does not leave half a pattern behind.
    std::vector<double> lengths;
    bool anyLength = false;
    for (const Object& o : a) {
        Object v = file_.resolve(o);
        // Anything but a number becomes -1 and so fails the same test as a negative length.
        const double d = v.isNumber() ? v.number() : -1;
        if (!std::isfinite(d) || d < 0) {  // damaged: a solid line shows the path at least
            warn("bad dash array: drawn solid");
            return;
        }
        anyLength = anyLength || d > 0;
        lengths.push_back(d);
    }
    if (!anyLength) return;  // all zero (or empty): solid
    gs_.dash = std::move(lengths);
    const double p = phase.isNumber() ? phase.number() : 0;
    gs_.dashPhase = std::isfinite(p) ? p : 0;
}

// ---- paths --------------------------------------------------------------------------------

void Interpreter::pathPoint(PathPoint::Kind kind, double x, double y) {
    // Each point goes through the CTM as it is added, so a cm in the middle of a path affects the
    // later points only.
    if (!drawing_) return;
    if (path_.size() >= kMaxPathPoints) {
        if (path_.size() == kMaxPathPoints) warn("path too long: dropped");
        return;
    }
    PathPoint p{kind, 0, 0};
    if (kind == PathPoint::Close) {
        // A close carries the start of its subpath, and the current point returns there. A line
        // that follows without a new m thus starts from that corner.
        p.x = static_cast<float>(subpathStart_.x);
        p.y = static_cast<float>(subpathStart_.y);
        current_ = subpathStart_;
    } else {
        Point d = gs_.ctm.apply(x, y);
        d.x = displayCoord(d.x);
        d.y = displayCoord(d.y);
        p.x = static_cast<float>(d.x);
        p.y = static_cast<float>(d.y);
        current_ = d;
        if (kind == PathPoint::Move) subpathStart_ = d;
    }
    path_.push_back(p);
}

// Adds one Bezier segment with its three points in display space. current_ is already there, so
// for v it serves as the first control point as it is; applying the CTM to it again would misplace
// it.
void Interpreter::curve(double x1, double y1, double x2, double y2, double x3, double y3, bool firstIsCurrent) {
    if (!drawing_ || path_.size() >= kMaxPathPoints) return;
    auto at = [this](double x, double y) {
        Point d = gs_.ctm.apply(x, y);
        return Point{displayCoord(d.x), displayCoord(d.y)};
    };
    Point c1 = firstIsCurrent ? current_ : at(x1, y1);
    Point c2 = at(x2, y2);
    Point end = at(x3, y3);
    PathPoint p{PathPoint::Curve, static_cast<float>(end.x), static_cast<float>(end.y)};
    p.c1x = static_cast<float>(c1.x);
    p.c1y = static_cast<float>(c1.y);
    p.c2x = static_cast<float>(c2.x);
    p.c2y = static_cast<float>(c2.y);
    path_.push_back(p);
    current_ = end;
}

void Interpreter::paintPath(bool fill, bool stroke, bool evenOdd, bool close) {
    // Taken and cleared before any return, so a W counts for one painting operator only, also when
    // nothing is drawn.
    const PendingClip clipping = pendingClip_;
    pendingClip_ = PendingClip::None;
    if (!drawing_) return;
    if (close) pathPoint(PathPoint::Close, 0, 0);
    // Content that is not shown paints nothing, but its clip further down is still applied, since
    // it may bound later content that is shown.
    if (!path_.empty() && (fill || stroke) && shown()) {
        PathPaint paint;
        // The clip takes effect after the painting: both need the points.
        if (clipping != PendingClip::None) paint.points = path_;
        else paint.points = std::move(path_);
        paint.fill = fill;
        paint.stroke = stroke;
        paint.evenOdd = evenOdd;
        paint.fillColor = gs_.fillColour;
        paint.strokeColor = gs_.strokeColour;
        paint.fillAlpha = static_cast<float>(gs_.fillAlpha);
        paint.strokeAlpha = static_cast<float>(gs_.strokeAlpha);
        paint.blend = gs_.blend;
        // The sink gets widths in display units: a line width of 2 at a scale of 1.5 becomes 3.
        const double scale = gs_.ctm.expansion();
        paint.lineWidth = static_cast<float>(std::fabs(displayCoord(gs_.lineWidth * scale)));
        // The pen is the linear part of the CTM divided by the scale already put into lineWidth.
        // Multiplied together they give lineWidth times the CTM again, so a stroke under uneven
        // scaling keeps its uneven shape. A zero or infinite scale cannot be divided by and leaves
        // the default pen.
        if (stroke && scale > 0 && std::isfinite(scale)) {
            const double m[4] = {gs_.ctm.a, gs_.ctm.b, gs_.ctm.c, gs_.ctm.d};
            for (int i = 0; i < 4; ++i) paint.pen[i] = static_cast<float>(displayCoord(m[i] / scale));
        }
        if (stroke && !gs_.dash.empty()) {
            paint.dash.reserve(gs_.dash.size());
            for (double d : gs_.dash) paint.dash.push_back(static_cast<float>(std::fabs(displayCoord(d * scale))));
            // Tiny lengths can become zero once scaled and narrowed to float. A dash with no
            // positive length left is dropped and the line drawn solid.
            if (std::none_of(paint.dash.begin(), paint.dash.end(), [](float d) { return d > 0; })) paint.dash.clear();
            paint.dashPhase = static_cast<float>(displayCoord(gs_.dashPhase * scale));
        }
        paint.cap = static_cast<PathPaint::Cap>(gs_.lineCap);
        paint.join = static_cast<PathPaint::Join>(gs_.lineJoin);
        paint.miterLimit = static_cast<float>(std::min(gs_.miterLimit, kMaxMiterLimit));
        if ((fill && gs_.fillPattern) || (stroke && gs_.strokePattern)) paintWithPatterns(paint);
        else sink_.path(paint);
    }
    if (clipping != PendingClip::None && !path_.empty()) clip(std::move(path_), clipping == PendingClip::EvenOdd);
    // Also needed after the points were moved out, since a moved-from vector has no guaranteed
    // content.
    path_.clear();
}

void Interpreter::saveForClip() {
    // One save per graphics state level that clips, so that its Q can undo them all at once.
    const uint32_t base = stack_.empty() ? 0 : stack_.back().sinkSaves;
    // Equal counts mean this level has not clipped yet. If the enclosing q stored 1, the first
    // clip saves and makes it 2; a second finds 2 and adds none, and Q restores the sink once.
    if (gs_.sinkSaves == base) {
        sink_.save();
        ++gs_.sinkSaves;
    }
}

// A text clip takes effect at ET, for all the text of the object at once. The save comes first so
// that the Q of this level can undo the clip.
void Interpreter::endText() {
    if (textClipPending_ && drawing_) {
        saveForClip();
        sink_.textClip();
    }
    textClipPending_ = false;
}

void Interpreter::clip(std::vector<PathPoint> points, bool evenOdd) {
    saveForClip();
    PathPaint c;
    c.points = std::move(points);
    c.evenOdd = evenOdd;
    sink_.clip(c);
}

// ---- XObjects and inline images ------------------------------------------------------------

bool Interpreter::enter(const Object& ref) {
    // active_ lists the references being run, innermost last; finding one again means the object
    // uses itself. Direct objects have no reference to compare and are let through, with the depth
    // limit as their bound.
    if (!ref.isRef()) return true;
    if (std::find(active_.begin(), active_.end(), ref.ref()) != active_.end()) return false;
    active_.push_back(ref.ref());
    return true;
}

// Call this only after enter returned true, and in reverse order of entry: it pops the last
// reference without comparing it.
void Interpreter::leave(const Object& ref) {
    if (ref.isRef() && !active_.empty()) active_.pop_back();
}

void Interpreter::doXObject() {
    if (!take(1) || !arg(0).isName()) return;
    const std::string name = arg(0).str();
    const Dict* all = resources(kXObject);
    const Object& raw = all ? all->get(name) : Object::null();
    Object x = file_.resolve(raw);
    if (!x.isStream()) {
        warn("XObject /" + name + " not found");
        return;
    }
    Object subtype = file_.get(x.dict(), "Subtype");
    if (subtype.isName("Form")) {
        runForm(raw, x);
    } else if (subtype.isName("Image")) {
        // Tested before decoding, so an image that is not shown takes nothing from the page's
        // pixel budget.
        if (drawing_ && shown() && !ocHidden(x.dict())) {
            ImagePaint paint = decodeImages_(file_, x, resources(kColorSpace), gs_.fillColour, gs_.ctm,
                                             imagePixelsLeft_, [this](const std::string& m) { warn(m); });
            paint.opacity = static_cast<float>(gs_.fillAlpha);
            paint.blend = gs_.blend;
            sink_.image(paint);
        }
    }
}

bool Interpreter::transparencyGroup(const Dict& form) {
    Object attrs = file_.get(form, "Group");
    return attrs.isDict() && file_.get(attrs.dict(), "S").isName("Transparency");
}

// Runs a form as if between q and Q, with its matrix and resources in place and, for a
// transparency group, inside a sink group. `ref` is the entry as written, for the self-use check,
// and `form` the stream it resolves to.
void Interpreter::runForm(const Object& ref, const Object& form) {
    if (frame_->depth + 1 > limits_.maxFormDepth) {
        warn("forms nested too deeply");
        return;
    }
    if (!enter(ref)) {
        warn("form uses itself: skipped");
        return;
    }
    // Taken before the push, so restore(floor) also drops the form's own state. runStream sets its
    // floor after the push, so a stray Q in the form cannot pop that state early.
    const std::size_t floor = stack_.size();
    pushState();
    // A form in a layer that is off is still run, unseen, so that glyphs keep their numbers.
    const bool hide = drawing_ && ocHidden(form.dict());
    if (hide) ++hiddenForms_;
    Object m = file_.get(form.dict(), "Matrix");
    if (m.isArray() && m.array().size() == 6) {
        double v[6];
        for (int i = 0; i < 6; ++i) {
            Object n = file_.resolve(m.array()[i]);
            v[i] = n.isNumber() && std::isfinite(n.number()) ? n.number() : 0;
        }
        gs_.ctm = Matrix{v[0], v[1], v[2], v[3], v[4], v[5]} * gs_.ctm;
    }
    Object res = file_.get(form.dict(), "Resources");
    // A form without resources of its own uses those of the stream that invoked it.
    if (!res.isDict()) res = frame_->resources;
    const bool group = drawing_ && shown() && transparencyGroup(form.dict());
    if (group) {
        GroupPaint g;
        g.alpha = static_cast<float>(gs_.fillAlpha);
        g.blend = gs_.blend;
        Object attrs = file_.get(form.dict(), "Group");
        g.isolated = file_.get(attrs.dict(), "I").boolean();
        g.knockout = file_.get(attrs.dict(), "K").boolean();
        sink_.beginGroup(g);
        // Left in place, the alpha would count twice: at 0.5 a shape would be painted at 0.5
        // inside a group shown at 0.5, giving 0.25. restore(floor) brings the old values back.
        gs_.fillAlpha = gs_.strokeAlpha = 1;  // applied to the group as a whole
        gs_.blend = BlendMode::Normal;
    }
    std::unique_ptr<ByteSource> source = file_.openStream(form);
    runStream(*source, res, frame_->depth + 1);
    if (hide) --hiddenForms_;
    // Comes before endGroup: clips and mask groups opened inside the form have to be closed while
    // its group is still open.
    restore(floor);
    if (group) sink_.endGroup();
    leave(ref);
}

bool Interpreter::ocHidden(const Dict& d) {
    // Read without resolving, because a layer is told by its reference. The layer settings are
    // loaded when the first /OC entry turns up.
    const Object& oc = d.get("OC");
    if (oc.isNull()) return false;
    if (!oc_) oc_ = std::make_unique<OptionalContent>(file_);
    return oc_->hidden(oc);
}

namespace {

// Inline images abbreviate keys and filter names.
std::string fullKey(const std::string& k) {
    static const std::pair<const char*, const char*> kKeys[] = {
        {"BPC", "BitsPerComponent"}, {"CS", "ColorSpace"}, {"D", "Decode"}, {"DP", "DecodeParms"},
        {"F", "Filter"}, {"H", "Height"}, {"IM", "ImageMask"}, {"I", "Interpolate"}, {"W", "Width"},
        {"L", "Length"}};
    for (const auto& p : kKeys)
        if (k == p.first) return p.second;
    // A key already written in full, or unknown, is kept as it is.
    return k;
}

Object fullFilter(const Object& f) {
    static const std::pair<const char*, const char*> kFilters[] = {
        {"AHx", "ASCIIHexDecode"}, {"A85", "ASCII85Decode"}, {"LZW", "LZWDecode"}, {"Fl", "FlateDecode"},
        {"RL", "RunLengthDecode"}, {"CCF", "CCITTFaxDecode"}, {"DCT", "DCTDecode"}};
    if (f.isName()) {
        for (const auto& p : kFilters)
            if (f.str() == p.first) return Object::name(p.second);
        return f;
    }
    // Each entry of a filter chain is translated in place: [/A85 /Fl] becomes [/ASCII85Decode
    // /FlateDecode].
    if (f.isArray()) {
        Array a;
        for (const Object& o : f.array()) a.push_back(fullFilter(o));
        return Object::array(std::move(a));
    }
    return f;
}

}  // namespace

// Reads the dictionary up to ID, then the data, and paints the result like an image XObject. The
// keys and filters are expanded first, so the decoder sees full names.
void Interpreter::inlineImage(Parser& parser) {
    Dict dict;
    Item key, value;
    for (;;) {
        if (!parser.next(key)) return;
        if (key.isKeyword("ID")) break;
        if (key.kind == Item::Kind::Keyword || !key.object.isName()) {
            warn("damaged inline image dictionary");
            // A keyword in place of a key gives up the image, while any other object that is not a
            // name is skipped and the next item tried as a key.
            if (key.kind == Item::Kind::Keyword) return;
            continue;
        }
        if (!parser.next(value)) return;
        // A key directly followed by ID has no value: it is dropped and the image goes on with the
        // entries read so far.
        if (value.isKeyword("ID")) break;
        if (value.kind == Item::Kind::Keyword) {
            warn("damaged inline image dictionary");
            return;
        }
        std::string k = fullKey(key.object.str());
        dict.set(k, k == "Filter" ? fullFilter(value.object) : std::move(value.object));
    }
    // The data length: given, or computable for unfiltered data; else the parser searches for EI.
    std::size_t expected = std::string_view::npos;
    const Object& len = dict.get("Length");
    if (len.isInt() && len.integer() >= 0) {
        expected = static_cast<std::size_t>(len.integer());
    } else if (dict.get("Filter").isNull()) {
        int64_t w = dict.get("Width").integer(), h = dict.get("Height").integer();
        int64_t bpc = dict.get("ImageMask").boolean() ? 1 : dict.get("BitsPerComponent").integer();
        int comps = dict.get("ImageMask").boolean()
                        ? 1
                        : parseColourSpace(file_, dict.get("ColorSpace"), resources(kColorSpace)).comps;
        if (w > 0 && h > 0 && bpc > 0 && bpc <= kMaxBitsPerComponent && w < kMaxInlineImageSide &&
            h < kMaxInlineImageSide) {
            // Each row is padded to whole bytes: 10 x 4 pixels at 1 bit and one component take (10
            // + 7) / 8 = 2 bytes a row, 8 in all. With both sides below 2^24 and at most 16 bits,
            // even 32 components stay within 2^54 bytes, so the product fits 64 bits; the next
            // test is for a narrower size_t.
            const uint64_t bytes = (uint64_t(w) * uint64_t(comps) * uint64_t(bpc) + 7) / 8 * uint64_t(h);
            if (bytes <= std::numeric_limits<std::size_t>::max()) expected = static_cast<std::size_t>(bytes);
        }
    }
    // Read even if the image is not drawn, because the parser has to get past the data before it
    // can find the next operator.
    std::string_view data = parser.inlineImageData(expected);
    if (!drawing_ || !shown()) return;
    StreamData s;
    s.dict = std::move(dict);
    // The stream object owns a copy of the bytes, which the view only points to.
    s.raw = std::make_shared<const std::string>(data);
    s.decrypted = true;  // inline data is never encrypted
    ImagePaint paint = decodeImages_(file_, Object::stream(std::move(s)), resources(kColorSpace), gs_.fillColour,
                                     gs_.ctm, imagePixelsLeft_, [this](const std::string& m) { warn(m); });
    paint.opacity = static_cast<float>(gs_.fillAlpha);
    paint.blend = gs_.blend;
    sink_.image(paint);
}

// ---- marked content -----------------------------------------------------------------------

void Interpreter::beginMarked(bool withProperties) {
    // Sequences too deep are counted, not stored. Their EMCs come first and use up the count in
    // endMarked, so the stored ones still meet their own EMC.
    if (marked_.size() >= kMaxMarkedDepth) {
        ++ignoredMarked_;
        return;
    }
    MarkedContent mc;
    mc.seqAtStart = seq_;
    // Everything inside a hidden sequence is hidden too, whatever its own layer says.
    mc.hidden = !marked_.empty() && marked_.back().hidden;
    const bool inherited = !marked_.empty() && marked_.back().actualText >= 0;
    if (inherited) mc.actualText = marked_.back().actualText;  // an outer replacement covers everything inside
    // Inside an outer ActualText the properties matter only if they can hide the content, so they
    // are looked up just for an /OC tag while drawing and not yet hidden.
    if (withProperties && take(2) && (!inherited || (drawing_ && !mc.hidden && arg(0).isName("OC")))) {
        Object props = arg(1);
        Object ocRef = props;  // the group is told by its object: keep the reference
        if (props.isName()) {
            const Dict* all = resources(kProperties);
            ocRef = all ? all->get(props.str()) : Object::null();
            props = file_.resolve(ocRef);
        }
        if (drawing_ && !mc.hidden && arg(0).isName("OC") && !ocRef.isNull()) {
            if (!oc_) oc_ = std::make_unique<OptionalContent>(file_);
            mc.hidden = oc_->hidden(ocRef);
        }
        if (!inherited && props.isDict()) {
            Object text = file_.get(props.dict(), "ActualText");
            if (text.isString()) {
                mc.actualText = static_cast<int32_t>(actualTexts_.size());
                // Marks the sequence that brought the text, as against those inside it that
                // inherit the index; only the owner may emit an empty span at its end.
                mc.own = true;
                actualTexts_.push_back(decodeTextString(text.str()));
            }
        }
    }
    marked_.push_back(mc);
}

void Interpreter::endMarked() {
    if (ignoredMarked_ > 0) {
        --ignoredMarked_;
        return;
    }
    if (marked_.empty()) return;  // unbalanced EMC
    // Copied before the pop, as its fields are needed afterwards. If seq_ still equals seqAtStart,
    // no glyph was numbered inside the sequence, and its replacement text would be lost without
    // the empty span.
    MarkedContent mc = marked_.back();
    marked_.pop_back();
    // A replacement around no glyph at all (text added only through ActualText) still counts.
    if (mc.own && mc.seqAtStart == seq_ && !actualTexts_[mc.actualText].empty()) emitEmptySpan(mc.actualText);
}

}  // namespace content
}  // namespace pdf
