// Base encodings of simple fonts (code -> glyph name) and the standard 14 fonts' widths.
#pragma once
#include <string>

#include "font/glyph_data.h"

namespace pdf {

enum class BaseEncoding { None, Standard, WinAnsi, MacRoman, MacExpert, PdfDoc, Symbol, ZapfDingbats };

// The 256 glyph names of an encoding (nullptr entries are unused codes).
const char* const* encodingNames(BaseEncoding e);
BaseEncoding encodingByName(const std::string& name);   // None when not a base encoding name

// The standard 14 font a BaseFont names, allowing the usual aliases (Arial, TimesNewRoman,
// CourierNew, ",Bold" and "-BoldItalicMT" styles, subset prefixes). Null when it is none of them.
const glyphdata::StandardMetrics* standardFont(const std::string& baseFont);
// A standard font to borrow widths from when a font has neither Widths nor a known name.
const glyphdata::StandardMetrics* standardFontByStyle(bool fixedPitch, bool serif, bool bold, bool italic);
// Width of a glyph in thousandths of the em; -1 when the font has no such glyph.
int standardWidth(const glyphdata::StandardMetrics& m, const char* glyph);

}  // namespace pdf
