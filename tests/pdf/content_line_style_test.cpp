// Stroke style carried to the view: dash pattern and phase in display points, cap, join and
// miter limit, from operators, ExtGState and across q/Q; damaged patterns draw solid.
#include <gtest/gtest.h>

#include "draw_recorder.h"
#include "pdf_builder.h"

namespace {

using pdftest::PageSpec;

constexpr float kTol = 1e-3f;

using pdftest::drawContent;

// The one stroked path of `content` (a line is appended).
pdf::PathPaint stroked(const std::string& content, const std::string& resources = "<< >>") {
    auto d = drawContent(content + " 10 10 m 50 10 l S", resources);
    if (d->rec.paths.size() != 1) {
        ADD_FAILURE() << content << ": " << d->rec.paths.size() << " paths";
        return {};
    }
    return d->rec.paths[0];
}

TEST(ContentLineStyle, DashScaledToDisplaySpace) {
    const pdf::PathPaint p = stroked("2 0 0 2 0 0 cm [6 2] 3 d");
    EXPECT_EQ(p.dash, (std::vector<float>{12, 4}));
    EXPECT_NEAR(p.dashPhase, 6, kTol);
}

TEST(ContentLineStyle, DashArrays) {
    struct Case {
        const char* op;
        std::vector<float> dash;
    } cases[] = {
        {"[3] 0 d", {3}},                   // odd: the view pairs it up
        {"[1 2 3] 1 d", {1, 2, 3}},
        {"[0 4] 0 d", {0, 4}},              // dots: zero-length dashes with the cap
        {"[] 0 d", {}},
        {"[0 0] 0 d", {}},                  // nothing to draw: solid rather than nothing
        {"[-1 2] 0 d", {}},                 // negative: damaged
        {"[(a) 2] 0 d", {}},
        {"[1 2] /x d", {1, 2}},             // a bad phase is 0
        {"5 d", {}},                        // not an array
        {"[2 2] 0 d [] 0 d", {}},           // reset to solid
        {"[99999999999 1] 0 d", {1e7f, 1}},  // kept within display coordinates
    };
    for (const Case& c : cases) EXPECT_EQ(stroked(c.op).dash, c.dash) << c.op;
    std::string many = "[";
    for (int i = 0; i < 1000; ++i) many += "1 ";
    EXPECT_TRUE(stroked(many + "] 0 d").dash.empty());
}

TEST(ContentLineStyle, CapJoinAndMiterLimit) {
    struct Case {
        const char* ops;
        pdf::PathPaint::Cap cap;
        pdf::PathPaint::Join join;
        float miter;
    } cases[] = {
        {"", pdf::PathPaint::ButtCap, pdf::PathPaint::MiterJoin, 10},
        {"1 J 1 j", pdf::PathPaint::RoundCap, pdf::PathPaint::RoundJoin, 10},
        {"2 J 2 j 4 M", pdf::PathPaint::SquareCap, pdf::PathPaint::BevelJoin, 4},
        {"9 J -3 j 0.5 M", pdf::PathPaint::SquareCap, pdf::PathPaint::MiterJoin, 10},  // clamped, ignored
    };
    for (const Case& c : cases) {
        const pdf::PathPaint p = stroked(c.ops);
        EXPECT_EQ(p.cap, c.cap) << c.ops;
        EXPECT_EQ(p.join, c.join) << c.ops;
        EXPECT_NEAR(p.miterLimit, c.miter, kTol) << c.ops;
    }
}

TEST(ContentLineStyle, ExtGStateSetsTheStyle) {
    const pdf::PathPaint p =
        stroked("/G gs", "<< /ExtGState << /G << /LC 1 /LJ 2 /ML 3 /D [[4 1] 2] >> >> >>");
    EXPECT_EQ(p.cap, pdf::PathPaint::RoundCap);
    EXPECT_EQ(p.join, pdf::PathPaint::BevelJoin);
    EXPECT_NEAR(p.miterLimit, 3, kTol);
    EXPECT_EQ(p.dash, (std::vector<float>{4, 1}));
    EXPECT_NEAR(p.dashPhase, 2, kTol);
}

TEST(ContentLineStyle, RestoredByQAndOnlyOnStrokes) {
    EXPECT_TRUE(stroked("q [2 2] 0 d 1 J Q").dash.empty());
    EXPECT_EQ(stroked("q [2 2] 0 d 1 J Q").cap, pdf::PathPaint::ButtCap);
    auto d = drawContent("[2 2] 0 d 0 0 10 10 re f");
    ASSERT_EQ(d->rec.paths.size(), 1u);
    EXPECT_TRUE(d->rec.paths[0].dash.empty());
}

}  // namespace
