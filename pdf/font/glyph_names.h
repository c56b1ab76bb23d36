// Glyph names to Unicode: the glyph list, then the naming conventions (uniXXXX, uXXXX[XX],
// ligatures joined by '_', suffixes after '.'), and apart from those the producer heuristics.
#pragma once
#include <string>

namespace pdf {

// Sets `out` to the characters `name` stands for; false when it means nothing known.
// `dingbats` consults the ZapfDingbats names (a1, a2, ...) first: only for that font.
bool glyphNameToUnicode(const std::string& name, std::u32string& out, bool dingbats = false);

// Last resort for producer-specific names: "Gxx" / "g00xx" (hexadecimal code) and
// "cNN" / "CNN" (decimal code) read as the character's code point. Often wrong; use only after
// everything else failed.
bool glyphNameHeuristic(const std::string& name, std::u32string& out);

// "gNN", "glyphNN", "cidNN", "indexNN": a glyph id or CID, to be mapped through the font program.
bool glyphNameToId(const std::string& name, uint32_t& id);

}  // namespace pdf
