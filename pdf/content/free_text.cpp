// FreeText annotations that come without an appearance stream: viewers generate one from the
// annotation's /Contents and /DA, so the comment shows on the page. This lays the text out the
// same simple way: Helvetica at the /DA size and colour, from the top left of /Rect, wrapped at
// spaces (a word wider than the box keeps its line rather than being cut), over the box filled
// in the annotation's colour and framed by its border.
#include <algorithm>
#include <cmath>
#include <vector>

#include "content/interpreter.h"
#include "content/text_string.h"

namespace pdf {
namespace content {
namespace {

// Font size when /DA gives none (or 0, "fit the box", which a comment rarely needs).
constexpr double kDefaultFreeTextSize = 12;
// Gap between the box edge and the text, in points, as generated appearances leave it.
constexpr double kFreeTextPadding = 2;
// Border width in points when neither /BS /W nor /Border gives one (their own default).
constexpr double kDefaultBorderWidth = 1;
// Widest border drawn, in points: past it the box is damage, not a frame.
constexpr double kMaxBorderWidth = 100;
// Characters of one comment laid out; a longer /Contents is damage or an attack.
constexpr std::size_t kMaxFreeTextChars = 1u << 16;
// Advance of characters the standard font has no width for, in em: East Asian wide
// characters take a full em, the rest an average Latin letter.
constexpr double kWideAdvance = 1.0;
constexpr double kOtherAdvance = 0.556;

struct Appearance {
    double size = kDefaultFreeTextSize;
    uint32_t colour = 0;
};

uint32_t rgb(double r, double g, double b) {
    auto c = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return c(r) << 16 | c(g) << 8 | c(b);
}

// The size of the last Tf and the last fill colour of a /DA string.
Appearance readDefaultAppearance(const std::string& da, const Limits& limits) {
    Appearance a;
    Parser parser(da, ParseMode::Content, limits, [](const std::string&) {});
    std::vector<double> nums;
    Item item;
    while (parser.next(item)) {
        if (item.kind == Item::Kind::Object) {
            if (item.object.isNumber() && std::isfinite(item.object.number())) nums.push_back(item.object.number());
            else nums.clear();
            continue;
        }
        const std::string& op = item.keyword;
        const std::size_t n = nums.size();
        if (op == "Tf" && n >= 1 && nums[n - 1] > 0) a.size = nums[n - 1];
        else if (op == "g" && n >= 1) a.colour = rgb(nums[n - 1], nums[n - 1], nums[n - 1]);
        else if (op == "rg" && n >= 3) a.colour = rgb(nums[n - 3], nums[n - 2], nums[n - 1]);
        else if (op == "k" && n >= 4) {
            const double k = nums[n - 1];
            a.colour = rgb((1 - nums[n - 4]) * (1 - k), (1 - nums[n - 3]) * (1 - k), (1 - nums[n - 2]) * (1 - k));
        }
        nums.clear();
    }
    return a;
}

// The annotation's /C as 0xRRGGBB (gray, RGB or CMYK by its length); false when it has none
// (absent, empty: transparent) or it is damaged.
bool annotationColour(PdfFile& file, const Dict& annot, uint32_t& out) {
    Object c = file.get(annot, "C");
    if (!c.isArray()) return false;
    std::vector<double> v;
    for (const Object& o : c.array()) {
        Object n = file.resolve(o);
        if (!n.isNumber() || !std::isfinite(n.number())) return false;
        v.push_back(n.number());
    }
    if (v.size() == 1) out = rgb(v[0], v[0], v[0]);
    else if (v.size() == 3) out = rgb(v[0], v[1], v[2]);
    else if (v.size() == 4) out = rgb((1 - v[0]) * (1 - v[3]), (1 - v[1]) * (1 - v[3]), (1 - v[2]) * (1 - v[3]));
    else return false;
    return true;
}

// The border width: /BS /W, else /Border's third entry, else the default.
double borderWidth(PdfFile& file, const Dict& annot) {
    Object bs = file.get(annot, "BS");
    if (bs.isDict()) {
        Object w = file.get(bs.dict(), "W");
        if (w.isNumber() && std::isfinite(w.number())) return std::clamp(w.number(), 0.0, kMaxBorderWidth);
    }
    Object border = file.get(annot, "Border");
    if (border.isArray() && border.array().size() >= 3) {
        Object w = file.resolve(border.array()[2]);
        if (w.isNumber() && std::isfinite(w.number())) return std::clamp(w.number(), 0.0, kMaxBorderWidth);
    }
    return kDefaultBorderWidth;
}

bool isWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0x20000 && c <= 0x3FFFD);
}

}  // namespace

