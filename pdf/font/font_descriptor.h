// What the loaders take from a FontDescriptor: metrics, flags and the embedded program.
#pragma once
#include <memory>
#include <string>

#include "core/file.h"
#include "font/cff.h"
#include "font/truetype.h"
#include "model/draw.h"

namespace pdf {

// FontDescriptor /Flags bits.
constexpr int kFlagFixedPitch = 1 << 0;
constexpr int kFlagSerif = 1 << 1;
constexpr int kFlagSymbolic = 1 << 2;
constexpr int kFlagNonsymbolic = 1 << 5;
constexpr int kFlagItalic = 1 << 6;
constexpr int kFlagForceBold = 1 << 18;

struct FontDescriptorInfo {
    bool present = false;
    float ascent = 0.8f, descent = -0.2f;   // fractions of the em, sanitised
    float missingWidth = 0;                 // glyph-space units (thousandths except Type 3)
    int flags = 0;
    bool hasFlags = false;
    // The embedded program as decoded (null when there is none or it is empty) and its kind.
    std::shared_ptr<const std::string> program;
    FontProgram::Kind programKind = FontProgram::Kind::Type1;
    // The program parsed as far as character identity goes (at most one of the first two is set).
    bool type1() const { return program && programKind == FontProgram::Kind::Type1; }  // FontFile
    std::unique_ptr<TrueTypeInfo> trueType;    // FontFile2, or FontFile3 OpenType (its cmap and post)
    std::unique_ptr<CffInfo> cff;              // FontFile3 Type1C / CIDFontType0C / OpenType CFF
    bool embedded() const { return type1() || trueType || cff; }
    // Symbolic as the loaders must treat it: a font with the nonsymbolic bit is not symbolic.
    bool symbolic() const { return (flags & kFlagSymbolic) && !(flags & kFlagNonsymbolic); }
};

FontDescriptorInfo readFontDescriptor(PdfFile& file, const Object& descriptor, const std::string& fontName);

}  // namespace pdf
