// The loaders behind loadFont, and helpers they share.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/file.h"
#include "font/cmap.h"
#include "font/font.h"
#include "font/font_descriptor.h"
#include "font/glyph_data.h"

namespace pdf {

enum class SimpleKind { Type1, TrueType, Type3 };

std::shared_ptr<Font> loadSimpleFont(PdfFile& file, const Dict& font, SimpleKind kind);

// What a simple font's encoding says per code: the glyph names from the base encoding, else the
// program's built-in encoding (or the standard font's, or Standard), with /Differences applied.
struct SimpleFontNames {
    using Names = std::array<std::string, 256>;
    Names names;                      // empty for codes no encoding names
    const glyphdata::StandardMetrics* std14 = nullptr;  // the standard 14 font BaseFont names, if any
    bool isSymbolFont = false, isDingbats = false;
    bool symbolic = false;            // as the loaders treat it (see FontDescriptorInfo::symbolic)
    bool baseNamed = false;           // /Encoding names a base encoding
    bool differences = false;         // /Differences named at least one code
};
SimpleFontNames simpleFontNames(PdfFile& file, const Dict& font, SimpleKind kind, const FontDescriptorInfo& desc);

// A code's glyph in a TrueType program without a usable name: (3,0) symbol cmap (codes at
// F000/F100/F200 + code), then (1,0) Macintosh, then the Unicode cmap. 0 when none has it.
uint16_t trueTypeGlyph(const TrueTypeInfo& tt, int code);
// glyph id -> Unicode (0: none) from the program's Unicode cmap, lowest code point first, and its
// post names where the cmap has nothing or only a private-use code point.
std::vector<char32_t> glyphUnicode(const TrueTypeInfo& tt);
std::shared_ptr<Font> loadCompositeFont(PdfFile& file, const Dict& font);
// A CIDFont's /CIDToGIDMap stream: glyph id per CID (big-endian pairs), at most 64 Ki CIDs.
// Left empty when the map is /Identity, absent or not a stream.
void readCidToGidMap(PdfFile& file, const Dict& cidFont, std::vector<uint16_t>& out);

// A non-embedded simple font named by a Chinese system font's Big5/GBK name: the predefined CMap
// its strings are really in, else null.
const char* mislabelledCjkCMap(PdfFile& file, const Dict& font);
std::shared_ptr<Font> loadMislabelledCjkFont(PdfFile& file, const Dict& font, const char* cmapName);

// /ToUnicode: a CMap stream, or the name Identity-H/V meaning code == Unicode. Null when absent
// or unreadable (with a warning).
std::shared_ptr<const CMap> loadToUnicode(PdfFile& file, const Dict& font, const std::string& fontName);

}  // namespace pdf
