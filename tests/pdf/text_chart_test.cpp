// Chart labels in the reading order: ticks, category names, a legend and a title spread over a
// chart leave gaps wide enough for column cuts, yet are read row by row (kColumnTextSpan,
// kColumnTextRows, kColumnChartMinRows); columns of text beside labels keep their cut.
#include <gtest/gtest.h>

#include <vector>

#include "text/clean.h"
#include "text/lines.h"
#include "text/order.h"
#include "text_fixture.h"

namespace pdf::text {
namespace {

using testing::PageBuilder;

struct Label {
    const char* text;
    float x, y;  // start of the baseline; 10 pt glyphs 5 pt wide
};

// Rows in reading order, fragments joined by '+', rows ended by '|'.
std::string readRows(const std::vector<Label>& labels) {
    PageBuilder b;
    for (const Label& l : labels) b.text(l.text, l.x, l.y);
    std::vector<Glyph> glyphs = clean(b.page);
    std::vector<Line> lines = buildLines(glyphs);
    std::string out;
    for (const Row& r : readingOrder(lines)) {
        std::u32string s;
        for (uint32_t li : r.lines) {
            if (!s.empty()) s += U'+';
            for (uint32_t g : lines[li].glyphs) s += glyphs[g].text;
        }
        out += toUtf8(s) + "|";
    }
    return out;
}

// A bar chart: value ticks down the left, the title over the plot, a legend at the right and
// the category names under the plot. The gap after the title (x 290-340) allows a cut.
const std::vector<Label> kTicks{{"300", 50, 70}, {"200", 50, 110}, {"100", 50, 150}, {"0", 50, 190}};
const std::vector<Label> kLegend{{"North gate", 400, 85}, {"South gate", 400, 97}};
const Label kTitle{"Visitors per month", 200, 40};

std::vector<Label> chart(std::vector<Label> categories, bool title = true, bool ticks = true) {
    std::vector<Label> out;
    if (title) out.push_back(kTitle);
    if (ticks) out.insert(out.end(), kTicks.begin(), kTicks.end());
    out.insert(out.end(), kLegend.begin(), kLegend.end());
    out.insert(out.end(), categories.begin(), categories.end());
    return out;
}

const std::vector<Label> kFourMonths{{"Jan", 100, 215}, {"Feb", 180, 215}, {"Mar", 260, 215}, {"Apr", 340, 215}};
// The same names on the legend's second line.
const std::vector<Label> kLegendRow{{"Jan", 100, 97}, {"Feb", 180, 97}, {"Mar", 260, 97}, {"Apr", 340, 97}};

// Running text beside a legend, over a row of category names across the gutter (read as
// columns, the row under both is read whole after them); a category name
// stretches the left part to x 50-215 (165 pt), so lines of 17 glyphs (85 pt) fill 52 % of it
// and lines of 16 glyphs 48 %. The right part spans x 300-415; a first legend line of 20 glyphs
// fills 87 % of it.
std::vector<Label> textBeside(const char* line1, const char* line2, const char* legend = "North gate") {
    std::vector<Label> out{{line1, 50, 70}};
    if (line2) out.push_back({line2, 50, 85});
    out.push_back({legend, 300, 70});
    out.push_back({"South gate", 300, 85});
    for (Label l : {Label{"Jan", 60, 130}, Label{"Feb", 200, 130}, Label{"Mar", 300, 130}, Label{"Apr", 400, 130}})
        out.push_back(l);
    return out;
}

struct ChartCase {
    const char* name;
    std::vector<Label> labels;
    const char* expected;
};

class TextChartOrder : public ::testing::TestWithParam<ChartCase> {};

TEST_P(TextChartOrder, LabelsReadInRows) {
    const ChartCase& c = GetParam();
    EXPECT_EQ(readRows(c.labels), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextChartOrder,
    ::testing::Values(
        ChartCase{"a bar chart: the title first, then row by row",
                  chart(kFourMonths),
                  "Visitors per month|300|North gate|South gate|200|100|0|Jan+Feb+Mar+Apr|"},
        ChartCase{"two category names are no axis row (kTableMinCells): columns",
                  chart({{"Jan", 100, 215}, {"Apr", 340, 215}}),
                  "Visitors per month|300|200|100|0|North gate|South gate|Jan+Apr|"},
        ChartCase{"two rows are no chart (kColumnChartMinRows): columns",
                  chart(kLegendRow, false, false), "Jan+Feb+Mar|North gate|Apr+South gate|"},
        ChartCase{"three rows are one", chart(kLegendRow, true, false),
                  "Visitors per month|North gate|Jan+Feb+Mar+Apr+South gate|"},
        ChartCase{"two lines filling 52 % of their part are a column of text (kColumnTextSpan)",
                  textBeside("Gates of the park", "were busy all May"),
                  "Gates of the park|were busy all May|North gate|South gate|Jan+Feb+Mar+Apr|"},
        ChartCase{"lines filling 48 % of it are labels",
                  textBeside("Gates of the zoo", "were busy in May"),
                  "Gates of the zoo+North gate|were busy in May+South gate|Jan+Feb+Mar+Apr|"},
        ChartCase{"one line filling 52 % is a title, not a column (kColumnTextRows)",
                  textBeside("Gates of the park", nullptr),
                  "Gates of the park+North gate|South gate|Jan+Feb+Mar+Apr|"},
        ChartCase{"one line filling 52 % on each side: two lists side by side",
                  textBeside("Gates of the park", nullptr, "North and south gate"),
                  "Gates of the park|North and south gate|South gate|Jan+Feb+Mar+Apr|"}),
    [](const ::testing::TestParamInfo<ChartCase>& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace pdf::text
