// Every number the text stages decide with, in one place. Unless said otherwise a value is a
// fraction of the font size ("em") of the glyphs being compared, measured in display space.
#pragma once

namespace pdf::text {

// --- clean ---------------------------------------------------------------------------------
// Fake bold and fill-then-stroke repeat a glyph a few hundredths of an em away. Same text within
// this distance along the line is one glyph. Real doubled letters ("ll", Chinese 謝謝) sit one
// whole advance apart, far above it.
constexpr float kDuplicateAlong = 0.1f;
// Same, across the line: shadows and bold offsets move up or down a little too.
constexpr float kDuplicateAcross = 0.2f;
// Copies of one glyph have the same size: sizes are compared rounded to 1/kDuplicateSizeSteps
// of a point, so a drop cap over its own letter or a watermark is other text.
constexpr float kDuplicateSizeSteps = 8.0f;

// --- direction -----------------------------------------------------------------------------
// Glyph directions are grouped by angle in steps of this many degrees: lines only form between
// glyphs of one group. Wide enough for rounding in the matrices, narrow enough that text on a
// slant does not join horizontal text.
constexpr float kDirectionStepDegrees = 2.0f;

// --- lines ---------------------------------------------------------------------------------
// Baselines closer than this (of the larger size) are one line. Rise is already removed, so
// only Td-made super/subscripts (0.3-0.4 em) need the slack; the next line sits >= 1 em away.
constexpr float kLineBaselineTolerance = 0.5f;
// A jump along the line larger than this ends a line fragment: two columns whose baselines
// agree must not fuse into one line. Typeset two-column pages often leave a gutter of only
// 10 pt, 0.8-1 em of 10-12 pt text. Loose word spaces of justified text can exceed it; their
// fragments meet again (with a space) when no column cut separates them.
constexpr float kLineSplitGap = 0.7f;

// --- words ---------------------------------------------------------------------------------
// A gap along the line above this is a word space. Tracking stays below 0.1 em, word spaces of
// body text are 0.2-0.35 em and condensed fonts go down to about 0.16 em.
constexpr float kWordGap = 0.15f;
// An explicit space glyph whose neighbours nearly touch (the producer moved back over it) is not
// a word break.
constexpr float kExplicitSpaceMinGap = 0.03f;
// Between a CJK character and a Latin one only a clear gap is a space: typesetting leaves a
// narrow gap there that nobody typed.
constexpr float kCjkLatinGap = 0.25f;
// Between two CJK characters only a gap of well over half a character is a space: justified
// Chinese spreads characters by up to about half a character and users read inserted spaces as
// garbage. Below kLineSplitGap so that the word stage decides it, not the fragment split.
constexpr float kCjkGap = 0.6f;
// Letter-spaced headings: when every gap of a fragment exceeds this share of kWordGap, the word
// threshold rises to kLetterSpacingFactor times the smallest gap, capped at kLetterSpacingCap.
constexpr float kLetterSpacedShare = 0.8f;
constexpr float kLetterSpacingFactor = 1.3f;
constexpr float kLetterSpacingCap = 0.4f;
// The adaptive rule needs this many gaps to trust that the smallest one is letter spacing and
// not a word space of a short line.
constexpr int kLetterSpacingMinGaps = 6;

// --- reading order -------------------------------------------------------------------------
// A vertical empty band at least this wide (of the median size of the direction's text) may
// separate columns; as narrow as kLineSplitGap so that every fragment split can be a gutter.
// A cut also needs at least two rows: a single line is never read as columns.
constexpr float kColumnGapMin = 0.7f;
// Each column must be at least this wide: narrower "columns" are list numbers, labels or table
// cells, read across with their row rather than down.
constexpr float kColumnMinWidth = 10.0f;
// The part of a line's box used for finding empty horizontal bands: ascent and descent of real
// fonts overlap between lines set solid, the core of the letters does not.
constexpr float kBandAscent = 0.7f;
constexpr float kBandDescent = 0.1f;
// Vertical glyphs are centred on their column: half the column width on each side, a little
// less than half an em so that columns set close together do not touch.
constexpr float kVerticalBandHalf = 0.4f;
// Column cuts nest at most this deep; deeper regions keep their rows in position order. Bounds
// the work on hostile layouts (each level sorts the whole region once).
constexpr int kMaxCutDepth = 24;
// A region merges bands while their union still has a column cut; beyond this many covered
// x-intervals the layout is not columns and merging stops (bounds the work per band).
constexpr int kMaxZoneIntervals = 256;
// A zone that cannot take the next band looks this many bands further before it closes: the
// first rows of a column section may be too narrow to show the gutter (a short heading beside
// the other column's first line). Small, so a title across the gutter still closes its zone.
constexpr int kZoneLookahead = 3;

// Tables: a region that splits into columns is read row by row where its rows run across the
// cut: at least this many rows with fragments on both sides (two rows may be a heading beside a
// paragraph's first line; a table has a header and a couple of rows).
constexpr int kTableMinRows = 3;
// Rows of a table run may be this many rows apart, the lines of a wrapped cell on one side.
constexpr int kTableWrapRows = 2;
// Cells in the median row of a table run: two fragments a row are as often two columns of
// verse or two tiers of vertical text set on one grid as they are a two-column table.
constexpr int kTableMinCells = 3;
// Fragments of one side of a row closer than this (of the median size) are one line of text
// whose justified word spaces split it (kLineSplitGap); table cells stand further apart.
constexpr float kTableCellGap = 1.0f;
// A side reads as running text, and the run as columns, when most of its rows are one fragment
// at least this share of the side's width: column text fills its measure (ragged right leaves a
// word or two), table cells vary in length or stand several to a row.
constexpr float kTableTextFill = 0.8f;

// --- blocks --------------------------------------------------------------------------------
// The second line of a block: baselines at most this far apart (of the larger size). Western
// leading is 1.1-1.3 em, but Chinese and Japanese text (horizontal, and vertical columns) is set
// at 1.5-1.8 em and must not fall apart into one block per line.
constexpr float kBlockLineSpacing = 2.0f;
// Later lines: a block keeps the spacing its first two lines set; a step more than this factor
// larger is a paragraph gap (body text at 1.2 em with paragraphs 0.5 em apart reaches 1.42).
constexpr float kBlockSpacingGrowth = 1.15f;
// Lines of one block have nearly the same size: a heading over its paragraph starts a block.
constexpr float kBlockSizeRatio = 0.85f;

}  // namespace pdf::text
