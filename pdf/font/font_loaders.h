// The loaders behind loadFont, and helpers they share.
#pragma once
#include <memory>

#include "core/file.h"
#include "font/cmap.h"
#include "font/font.h"

namespace pdf {

enum class SimpleKind { Type1, TrueType, Type3 };

std::shared_ptr<Font> loadSimpleFont(PdfFile& file, const Dict& font, SimpleKind kind);
std::shared_ptr<Font> loadCompositeFont(PdfFile& file, const Dict& font);

// A non-embedded simple font named by a Chinese system font's Big5/GBK name: the predefined CMap
// its strings are really in, else null.
const char* mislabelledCjkCMap(PdfFile& file, const Dict& font);
std::shared_ptr<Font> loadMislabelledCjkFont(PdfFile& file, const Dict& font, const char* cmapName);

// /ToUnicode: a CMap stream, or the name Identity-H/V meaning code == Unicode. Null when absent
// or unreadable (with a warning).
std::shared_ptr<const CMap> loadToUnicode(PdfFile& file, const Dict& font, const std::string& fontName);

}  // namespace pdf
