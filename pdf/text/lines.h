// Second stage: glyphs to line fragments. A line is the glyphs of one direction whose baselines
// agree (kLineBaselineTolerance) and none of which lies over or under another of a different
// baseline: type of very different sizes whose boxes touch (a headline over body text) makes
// separate lines. A large glyph run beside a stack of smaller lines (a drop number) is a line of
// its own that reads with the first of them. A line is cut into fragments wherever the pen jumps
// forward more than kLineSplitGap, so that columns with aligned baselines stay apart. Fragments
// of one line share `row`, and meet again in the reading order when no column cut separates them.
#pragma once
#include <cstdint>
#include <vector>

#include "model/glyph.h"

namespace pdf::text {

struct Line {
    int dirKey = 0;                 // Frame::key of its glyphs
    float ux = 1, uy = 0;           // unit vector along the line
    std::vector<uint32_t> glyphs;   // indices into the cleaned glyphs, in order along the line
    float s0 = 0, s1 = 0;           // extent along the line (start of first, pen after last)
    float firstWordEnd = 0;         // pen after its first word (a CJK character is a word): where a wrap could break
    bool endsHyphen = false;        // its last glyph is a hyphen: its word goes on in the next line
    float t = 0;                    // baseline of its largest glyph, across the line (grows toward the next line)
    float rowT = 0;                 // baseline of the whole visual line (shared by its fragments)
    float top = 0, bottom = 0;      // core extent across the line (kBandAscent / kBandDescent)
    float size = 0;                 // largest glyph size
    uint32_t row = 0;               // fragments of one visual line share this id
    uint32_t firstSeq = 0;          // smallest content order of its glyphs
    bool drop = false;              // a drop element: row and rowT are those of the first line beside it
};

// O(n log n): one sort by direction and baseline, one sort per line along it; a line gathers
// at most kMaxLineClusters baseline clusters.
std::vector<Line> buildLines(const std::vector<Glyph>& glyphs);

}  // namespace pdf::text
