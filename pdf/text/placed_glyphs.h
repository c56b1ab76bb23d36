// The glyph stages both page texts (reading order and layout) begin with.
#pragma once
#include <vector>

#include "model/page.h"

namespace pdf::text {

// The page's glyphs cleaned (clean.h), an upright OCR layer turned with its scan's skew
// (skew.h), nearly parallel directions made one (directions.h) and upright glyphs stacked in a
// vertical column given its flow (stacks.h): what line building starts from.
std::vector<Glyph> placedGlyphs(const PageContent& page);

}  // namespace pdf::text
