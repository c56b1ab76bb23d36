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

// Directions that differ by at most this many degrees from the next one (in angle order) are one
// direction (directions.h): a text layer turned line by line or word by word by the measured
// skew of a scan varies by a few tenths of a degree. A chain of them spans at most
// kDirectionStepDegrees, so text on a slant stays apart from horizontal text.
constexpr float kDirectionJoinDegrees = 0.5f;

// An upright invisible layer over a skewed scan (skew.h). A line of the layer is measured when it
// has at least kSkewMinWords words (a count) over at least kSkewMinLength em between the first
// and last word's origins: shorter ones are labels, and the boxes of words with descenders sit
// lower, which only a longer fit averages out. A line of a two-column page is 20-30 em long; a
// table row of three cells is one word each.
constexpr int kSkewMinWords = 3;
constexpr float kSkewMinLength = 8.0f;
// At least this many lines measured (a count), and this share of them within
// kDirectionJoinDegrees of their median: then the median is the skew.
constexpr int kSkewMinLines = 3;
constexpr float kSkewAgreeShare = 0.6f;
// With fewer lines (a table written column by column) each word is measured against the nearest
// word after it on its baseline, looking through at most this many words (a count) after its
// end, in order along the line: bounds the work on pages of many short words. The same share
// of these measurements must agree.
constexpr int kSkewNeighbourScan = 32;
// Skews, in degrees, that are followed: under the smaller, a line drifts less than its baseline
// tolerance over a page's width (0.3 degrees over 500 pt is 2.6 pt); over the larger, the layer
// is not a scan's text but text on a slant drawn word by word, and stays as it is.
constexpr float kSkewMinDegrees = 0.3f;
constexpr float kSkewMaxDegrees = 5.0f;

// --- upright glyphs in vertical columns (stacks.h) ----------------------------------------------
// Top of an upright CJK glyph's em box above its baseline: CJK fonts draw ideographs in an em box
// 0.88 above and 0.12 below the baseline, and vertical writing puts the glyph's origin at its top.
constexpr float kStackAscent = 0.88f;
// Along a column, the next piece starts at most this far under the end of the one before (of the
// larger size): columns set solid leave no gap, Latin turned in a column sits about 0.2 em off
// its neighbours. Lines of horizontal CJK text, set at 1.3-1.8 em, leave 0.3 em or more.
constexpr float kStackGapMax = 0.3f;
// Digits set across a column of vertical glyphs may stand this far under the glyph before them
// in content order: page numbers at the foot of a table of contents' columns. Upright runs
// there have no other reading; the gap is bounded so a page number drawn under the last column
// of a page stays apart from it.
constexpr float kStackFootGapMax = 20.0f;
// ... and may reach back over it by at most this: punctuation set in half a cell, kerning.
constexpr float kStackOverlapMax = 0.2f;
// Two pieces stand in one column when their extents across the column overlap by at least this
// share of the narrower one.
constexpr float kStackAlign = 0.5f;
// Pieces in a row, in content order, that make a column: two single characters one above the
// other are as often a short label and a heading as they are vertical writing.
constexpr int kStackMinPieces = 3;
// An upright piece of a column is a glyph, or a run of them across it (two or three digits set
// side by side, tate-chu-yoko), at most this wide: an ideograph is 1 em, three half-width digits
// 1.5 em; a wider run is a line of horizontal text.
constexpr float kStackPieceMaxWidth = 1.6f;
// Glyphs of one upright run: baselines within this, each starting within kWordGap of the end of
// the one before (or reaching back by at most this).
constexpr float kStackRunSlack = 0.1f;
// Sections of vertical columns (tiers, blocks) that horizontal lines are placed among
// (around_columns.h), at most this many (a count); a page with more is one section. On a page
// mostly horizontal, at most this many vertical pieces are placed among its rows; with more the
// order stays as it is. Bounds the work on hostile pages: each line looks through the others once.
constexpr int kAroundMaxSections = 256;

