// Paths filled and stroked anti-aliased (FreeType's rasteriser and stroker): an edge covers a
// pixel by the share of it that it covers, so thin shapes, fine tilings and dash patterns keep
// their weight on screen instead of snapping to whole pixels.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

#include "api/document.h"
#include "util/freetype_handles.h"
#include "view/glyph_outlines.h"

namespace reader {

// Display points to device pixels: x * scale + originX (as the painter's placement).
struct PathPlacement {
    double scale, originX, originY;
};

class SmoothPaths {
public:
    SmoothPaths() : stroker_(library_.get()) {}
    // The coverage of `pp`'s fill (by its winding rule) over `within` (device pixels). False
    // when it cannot be made (no library, too many points, a box past maxPixels): fill plainly.
    bool fill(const pdf::PathPaint& pp, const PathPlacement& at, const RECT& within, long long maxPixels,
              GlyphCoverage& out);
    // The coverage of `pp`'s stroke (width, caps, joins, miter limit, dashes), no thinner than
    // minWidthPx and no wider than maxWidthPx; false as for fill().
    bool stroke(const pdf::PathPaint& pp, const PathPlacement& at, float minWidthPx, float maxWidthPx,
                const RECT& within, long long maxPixels, GlyphCoverage& out);

    struct Point { double x, y; };
    struct Polyline {
        std::vector<Point> points;
        bool closed = false;
    };
    // The path's subpaths in device pixels, curves flattened; false past kMaxFlatPoints.
    static bool flatten(const std::vector<pdf::PathPoint>& path, const PathPlacement& at, std::vector<Polyline>& out);
    // The "on" pieces of `lines` under a dash pattern (lengths and phase in device pixels, the
    // pattern started anew on each subpath); false past kMaxDashPieces.
    static bool dash(const std::vector<Polyline>& lines, const std::vector<double>& pattern, double phase,
                     std::vector<Polyline>& out);

private:
    FtLibrary library_;
    FtStroker stroker_;
};

// Lays `rgb` (0xRRGGBB) over the DC where `cover` says, at its coverage (through the DC's clip).
bool layCoverage(HDC dc, const GlyphCoverage& cover, uint32_t rgb);

}  // namespace reader
