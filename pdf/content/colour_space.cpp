/*
 * Parses colour space objects into ColourSpace values and converts colours given in them to packed
 * 0xRRGGBB. The parser recurses into the spaces that a space refers to and falls back to gray
 * where it cannot make sense of the object. At paint time toRgb peels those layers off again: an
 * index becomes base components, tints pass through their transform into the alternate space, and
 * device kinds end in fromKind. Nested spaces and lookup tables are held through shared pointers
 * to const data, so copies of a ColourSpace share them.
 */
#include "content/colour_space.h"

#include <algorithm>
#include <cmath>

namespace pdf {
namespace content {
namespace {

// Colour spaces refer to other spaces (Indexed base, alternates); real files need two levels.
constexpr int kMaxColourSpaceNesting = 4;

uint8_t toByte(float v) {
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

uint32_t pack(float r, float g, float b) {
    return (uint32_t(toByte(r)) << 16) | (uint32_t(toByte(g)) << 8) | toByte(b);
}

ColourSpace device(ColourSpace::Kind k, int comps) {
    ColourSpace cs;
    cs.kind = k;
    cs.comps = comps;
    return cs;
}

// The calibrated spaces are treated as their device counterparts. `out` is untouched when the
// result is false.
bool deviceByName(const std::string& n, ColourSpace& out) {
    if (n == "DeviceGray" || n == "G" || n == "CalGray") out = device(ColourSpace::Gray, 1);
    else if (n == "DeviceRGB" || n == "RGB" || n == "CalRGB") out = device(ColourSpace::Rgb, 3);
    else if (n == "DeviceCMYK" || n == "CMYK") out = device(ColourSpace::Cmyk, 4);
    else if (n == "Pattern") out = device(ColourSpace::Pattern, 1);
    else return false;
    return true;
}

// A number of an array, or `otherwise` when it is not one.
float numberAt(PdfFile& file, const Array& a, std::size_t i, float otherwise) {
    if (i >= a.size()) return otherwise;
    Object v = file.resolve(a[i]);
    return v.isNumber() ? float(v.number()) : otherwise;
}

// Declared ahead because tintSpace and parse call each other. Each nested call passes depth + 1,
// which is what ends a space that refers to itself.
ColourSpace parse(PdfFile& file, const Object& in, const Dict* named, int depth);

// Separation and DeviceN: `inks` tints shown through the alternate space (a[2]) by the tint
// transform (a[3]); without a usable pair, as a grey of the strongest tint.
ColourSpace tintSpace(PdfFile& file, const Array& a, int inks, const Dict* named, int depth) {
    ColourSpace out = device(ColourSpace::Tint, inks);
    // toRgb hands the transform a fixed array of kMaxFunctionInputs values, so a space with more
    // inks keeps the grey fallback.
    if (a.size() < 4 || inks > kMaxFunctionInputs) return out;
    ColourSpace alt = parse(file, a[2], named, depth + 1);
    // Only device and Lab alternates are accepted, so converting a tint takes a single further
    // toRgb call.
    if (alt.kind == ColourSpace::Indexed || alt.kind == ColourSpace::Pattern || alt.kind == ColourSpace::Tint) return out;
    FunctionPtr f = parseFunction(file, a[3], inks, [](const std::string&) {});
    // Extra outputs are harmless because toRgb passes on just alt.comps of them; too few would
    // leave components of the alternate without a value.
    if (!f || f->outputs() < alt.comps) return out;
    out.alternate = std::make_shared<const ColourSpace>(std::move(alt));
    out.tintTransform = std::move(f);
    return out;
}

ColourSpace labSpace(PdfFile& file, const Array& a) {
    ColourSpace out = device(ColourSpace::Lab, 3);
    Object params = a.size() > 1 ? file.resolve(a[1]) : Object();
    if (!params.isDict()) return out;
    Object range = file.get(params.dict(), "Range");
    if (range.isArray())
        for (std::size_t i = 0; i < 4; ++i) out.labRange[i] = numberAt(file, range.array(), i, out.labRange[i]);
    return out;
}

// L*a*b* to sRGB: to XYZ relative to the space's white point, which is taken to the screen's
// white (D65; a plain scaling, no chromatic adaptation), then the sRGB primaries and curve.
uint32_t labToRgb(const ColourSpace& cs, float l, float a, float b) {
    // Inverse of the CIE L*a*b* curve: a cube above 6/29 and a straight line below, both giving
    // about 0.00886 where they meet.
    const auto g = [](double x) { return x >= 6.0 / 29 ? x * x * x : 108.0 / 841 * (x - 4.0 / 29); };
    a = std::clamp(a, cs.labRange[0], cs.labRange[1]);
    b = std::clamp(b, cs.labRange[2], cs.labRange[3]);
    const double m = (std::clamp(l, 0.0f, 100.0f) + 16) / 116.0;
    // The factors are the D65 white, so L* 100 with a* and b* at 0 makes every g() equal 1 and
    // comes out as 255, 255, 255.
    const double x = 0.9505 * g(m + a / 500.0), y = g(m), z = 1.089 * g(m - b / 200.0);
    const auto encode = [](double v) {
        v = std::clamp(v, 0.0, 1.0);
        return float(v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055);
    };
    return pack(encode(3.2406 * x - 1.5372 * y - 0.4986 * z), encode(-0.9689 * x + 1.8758 * y + 0.0415 * z),
                encode(0.0557 * x - 0.2040 * y + 1.0570 * z));
}

ColourSpace parse(PdfFile& file, const Object& in, const Dict* named, int depth) {
    if (depth > kMaxColourSpaceNesting) return ColourSpace::gray();
    Object cs = file.resolve(in);
    if (cs.isName()) {
        ColourSpace out;
        if (deviceByName(cs.str(), out)) return out;
        // The resource entry is parsed without `named`, so a name that leads to another resource
        // name ends as gray instead of being followed further.
        if (named && named->has(cs.str())) return parse(file, named->get(cs.str()), nullptr, depth + 1);
        return ColourSpace::gray();
    }
    if (!cs.isArray() || cs.array().empty()) return ColourSpace::gray();
    const Array& a = cs.array();
    Object family = file.resolve(a[0]);
    if (!family.isName()) return ColourSpace::gray();
    const std::string& f = family.str();
    ColourSpace out;
    // Only a one-element array is equal to its bare name; [/Pattern /DeviceRGB] must go on to the
    // Pattern branch to keep its second element.
    if (a.size() == 1 && deviceByName(f, out)) return out;
    if (f == "CalGray") return device(ColourSpace::Gray, 1);
    if (f == "CalRGB") return device(ColourSpace::Rgb, 3);
    if (f == "Lab") return labSpace(file, a);
    if (f == "ICCBased" && a.size() > 1) {
        Object icc = file.resolve(a[1]);
        // The profile's own data is not used: /N alone picks a device space, and /Alternate is
        // consulted only when /N is not 1, 3 or 4.
        int n = icc.isStream() || icc.isDict() ? static_cast<int>(file.get(icc.dict(), "N").integer()) : 0;
        if (n == 1) return device(ColourSpace::Gray, 1);
        if (n == 3) return device(ColourSpace::Rgb, 3);
        if (n == 4) return device(ColourSpace::Cmyk, 4);
        if (icc.isStream() || icc.isDict()) {
            const Object& alt = icc["Alternate"];
            if (!alt.isNull()) return parse(file, alt, named, depth + 1);
        }
        return ColourSpace::gray();
    }
    if ((f == "Indexed" || f == "I") && a.size() >= 4) {
        ColourSpace base = parse(file, a[1], named, depth + 1);
        if (base.kind == ColourSpace::Indexed || base.kind == ColourSpace::Pattern) return ColourSpace::gray();
        out.kind = ColourSpace::Indexed;
        out.comps = 1;
        out.base = base.kind;
        out.baseComps = base.comps;
        out.hival = static_cast<int>(std::clamp<int64_t>(file.resolve(a[2]).integer(), 0, 255));
        // Kind and component count describe a device base completely, but Lab also needs its
        // ranges and Tint its transform, so the whole space is kept for toRgb.
        if (base.kind == ColourSpace::Lab || base.kind == ColourSpace::Tint)
            out.alternate = std::make_shared<const ColourSpace>(base);
        Object table = file.resolve(a[3]);
        if (table.isString()) out.lookup = std::make_shared<const std::string>(table.str());
        else if (table.isStream()) out.lookup = std::make_shared<const std::string>(file.decode(table));
        else out.lookup = std::make_shared<const std::string>();
        return out;
    }
    if (f == "Separation") return tintSpace(file, a, 1, named, depth);
    if (f == "DeviceN" && a.size() > 1) {
        Object names = file.resolve(a[1]);
        int n = names.isArray() ? static_cast<int>(names.array().size()) : 1;
        // The upper bound must not exceed the array of full tints in initialColour. A damaged or
        // empty name list counts as one ink.
        return tintSpace(file, a, std::clamp(n, 1, 32), named, depth);
    }
    if (f == "Pattern") {
        out = device(ColourSpace::Pattern, 1);
        if (a.size() > 1) {
            ColourSpace under = parse(file, a[1], named, depth + 1);
            // The underlying space gives the colour of uncoloured patterns; a Pattern inside a
            // Pattern is dropped.
            if (under.kind != ColourSpace::Pattern) out.under = std::make_shared<const ColourSpace>(std::move(under));
        }
        return out;
    }
    return ColourSpace::gray();
}

// Components beyond `n` read as 0, so a short operand list still gives a colour.
uint32_t fromKind(ColourSpace::Kind k, const float* c, int n) {
    auto at = [&](int i) { return i < n ? c[i] : 0.0f; };
    switch (k) {
    case ColourSpace::Gray: return pack(at(0), at(0), at(0));
    case ColourSpace::Rgb: return pack(at(0), at(1), at(2));
    case ColourSpace::Cmyk: {
        // Black scales what each ink lets through: cyan 0.2 with black 0.5 leaves red at 0.8 x 0.5
        // = 0.4, byte 102.
        float k4 = 1 - at(3);
        return pack((1 - at(0)) * k4, (1 - at(1)) * k4, (1 - at(2)) * k4);
    }
    case ColourSpace::Lab: break;  // needs its white point and ranges: toRgb
    case ColourSpace::Tint: {
        // The strongest ink sets the darkness: no tint gives white, a full tint of any ink gives
        // black.
        float m = 0;
        for (int i = 0; i < n; ++i) m = std::max(m, c[i]);
        return pack(1 - m, 1 - m, 1 - m);
    }
    case ColourSpace::Pattern:
    case ColourSpace::Indexed: break;
    }
    return kStandInRgb;
}

}  // namespace

ColourSpace parseColourSpace(PdfFile& file, const Object& cs, const Dict* named) {
    return parse(file, cs, named, 0);
}

uint32_t toRgb(const ColourSpace& cs, const float* comps, int n) {
    if (cs.kind == ColourSpace::Indexed) {
        // Indexed components arrive as the index itself, not scaled to 0..1; 2.6 rounds to entry
        // 3, and out-of-range values take the nearest end.
        int index = n > 0 ? static_cast<int>(comps[0] + 0.5f) : 0;
        index = std::clamp(index, 0, cs.hival);
        float base[kMaxFunctionOutputs] = {};  // a DeviceN base may take that many inks
        const std::string* table = cs.lookup.get();
        for (int i = 0; i < cs.baseComps && i < kMaxFunctionOutputs; ++i) {
            // Entries lie back to back, baseComps bytes each: index 5 over an RGB base starts at
            // byte 15. Bytes past the end of a short table read as 0.
            std::size_t at = static_cast<std::size_t>(index) * cs.baseComps + i;
            base[i] = table && at < table->size() ? static_cast<uint8_t>((*table)[at]) / 255.0f : 0.0f;
        }
        if (cs.alternate && cs.alternate->kind == ColourSpace::Lab) {
            // The table's bytes span L* 0..100 and the a* and b* ranges.
            const float* r = cs.alternate->labRange;
            base[0] *= 100.0f;
            // With a range of -100..100, byte 0 gives -100 and byte 255 gives 100.
            base[1] = r[0] + base[1] * (r[1] - r[0]);
            base[2] = r[2] + base[2] * (r[3] - r[2]);
        }
        // The parser refuses Indexed and Pattern bases, so this recursion cannot come back to the
        // Indexed branch.
        if (cs.alternate) return toRgb(*cs.alternate, base, std::min(cs.baseComps, kMaxFunctionOutputs));
        return fromKind(cs.base, base, cs.baseComps);
    }
    if (cs.kind == ColourSpace::Lab) {
        // Lab components are taken in their natural units, L* as 0..100, unlike the 0..1 of device
        // kinds.
        auto at = [&](int i) { return i < n ? comps[i] : 0.0f; };
        return labToRgb(cs, at(0), at(1), at(2));
    }
    if (cs.kind == ColourSpace::Tint && cs.tintTransform && cs.alternate) {
        float in[kMaxFunctionInputs] = {}, out[kMaxFunctionOutputs] = {};
        for (int i = 0; i < cs.comps && i < n && i < kMaxFunctionInputs; ++i) in[i] = comps[i];
        cs.tintTransform->eval(in, out);
        return toRgb(*cs.alternate, out, cs.alternate->comps);
    }
    return fromKind(cs.kind, comps, n);
}

uint32_t initialColour(const ColourSpace& cs) {
    // All zeros would mean no ink, which is white, so black needs its own component set to 1.
    if (cs.kind == ColourSpace::Cmyk) {
        const float black[4] = {0, 0, 0, 1};
        return toRgb(cs, black, 4);
    }
    if (cs.kind == ColourSpace::Pattern) return kStandInRgb;
    if (cs.kind == ColourSpace::Tint) {  // full tint of every ink
        float full[32];
        std::fill(full, full + 32, 1.0f);
        return toRgb(cs, full, std::min(cs.comps, 32));
    }
    // Four values suffice, as the kinds left here take at most three components. For Indexed, zero
    // selects the first table entry.
    const float zero[4] = {0, 0, 0, 0};
    return toRgb(cs, zero, cs.comps);
}

}  // namespace content
}  // namespace pdf