// --- lines ---------------------------------------------------------------------------------
// Baselines closer than this (of the larger size) are one line. Rise is already removed, so
// only Td-made super/subscripts (0.3-0.4 em) need the slack; the next line sits >= 1 em away.
// Between sizes apart by more than kLineSizeRatio glyphs first gather by this share of the
// smaller size: with the larger one, a 72 pt headline would take in the 12 pt body line 26 pt
// under its baseline. Such clusters then join up to the larger size when their cores
// (kBandAscent / kBandDescent) overlap and neither lies over the other.
constexpr float kLineBaselineTolerance = 0.5f;
// Glyphs under this share of their neighbour's size are another kind of text (superscripts sit at
// 0.58-0.7): they form clusters of their own, and join a line of the larger size only when it is
// not a drop element (a large number or initial beside two or more lines of the smaller text).
constexpr float kLineSizeRatio = 0.5f;
// A glyph lies over or under another line when more than this share of its advance is inside
// that line's extent along the line. Kerning lets a superscript reach back over its base letter
// by a few hundredths of an em; body text under a headline is covered whole.
constexpr float kLineStackOverlap = 0.5f;
// A line gathers at most this many baseline clusters (super- and subscripts, pieces of another
// size); bounds the stacking tests on hostile pages.
constexpr int kMaxLineClusters = 64;
// A drop element is found by the lines of smaller text stacked beside it, within its core: the
// stage looks at most this many visual lines up and down from its own (a count). A drop spans 2-5
// lines, and a frame or a column beside it adds a line or two between them.
constexpr int kDropScanLines = 8;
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
// Invisible text (render mode 3, an OCR text layer over a scan) placed word by word: each word
// is one run of glyphs stretched over its box, so inside a word the next glyph starts where the
// pen stopped (within kPenContinuity: rounding in the matrices) and between words the pen jumps
// to the next box. When more pen moves of a fragment run on than jump, a forward jump over
// kInvisibleWordJump is a word break: the stretched words of a tight scan nearly touch
// (0.05-0.15 em apart). Where the layer writes no space glyph at all, so that its words are not
// kerned text, any jump is one. Layers placed glyph by glyph jump at every glyph and keep the
// gap rule; visible text is kerned and keeps it too. Such a run also keeps together along its
// line where it reaches over the next word's start (lines.cpp).
constexpr float kPenContinuity = 0.01f;
constexpr float kInvisibleWordJump = 0.04f;
// The ink of an ideograph is about one em wide (its cell, set solid): between two invisible
// ones the gap is also measured from one em after the first one's origin, since the layer's
// drawing of it says little (words.cpp).
constexpr float kCjkInkWidth = 1.0f;
// Letter-spaced headings: when every gap of a fragment exceeds this share of kWordGap, the word
// threshold rises to kLetterSpacingFactor times the smallest gap, capped at kLetterSpacingCap.
constexpr float kLetterSpacedShare = 0.8f;
constexpr float kLetterSpacingFactor = 1.3f;
constexpr float kLetterSpacingCap = 0.4f;
// The adaptive rule needs this many gaps to trust that the smallest one is letter spacing and
// not a word space of a short line.
constexpr int kLetterSpacingMinGaps = 6;

// A drop capital stands this close (of the size of the text beside it) to the rest of its word:
// word processors set it 0 to 0.3 cm off, up to about 0.8 em of 11 pt text. A large number or
// initial further off is text of its own.
constexpr float kDropJoinGap = 1.0f;

