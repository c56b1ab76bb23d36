#include "text/placed_glyphs.h"

#include "text/clean.h"
#include "text/directions.h"
#include "text/skew.h"
#include "text/stacks.h"

namespace pdf::text {

std::vector<Glyph> placedGlyphs(const PageContent& page) {
    std::vector<Glyph> glyphs = clean(page);
    followSkew(glyphs);
    alignDirections(glyphs);
    stackUprightGlyphs(glyphs);  // digits across a column stay in it
    return glyphs;
}

}  // namespace pdf::text
