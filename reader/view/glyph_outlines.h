// Glyph outlines read from the documents' embedded font programs (FreeType), cached per program
// and glyph, for the page painter to fill, stroke and clip with.
#pragma once
#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "api/document.h"
#include "util/freetype_handles.h"

namespace reader {

// One glyph's outline in ems (y up, origin at the glyph origin): closed contours as path points.
struct GlyphOutline {
    std::vector<pdf::PathPoint> points;
    float left = 0, bottom = 0, right = 0, top = 0;  // bounds of the points
};

// How much of each device pixel a glyph covers (0-255, anti-aliased), over its pixel box.
struct GlyphCoverage {
    int left = 0, top = 0, width = 0, height = 0;  // device pixels
    std::vector<uint8_t> alpha;                    // width * height, top row first
};

class GlyphOutlines {
public:
    // The outline of shape's glyph; null when the shape has no program or the program or glyph
    // cannot be read (draw a similar system font then). An empty outline is a blank glyph.
    // `embolden` thickens it by a 24th of an em, as a bold face's strokes are, for a face
    // standing in for a bold one it lacks.
    const GlyphOutline* get(const pdf::GlyphShape& shape, bool embolden = false);
    void clear();
    // The glyph of `program` that stands for a character: the one `unicode` maps to in its Unicode
    // cmap, else the one named `name`, else `code` in a symbol cmap (also at F000 + code); and its
    // advance in ems. False when the program has none of them or cannot be read.
    bool find(const std::shared_ptr<const pdf::FontProgram>& program, char32_t unicode, const std::string& name,
              uint32_t code, uint32_t& glyph, float& advance);
    // Whether the program's face is a bold and an italic one, as its style flags say. False when
    // it cannot be read.
    bool style(const std::shared_ptr<const pdf::FontProgram>& program, bool& bold, bool& italic);
    // Rasterises `outline` placed by `toDevice` (ems to device pixels, [a b c d e f]) with the
    // library's anti-aliasing rasteriser, cut to `within` (device pixels). False when it cannot
    // (too many points, a box past maxPixels): the caller fills the path plainly then.
    bool coverage(const GlyphOutline& outline, const double toDevice[6], const RECT& within, long long maxPixels,
                  GlyphCoverage& out);

private:
    struct Face {
        std::shared_ptr<const pdf::FontProgram> program;  // keeps the bytes the face reads
        FtFace face;                                      // null: the program cannot be read
    };
    FT_Face face(const std::shared_ptr<const pdf::FontProgram>& program);
    bool load(FT_Face face, const pdf::GlyphShape& shape, bool embolden, GlyphOutline& out);

    FtLibrary library_;
    std::map<uint64_t, Face> faces_;  // by FontProgram::id
    // By program id, glyph and emboldening; a null entry is a glyph that could not be read.
    std::map<std::tuple<uint64_t, uint32_t, bool>, std::unique_ptr<GlyphOutline>> outlines_;
};

}  // namespace reader
