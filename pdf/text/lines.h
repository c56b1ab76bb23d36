// Second stage: glyphs to line fragments. A line is the glyphs of one direction whose baselines
// agree (kLineBaselineTolerance); it is cut into fragments wherever the pen jumps forward more
// than kLineSplitGap, so that columns with aligned baselines stay apart. Fragments of one line
// share `row`, and meet again in the reading order when no column cut separates them.
#pragma once
#include <cstdint>
#include <vector>

#include "api/glyph.h"

namespace pdf::text {

struct Line {
    int dirKey = 0;                 // Frame::key of its glyphs
    float ux = 1, uy = 0;           // unit vector along the line
    std::vector<uint32_t> glyphs;   // indices into the cleaned glyphs, in order along the line
    float s0 = 0, s1 = 0;           // extent along the line (start of first, pen after last)
    float t = 0;                    // baseline of its largest glyph, across the line (grows toward the next line)
    float rowT = 0;                 // baseline of the whole visual line (shared by its fragments)
    float top = 0, bottom = 0;      // core extent across the line (kBandAscent / kBandDescent)
    float size = 0;                 // largest glyph size
    uint32_t row = 0;               // fragments of one visual line share this id
    uint32_t firstSeq = 0;          // smallest content order of its glyphs
};

// O(n log n): one sort by direction and baseline, one sort per line along it.
std::vector<Line> buildLines(const std::vector<Glyph>& glyphs);

}  // namespace pdf::text
