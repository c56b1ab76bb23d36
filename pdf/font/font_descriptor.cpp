/*
 * Turns a font descriptor dictionary into one struct of metrics, flags and embedded program. The
 * struct starts out with usable defaults, so a descriptor that is not a dictionary returns early
 * with just those. Vertical metrics are scaled to em fractions and filtered, with FontBBox as
 * second choice. Then the first stream among the three program keys is decoded and parsed, and
 * parts that fail to parse are dropped again.
 */
#include "font/font_descriptor.h"

#include <cmath>

namespace pdf {

namespace {
// Ascent above this many ems (or descent below minus it) is a broken descriptor, not a design.
constexpr float kMaxSaneExtent = 2.5f;
// Fallback vertical extents, typical of Latin text faces.
constexpr float kDefaultAscent = 0.8f;
constexpr float kDefaultDescent = -0.2f;

// Zero counts as "not given" here, so a missing or zero entry falls through to the next choice.
// Calls nest to form a chain of fallbacks.
float sane(float v, float fallback) {
    return (v == 0 || !std::isfinite(v) || std::fabs(v) > kMaxSaneExtent) ? fallback : v;
}
}  // namespace

FontDescriptorInfo readFontDescriptor(PdfFile& file, const Object& descriptor, const std::string& fontName) {
    FontDescriptorInfo info;
    Object d = file.resolve(descriptor);
    if (!d.isDict()) return info;
    info.present = true;
    const Dict& dict = d.dict();
    Object flags = file.get(dict, "Flags");
    if (flags.isNumber()) {
        info.flags = static_cast<int>(flags.integer());
        info.hasFlags = true;
    }
    float bboxTop = 0, bboxBottom = 0;
    Object bbox = file.get(dict, "FontBBox");
    if (bbox.isArray() && bbox.array().size() == 4) {
        // A PDF rectangle lists left, bottom, right, top, so entries 1 and 3 are the vertical
        // ones.
        bboxBottom = static_cast<float>(file.resolve(bbox.array()[1]).number()) / 1000.0f;
        bboxTop = static_cast<float>(file.resolve(bbox.array()[3]).number()) / 1000.0f;
    }
    float ascent = static_cast<float>(file.get(dict, "Ascent").number()) / 1000.0f;
    float descent = static_cast<float>(file.get(dict, "Descent").number()) / 1000.0f;
    if (descent > 0) descent = -descent;   // a sign error seen in the wild
    // An Ascent of 0 with a box top of 900 gives 0.9; with a box top of 4000, which is past the
    // limit, it gives 0.8.
    info.ascent = sane(ascent, sane(bboxTop, kDefaultAscent));
    // The box bottom is used only when negative, otherwise the fallback would put the descent
    // above the baseline.
    info.descent = sane(descent, bboxBottom < 0 ? sane(bboxBottom, kDefaultDescent) : kDefaultDescent);
    info.missingWidth = static_cast<float>(file.get(dict, "MissingWidth").number());

    Object ff = file.get(dict, "FontFile");
    Object ff2 = file.get(dict, "FontFile2");
    Object ff3 = file.get(dict, "FontFile3");
    if (ff.isStream()) {
        info.program = std::make_shared<const std::string>(file.decode(ff));
        info.programKind = FontProgram::Kind::Type1;
    } else if (ff2.isStream()) {
        info.program = std::make_shared<const std::string>(file.decode(ff2));
        info.programKind = FontProgram::Kind::TrueType;
        info.trueType.reset(new TrueTypeInfo(*info.program));
        if (!info.trueType->valid()) {
            file.warn("font " + fontName + ": embedded TrueType program is damaged");
            info.trueType.reset();
            info.program.reset();
        }
    } else if (ff3.isStream()) {
        info.program = std::make_shared<const std::string>(file.decode(ff3));
        const std::string& data = *info.program;
        std::string sub = file.get(ff3.dict(), "Subtype").str();
        std::string cff;
        // The OTTO signature decides even when Subtype is absent or says something else.
        if (data.compare(0, 4, "OTTO") == 0 || sub == "OpenType") {
            if (findSfntTable(data, "CFF ", cff)) info.cff.reset(new CffInfo(cff));
            info.programKind = info.cff ? FontProgram::Kind::OpenType : FontProgram::Kind::TrueType;
            info.trueType.reset(new TrueTypeInfo(data));   // its cmap and post tables still name glyphs
            if (!info.trueType->valid()) info.trueType.reset();
            if (!info.cff && !info.trueType) info.program.reset();
        } else {
            info.programKind = FontProgram::Kind::Cff;
            info.cff.reset(new CffInfo(data));
        }
        if (info.cff && !info.cff->valid()) {
            file.warn("font " + fontName + ": embedded CFF program is damaged");
            info.cff.reset();
            // An OpenType program whose CFF table is damaged is kept if its other tables parsed; a
            // bare CFF has nothing left to offer.
            if (info.programKind == FontProgram::Kind::Cff || !info.trueType) info.program.reset();
        }
    }
    // Without this, type1() would report an empty FontFile as embedded, since it tests only the
    // pointer and the kind.
    if (info.program && info.program->empty()) info.program.reset();
    return info;
}

}  // namespace pdf
