// First text stage: from the interpreter's glyph records to the glyphs whose text counts.
#pragma once
#include <vector>

#include "model/page.h"

namespace pdf::text {

// Returns the page's glyphs in content order with:
// - numbers made usable (non-finite values zeroed, sizes positive, negative advances turned
//   into a positive advance from the glyph's left end);
// - ActualText spans replaced by their text once, on the span's first glyph, whose advance is
//   stretched over the span so that no gap appears where the covered glyphs were;
// - text normalised (normalize.h); glyphs left without text dropped, except that a glyph whose
//   code is a space stays as " ";
// - glyphs wholly outside the page (the crop box of PageInfo) dropped;
// - overprinted copies (same text, same size, same direction, origin within kDuplicateAlong /
//   kDuplicateAcross) dropped, keeping the first drawn.
// Invisible text (render mode 3) is kept: it is the text layer of scanned pages.
std::vector<Glyph> clean(const PageContent& page);

}  // namespace pdf::text
