/*
 * Reduces PDF colour spaces to a small ColourSpace value and converts colours in them to
 * approximate RGB. parseColourSpace() follows names, arrays and references recursively and falls
 * back to gray for what it cannot use, so callers get a space and no error. toRgb() takes an
 * Indexed colour through its table first and then shares fromKind() with the other kinds. ICC
 * profiles and tint functions are not evaluated.
 */
#include "content/colour_space.h"

#include <algorithm>

namespace pdf {
namespace content {
namespace {

// Colour spaces refer to other spaces (Indexed base, alternates); real files need two levels.
constexpr int kMaxColourSpaceNesting = 4;

uint8_t toByte(float v) {
    // Written as !(v > 0) so that NaN also gives 0, since converting NaN to an integer is
    // undefined. Below, 0.5 gives 127.5 + 0.5 = 128.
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

// Leaves `out` alone when the name is unknown. The calibrated spaces are treated as their device
// counterparts.
bool deviceByName(const std::string& n, ColourSpace& out) {
    if (n == "DeviceGray" || n == "G" || n == "CalGray") out = device(ColourSpace::Gray, 1);
    else if (n == "DeviceRGB" || n == "RGB" || n == "CalRGB") out = device(ColourSpace::Rgb, 3);
    else if (n == "DeviceCMYK" || n == "CMYK") out = device(ColourSpace::Cmyk, 4);
    else if (n == "Pattern") out = device(ColourSpace::Pattern, 1);
    else return false;
    return true;
}

ColourSpace parse(PdfFile& file, const Object& in, const Dict* named, int depth) {
    // Ends chains of spaces that refer to each other in a circle, which would otherwise recurse
    // without end.
    if (depth > kMaxColourSpaceNesting) return ColourSpace::gray();
    Object cs = file.resolve(in);
    if (cs.isName()) {
        ColourSpace out;
        if (deviceByName(cs.str(), out)) return out;
        // Passes no dictionary on, so a resource entry that is itself a non-device name becomes
        // gray and is not looked up again.
        if (named && named->has(cs.str())) return parse(file, named->get(cs.str()), nullptr, depth + 1);
        return ColourSpace::gray();
    }
    if (!cs.isArray() || cs.array().empty()) return ColourSpace::gray();
    const Array& a = cs.array();
    Object family = file.resolve(a[0]);
    if (!family.isName()) return ColourSpace::gray();
    const std::string& f = family.str();
    ColourSpace out;
    if (a.size() == 1 && deviceByName(f, out)) return out;
    if (f == "CalGray") return device(ColourSpace::Gray, 1);
    if (f == "CalRGB") return device(ColourSpace::Rgb, 3);
    if (f == "Lab") return device(ColourSpace::Lab, 3);
    if (f == "ICCBased" && a.size() > 1) {
        Object icc = file.resolve(a[1]);
        // The component count alone picks the device space; /Alternate is consulted for a count
        // other than 1, 3 or 4.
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
        // toRgb() goes through one table and ends in fromKind(), which has no conversion for these
        // two kinds.
        if (base.kind == ColourSpace::Indexed || base.kind == ColourSpace::Pattern) return ColourSpace::gray();
        out.kind = ColourSpace::Indexed;
        out.comps = 1;
        out.base = base.kind;
        out.baseComps = base.comps;
        out.hival = static_cast<int>(std::clamp<int64_t>(file.resolve(a[2]).integer(), 0, 255));
        Object table = file.resolve(a[3]);
        // Held by shared pointer, so copies of the space use one table.
        if (table.isString()) out.lookup = std::make_shared<const std::string>(table.str());
        else if (table.isStream()) out.lookup = std::make_shared<const std::string>(file.decode(table));
        else out.lookup = std::make_shared<const std::string>();
        return out;
    }
    if (f == "Separation") return device(ColourSpace::Tint, 1);
    if (f == "DeviceN" && a.size() > 1) {
        Object names = file.resolve(a[1]);
        int n = names.isArray() ? static_cast<int>(names.array().size()) : 1;
        return device(ColourSpace::Tint, std::clamp(n, 1, 32));
    }
    if (f == "Pattern") {
        out = device(ColourSpace::Pattern, 1);
        if (a.size() > 1) {
            ColourSpace under = parse(file, a[1], named, depth + 1);
            // A Pattern beneath a Pattern is dropped, which leaves `under` null.
            if (under.kind != ColourSpace::Pattern) out.under = std::make_shared<const ColourSpace>(std::move(under));
        }
        return out;
    }
    return ColourSpace::gray();
}

uint32_t fromKind(ColourSpace::Kind k, const float* c, int n) {
    auto at = [&](int i) { return i < n ? c[i] : 0.0f; };
    switch (k) {
    case ColourSpace::Gray: return pack(at(0), at(0), at(0));
    case ColourSpace::Rgb: return pack(at(0), at(1), at(2));
    case ColourSpace::Cmyk: {
        float k4 = 1 - at(3);
        // Black scales down what each ink leaves over: 0, 0.5, 1, 0.2 gives 0.8, 0.4, 0, which is
        // 0xCC6600.
        return pack((1 - at(0)) * k4, (1 - at(1)) * k4, (1 - at(2)) * k4);
    }
    case ColourSpace::Lab: {
        float l = at(0) / 100.0f;  // lightness only
        return pack(l, l, l);
    }
    case ColourSpace::Tint: {
        float m = 0;
        for (int i = 0; i < n; ++i) m = std::max(m, c[i]);
        // Full tint is black and no tint is white: 0.2 and 0.75 give 1 - 0.75 = 0.25, shown as
        // 0x404040.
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
        int index = n > 0 ? static_cast<int>(comps[0] + 0.5f) : 0;
        index = std::clamp(index, 0, cs.hival);
        float base[4] = {0, 0, 0, 0};
        const std::string* table = cs.lookup.get();
        for (int i = 0; i < cs.baseComps && i < 4; ++i) {
            // Table entries lie one after another: with an RGB base, index 2 reads bytes 6, 7 and
            // 8. Bytes past the end of a short table count as 0.
            std::size_t at = static_cast<std::size_t>(index) * cs.baseComps + i;
            base[i] = table && at < table->size() ? static_cast<uint8_t>((*table)[at]) / 255.0f : 0.0f;
        }
        // fromKind() expects lightness in 0..100, while the table bytes were scaled to 0..1.
        if (cs.base == ColourSpace::Lab) base[0] *= 100.0f;
        return fromKind(cs.base, base, cs.baseComps);
    }
    return fromKind(cs.kind, comps, n);
}

uint32_t initialColour(const ColourSpace& cs) {
    // Zeros here would mean no ink and so white; black needs the fourth component at full.
    if (cs.kind == ColourSpace::Cmyk) {
        const float black[4] = {0, 0, 0, 1};
        return toRgb(cs, black, 4);
    }
    if (cs.kind == ColourSpace::Pattern) return kStandInRgb;
    const float zero[4] = {0, 0, 0, 0};
    return toRgb(cs, zero, cs.comps);
}

}  // namespace content
}  // namespace pdf