void Interpreter::runFreeTextContents(const Dict& annot, double left, double bottom, double right, double top,
                                      const Matrix& toDisplay) {
    Object contents = file_.get(annot, "Contents");
    if (!contents.isString()) return;
    std::u32string text = decodeTextString(contents.str());
    if (text.size() > kMaxFreeTextChars) text.resize(kMaxFreeTextChars);
    Object da = file_.get(annot, "DA");
    const Appearance look = readDefaultAppearance(da.isString() ? da.str() : std::string(), limits_);

    if (!freeTextFont_) {
        Dict d;
        d.set("Type", Object::name("Font"));
        d.set("Subtype", Object::name("Type1"));
        d.set("BaseFont", Object::name("Helvetica"));
        d.set("Encoding", Object::name("WinAnsiEncoding"));
        freeTextFont_ = fonts_.get(file_, Object::dict(std::move(d)));
        if (!freeTextFont_) return;
    }
    // One character as the font sees it: Latin-1 codes are the same bytes in WinAnsi.
    std::vector<FontChar> decoded;
    auto charOf = [&](char32_t c) {
        FontChar ch;
        if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF)) {
            decoded.clear();
            freeTextFont_->decode(std::string(1, static_cast<char>(c)), decoded);
            if (!decoded.empty()) ch = decoded[0];
        } else {
            ch.width = static_cast<float>(isWide(c) ? kWideAdvance : kOtherAdvance);
        }
        ch.unicode.assign(1, c);
        ch.wordSpace = c == U' ';
        return ch;
    };

    gs_ = GraphicsState();
    gs_.ctm = toDisplay;
    // The box first, as generated appearances draw it: filled in /C where the comment has a
    // colour, framed by its border in the text's colour.
    uint32_t background = 0;
    const bool fill = annotationColour(file_, annot, background);
    const double w = std::min({borderWidth(file_, annot), right - left, top - bottom});
    if (fill || w > 0) {
        gs_.fillColour = background;
        gs_.strokeColour = look.colour;
        gs_.lineWidth = w;
        const double inset = w / 2;
        pathPoint(PathPoint::Move, left + inset, bottom + inset);
        pathPoint(PathPoint::Line, right - inset, bottom + inset);
        pathPoint(PathPoint::Line, right - inset, top - inset);
        pathPoint(PathPoint::Line, left + inset, top - inset);
        paintPath(fill, w > 0, false, true);
    }
    gs_.fillColour = look.colour;
    gs_.text.font = freeTextFont_;
    gs_.text.fontIndex = fontIndex(freeTextFont_);
    gs_.text.fontSize = look.size;
    const double width = std::max(0.0, right - left - 2 * kFreeTextPadding);
    double baseline = top - kFreeTextPadding - look.size;

    std::size_t i = 0;
    while (i < text.size() && !stopped_) {
        // One paragraph: up to the next line break.
        std::size_t end = i;
        while (end < text.size() && text[end] != U'\r' && text[end] != U'\n') ++end;
        std::vector<FontChar> line;
        double lineWidth = 0, widthAtLastSpace = 0;
        std::size_t lastSpace = 0;  // index in `line` just after the last space, 0 if none
        auto flush = [&](std::size_t count) {
            tm_ = tlm_ = Matrix::translate(left + kFreeTextPadding, baseline);
            for (std::size_t k = 0; k < count && !stopped_; ++k) emitGlyph(line[k]);
            baseline -= look.size;
        };
        for (std::size_t k = i; k < end; ++k) {
            FontChar ch = charOf(text[k]);
            const double w = ch.width * look.size;
            if (!ch.wordSpace && lineWidth + w > width && lastSpace > 0) {
                flush(lastSpace);  // wrap after the last space; the rest starts the next line
                line.erase(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(lastSpace));
                lineWidth -= widthAtLastSpace;
                lastSpace = 0;
            }
            line.push_back(std::move(ch));
            lineWidth += w;
            if (line.back().wordSpace) {
                lastSpace = line.size();
                widthAtLastSpace = lineWidth;
            }
        }
        flush(line.size());
        i = end;
        if (i < text.size() && text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
        if (i < text.size()) ++i;
    }
}

}  // namespace content
}  // namespace pdf