// --- reading order -------------------------------------------------------------------------
// A vertical empty band at least this wide (of the median size of the direction's text) may
// separate columns; as narrow as kLineSplitGap so that every fragment split can be a gutter.
// A cut also needs at least two rows: a single line is never read as columns.
constexpr float kColumnGapMin = 0.7f;
// Each column must be at least this wide: narrower "columns" are list numbers, labels or table
// cells, read across with their row rather than down. Likewise a side of a table narrower than
// this is never running text, however evenly its cells fill it.
constexpr float kColumnMinWidth = 10.0f;
// A chart's labels are not columns, though their gaps allow cuts: a row of kTableMinCells labels
// or more runs across the cuts (the category axis) and fewer than kColumnTextRows lines each
// span kColumnTextSpan of the part between cuts they stand in. Running text fills its measure
// (ragged lines 70-100 %) line after line, two lists side by side (two contents of a slide)
// have a full line each; ticks, category names and a legend cover well under half of the part
// they spread over, and only a centred title may reach it. Such a region is read row by row.
constexpr float kColumnTextSpan = 0.5f;
constexpr int kColumnTextRows = 2;
// ... and the region has at least this many rows: a value axis stacks several ticks. Two rows
// (headings over a row of values each, labels over form fields) keep their columns.
constexpr int kColumnChartMinRows = 3;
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
// A line stands above the other columns when the gap from its core to theirs is at least this:
// a page header sits 2-3 em over the body, a column's first line beside a column that starts a
// line lower only 0.4 em, a form's caption over its label less than that.
constexpr float kOffColumnGap = 1.0f;
// Footnotes under the first of two columns, drawn before the second, are still read after both:
// their type is smaller than the text over them (10 pt under 11-12 pt body: 0.83-0.91; equal
// sizes are the longer first column going on) and a gap of at least kFootnoteGap (of the median
// size) parts them from it, where the separator rule stands (2 em; paragraphs leave under 1 em).
constexpr float kFootnoteSizeRatio = 0.95f;
constexpr float kFootnoteGap = 1.0f;
// Lines standing above or below every other column are read before or after the columns
// (order.cpp); moving one off may uncover the next, so the test repeats at most this many times
// (a count). Pages stack a header, a footer and a closing line or two: a few passes settle them.
constexpr int kMaxOffColumnPasses = 4;

// Tables: a region that splits into columns is read row by row where its rows run across the
// cut: at least this many rows with fragments on both sides (two rows may be a heading beside a
// paragraph's first line; a table has a header and a couple of rows).
constexpr int kTableMinRows = 3;
// A run too small for those tests (fewer rows, or fewer cells a row) is a table when its content
// draws it row by row: a grid of two rows of labels is drawn across, two columns of text are
// drawn one after the other. Two rows: one row is never read as columns anyway.
constexpr int kTableDrawnMinRows = 2;
// Columns of running text are set to one measure: the widest side of such a run is at most this
// factor wider than the narrowest (a short last column, ragged right). Tab-stop columns drawn row
// by row (a date, then a line of what happens on it) differ far more, 2-3, their first side the
// narrow one.
constexpr float kColumnMeasureRatio = 1.3f;
// Rows of a table run may be this many rows apart, the lines of a wrapped cell on one side.
constexpr int kTableWrapRows = 2;
// Cells in the median row of a table run: two fragments a row are as often two columns of
// verse or two tiers of vertical text set on one grid as they are a two-column table.
constexpr int kTableMinCells = 3;
// Fragments of one side of a row closer than this (of the median size) are one line of text
// whose justified word spaces split it (kLineSplitGap); table cells stand further apart.
constexpr float kTableCellGap = 1.0f;
// Cells of one table column start within this of each other: left-aligned cells start together,
// right-aligned numbers differ by a digit or two.
constexpr float kTableColumnAlign = 1.0f;
// Wrapped cells (cells.h): a cell narrower than this (from its start to the next cell's) holds a
// number or a symbol and never wraps; character charts set glyphs about 2 em apart.
constexpr float kTableWrapMinWidth = 3.0f;
// The next line of a wrapped cell is a line of text below it, at least this far down: the limits
// of a sum or an integral sit about 0.6 em from the line they belong to.
constexpr float kTableWrapMinStep = 0.9f;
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

// --- physical layout (layout.h) ---------------------------------------------------------------
// Cell pitch of the fixed-width grid, as a share of the median advance per cell of the page's
// glyphs. Capitals, m and w are wider than the median: a pitch a little under it keeps a table
// cell of them from pushing the next column right, for lines a tenth longer.
constexpr float kLayoutPitchShare = 0.9f;
// Pitch, in em of the median size, when no glyph has an advance to measure.
constexpr float kLayoutFallbackPitch = 0.5f;
// Cells a grid line may span (a count, not em): a page with tiny advances gets a wider pitch
// instead of thousands of blanks per line.
constexpr int kLayoutMaxColumns = 400;
// Empty lines kept for a vertical gap: one per line spacing beyond the first, at most this many
// (a count), so a half-empty page keeps its sections apart without pages of blank lines.
constexpr int kLayoutMaxBlankLines = 3;

}  // namespace pdf::text
