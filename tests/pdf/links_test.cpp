// Links of a page: rectangles into display space (rotation, crop box), targets from /Dest and
// from GoTo, GoToR and URI actions (with the catalog's /URI /Base), actions reported as
// unsupported, and damaged entries skipped with a warning.
#include <gtest/gtest.h>

#include <algorithm>

#include "api/document.h"
#include "open_bytes.h"
#include "pdf_builder.h"

namespace {

using pdftest::ref;
using Kind = pdf::Link::Kind;

// Slack, in points, for comparing float coordinates that have been through a page transform.
constexpr float kTol = 1e-3f;

using pdftest::openBytes;

// Counts instead of testing for presence, so a test can demand exactly one warning per damaged
// entry. The match is on a substring, so `part` may be any fragment of the message. The tests call
// it after pageLinks, when the warnings from reading the links are in the list.
int warningsWith(pdf::Document& doc, const std::string& part) {
    const auto& w = doc.warnings();
    return int(std::count_if(w.begin(), w.end(), [&](const std::string& s) { return s.find(part) != std::string::npos; }));
}

// Three 600x800 pages: the first holds the links, the second is turned by 90 degrees, the
// third cropped to [50 100 550 700]. `annots(p)` gives the first page's /Annots entries, p(i)
// naming page i; the second and third pages get one link each at known places.
template <class Annots>
std::string linksDocument(Annots annots, const std::string& catalogExtra = "") {
    pdftest::PdfBuilder b;
    // Catalog, tree and pages refer to one another, and `annots` needs the page references too, so
    // all their numbers are reserved before any body is written.
    const int catalog = b.reserve();
    const int tree = b.reserve();
    int page[3];
    for (int& p : page) p = b.reserve();
    const auto p = [&](int i) { return ref(page[i]); };
    const char* extra[3] = {"", "/Rotate 90", "/CropBox [50 100 550 700]"};
    // The returned text goes after /Annots as it stands, so a test can also pass something that is
    // no array, such as "(x)".
    const std::string first = annots(p);
    const std::string others[3] = {first, "[<< /Subtype /Link /Rect [0 0 100 50] /Dest [" + p(0) + " /Fit] >>]",
                                   "[<< /Subtype /Link /Rect [160 650 60 600] /Dest [" + p(0) + " /Fit] >>]"};
    for (int i = 0; i < 3; ++i)
        b.set(page[i], "<< /Type /Page /Parent " + ref(tree) + " /MediaBox [0 0 600 800] " + extra[i] +
                           " /Annots " + others[i] + " >>");
    b.set(tree, "<< /Type /Pages /Kids [" + p(0) + " " + p(1) + " " + p(2) + "] /Count 3 >>");
    // The one named destination, /chap, leads to page index 1. Links reach it both by the name
    // /chap and by the string (chap).
    const int dests = b.add("<< /chap [" + p(1) + " /Fit] >>");
    b.set(catalog, "<< /Type /Catalog /Pages " + ref(tree) + " /Dests " + ref(dests) + " " + catalogExtra + " >>");
    return b.build(catalog);
}

// `target` is pasted in raw, so it can carry further entries such as /F or /QuadPoints besides the
// destination. An empty `rect` leaves /Rect out altogether.
std::string link(const std::string& target, const std::string& rect = "/Rect [10 20 110 70]") {
    return "<< /Type /Annot /Subtype /Link " + rect + " " + target + " >>";
}

// Display space has y growing downwards, so top is the smaller value: on the 800 pt page, /Rect
// [10 20 110 70] gives top 800 - 70 = 730 and bottom 800 - 20 = 780.
void expectRect(const pdf::Link& l, float left, float top, float right, float bottom) {
    EXPECT_NEAR(l.left, left, kTol);
    EXPECT_NEAR(l.top, top, kTol);
    EXPECT_NEAR(l.right, right, kTol);
    EXPECT_NEAR(l.bottom, bottom, kTol);
}

// One row per link, in the order of the /Annots array. Which field `text` is compared with depends
// on `kind`; `page` is compared for Internal and Remote only.
struct Expected {
    const char* what;
    Kind kind;
    int page;           // Internal, Remote: the destination's page (-1: none)
    const char* text;   // Remote: the file; Uri: the URI; Unsupported: the action
};

TEST(Links, TargetsOfDestinationsAndActions) {
    // Relative URIs replace the last segment of this base: docs/b.html drops index.html and lands
    // under /root/.
    const char* base = "/URI << /Base (http://example.com/root/index.html) >>";
    auto doc = openBytes(linksDocument(
        [](auto p) {
            // The second GoToR gives two file names: /F says x.pdf, while /UF holds o.pdf in
            // UTF-16BE behind its FE FF mark, written as octal escapes. The expected o.pdf shows
            // that /UF wins. Its destination name belongs to the other file, so the link is kept
            // with page -1.
            return "[" + link("/Dest [" + p(2) + " /XYZ 100 600 0]") + link("/Dest /chap") + link("/Dest (chap)") +
                   link("/A << /S /GoTo /D (chap) >>") + link("/A << /S /GoTo /D [" + p(0) + " /Fit] >>") +
                   link("/A << /S /GoToR /F (same.pdf) /D [1 /Fit] >>") +
                   link("/A << /S /GoToR /F << /F (x.pdf) /UF (\\376\\377\\000o\\000.\\000p\\000d"
                        "\\000f) >> /D (nowhere) >>") +
                   link("/A << /S /URI /URI (https://example.org/a?b=1) >>") +
                   link("/A << /S /URI /URI (docs/b.html) >>") + link("/A << /S /URI /URI (/c) >>") +
                   link("/A << /S /Launch /F (calc.exe) >>") + link("/A << /S /JavaScript /JS (app.alert(1)) >>") +
                   link("/A << /S /URI /URI (javascript:alert\\(1\\)) >>") + "]";
        },
        base));
    ASSERT_TRUE(doc);
    const Expected cases[] = {
        {"explicit /Dest array", Kind::Internal, 2, ""},
        {"/Dest as a name", Kind::Internal, 1, ""},
        {"/Dest as a string", Kind::Internal, 1, ""},
        {"GoTo with a named destination", Kind::Internal, 1, ""},
        {"GoTo with an array", Kind::Internal, 0, ""},
        {"GoToR with a page number", Kind::Remote, 1, "same.pdf"},
        {"GoToR with a text file name and an unknown name", Kind::Remote, -1, "o.pdf"},
        {"absolute URI kept", Kind::Uri, -1, "https://example.org/a?b=1"},
        {"relative URI against the base's folder", Kind::Uri, -1, "http://example.com/root/docs/b.html"},
        {"rooted URI against the base's authority", Kind::Uri, -1, "http://example.com/c"},
        {"Launch", Kind::Unsupported, -1, "Launch"},
        {"JavaScript", Kind::Unsupported, -1, "JavaScript"},
        {"a script URI is still a URI (the view refuses it)", Kind::Uri, -1, "javascript:alert(1)"},
    };
    const std::vector<pdf::Link> links = doc->pageLinks(0);
    // Fatal on purpose: the loop below indexes `cases` by link position.
    ASSERT_EQ(links.size(), std::size(cases));
    for (std::size_t i = 0; i < links.size(); ++i) {
        const Expected& e = cases[i];
        const pdf::Link& l = links[i];
        SCOPED_TRACE(e.what);
        EXPECT_EQ(l.kind, e.kind);
        expectRect(l, 10, 730, 110, 780);  // [10 20 110 70] on an upright 800 pt page
        if (e.kind == Kind::Internal || e.kind == Kind::Remote) {
            EXPECT_EQ(l.destination.page, e.page);
        }
        if (e.kind == Kind::Remote) EXPECT_EQ(l.file, e.text);
        if (e.kind == Kind::Uri) EXPECT_EQ(l.uri, e.text);
        if (e.kind == Kind::Unsupported) EXPECT_EQ(l.action, e.text);
    }
    // The explicit destination's point, in the target page's display space (cropped page).
    EXPECT_EQ(links[0].destination.fit, pdf::Destination::Fit::XYZ);
    // The target page's crop box is [50 100 550 700], so the point 100, 600 becomes left 100 - 50
    // = 50 and top 700 - 600 = 100.
    EXPECT_NEAR(links[0].destination.left, 50, kTol);
    EXPECT_NEAR(links[0].destination.top, 100, kTol);
    // Unsupported actions are reported through the link's kind and not as warnings.
    EXPECT_EQ(warningsWith(*doc, "link"), 0);
}

TEST(Links, RectanglesFollowRotationAndCropBox) {
    auto doc = openBytes(linksDocument([](auto) { return std::string("[]"); }));
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->pageLinks(0).empty());
    // Turned by 90 degrees: the user x axis runs down the display, y across it.
    const auto turned = doc->pageLinks(1);
    ASSERT_EQ(turned.size(), 1u);
    // User point (x, y) lands on display (y, x) here, so /Rect [0 0 100 50] becomes 50 wide and
    // 100 high.
    expectRect(turned[0], 0, 0, 50, 100);
    // Corners given in the wrong order, measured from the crop box's top-left.
    const auto cropped = doc->pageLinks(2);
    ASSERT_EQ(cropped.size(), 1u);
    // [160 650 60 600] is first sorted to x 60..160, y 600..650. Then left is 60 - 50 = 10, right
    // 160 - 50 = 110, top 700 - 650 = 50 and bottom 700 - 600 = 100.
    expectRect(cropped[0], 10, 50, 110, 100);
    // Pages that do not exist have no links.
    EXPECT_TRUE(doc->pageLinks(-1).empty());
    // Index 3 is one past the last page.
    EXPECT_TRUE(doc->pageLinks(3).empty());
}

TEST(Links, OtherAnnotationsAndHiddenLinksAreNotLinks) {
    // The /Text annotation has a valid /Dest, so only its subtype can rule it out.
    auto doc = openBytes(linksDocument([](auto p) {
        return "[<< /Subtype /Text /Rect [0 0 10 10] /Dest [" + p(0) + " /Fit] >> " +
               link("/F 2 /Dest [" + p(0) + " /Fit]") + link("/F 4 /Dest [" + p(1) + " /Fit]") + " null]";
    }));
    ASSERT_TRUE(doc);
    const auto links = doc->pageLinks(0);
    ASSERT_EQ(links.size(), 1u);  // only the printable one; /F 2 is hidden
    EXPECT_EQ(links[0].destination.page, 1);
    // Leaving out another subtype, a hidden link or a null entry is normal and not damage, unlike
    // the number 42 in the next test.
    EXPECT_TRUE(doc->warnings().empty());
}

TEST(Links, DamagedEntriesAreSkippedWithAWarning) {
    auto doc = openBytes(linksDocument([](auto p) {
        // Thirteen entries: one non-dictionary, four with a missing, short, non-numeric or
        // zero-width /Rect, seven whose target is missing or unusable, and a good one last to show
        // that reading goes on past the damage.
        return "[42 " + link("/Dest [" + p(1) + " /Fit]", "") + link("/Dest [" + p(1) + " /Fit]", "/Rect [0 0 1]") +
               link("/Dest [" + p(1) + " /Fit]", "/Rect [0 0 (a) 1]") +
               link("/Dest [" + p(1) + " /Fit]", "/Rect [5 5 5 9]") +
               link("/Dest (missing)") + link("/Dest [999 0 R /Fit]") + link("/A << /S /URI >>") +
               link("/A << /S /GoToR /D [0 /Fit] >>") + link("/A << /D [0 /Fit] >>") + link("/A 7") + link("") +
               link("/Dest [" + p(2) + " /Fit]") + "]";
    }));
    ASSERT_TRUE(doc);
    const auto links = doc->pageLinks(0);
    ASSERT_EQ(links.size(), 1u);  // the last one, whole
    EXPECT_EQ(links[0].destination.page, 2);
    // Messages count from 1: page index 0 is "page 1", and the 42 is "annotation 1".
    EXPECT_EQ(warningsWith(*doc, "page 1: annotation 1 is not a dictionary"), 1);
    EXPECT_EQ(warningsWith(*doc, "no usable /Rect"), 4);
    EXPECT_EQ(warningsWith(*doc, "no usable target"), 7);

    auto notArray = openBytes(linksDocument([](auto) { return std::string("(x)"); }));
    ASSERT_TRUE(notArray);
    EXPECT_TRUE(notArray->pageLinks(0).empty());
    EXPECT_EQ(warningsWith(*notArray, "/Annots is not an array"), 1);
}

// Three equally good links against a limit of two: the first two are kept, and the page gets a
// single warning.
TEST(Links, AnnotationsPastTheLimitAreNotRead) {
    pdf::Limits tight;
    tight.maxAnnotationsPerPage = 2;
    auto doc = openBytes(linksDocument(
                             [](auto p) {
                                 const std::string l = link("/Dest [" + p(1) + " /Fit]");
                                 return "[" + l + l + l + "]";
                             }),
                         tight);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->pageLinks(0).size(), 2u);
    EXPECT_EQ(warningsWith(*doc, "more than 2 annotations"), 1);
}

}  // namespace

namespace {

// A link whose /Rect [10 20 110 70] spans two lines and whose quadrilaterals cover the end of the
// upper one and the start of the lower one.
const char* const kTwoLineQuads = "/QuadPoints [60 70 110 70 60 50 110 50  10 40 50 40 10 20 50 20]";

}  // namespace

TEST(Links, QuadPointsGiveTheActiveParts) {
    auto doc = openBytes(linksDocument([](auto p) {
        return "[" + link("/Dest [" + p(1) + " /Fit] " + kTwoLineQuads) + "]";
    }));
    ASSERT_TRUE(doc);
    const auto links = doc->pageLinks(0);
    ASSERT_EQ(links.size(), 1u);
    // The quadrilaterals are reported in addition to the whole rectangle and do not shrink it.
    expectRect(links[0], 10, 730, 110, 780);
    ASSERT_EQ(links[0].quads.size(), 2u);
    // Corners in the order given, y measured down from the top of the 800 pt page.
    const float want[2][8] = {{60, 730, 110, 730, 60, 750, 110, 750}, {10, 760, 50, 760, 10, 780, 50, 780}};
    for (int q = 0; q < 2; ++q)
        for (int c = 0; c < 4; ++c) {
            // `want` interleaves x and y, so corner c sits at 2c and 2c + 1. Corner 2 of the first
            // quadrilateral is (60, 50) in the file, hence 60 and 800 - 50 = 750.
            EXPECT_NEAR(links[0].quads[q].x[c], want[q][2 * c], kTol) << q << "," << c;
            EXPECT_NEAR(links[0].quads[q].y[c], want[q][2 * c + 1], kTol) << q << "," << c;
        }
    EXPECT_EQ(warningsWith(*doc, "QuadPoints"), 0);
}

TEST(Links, UnusableQuadPointsLeaveTheWholeRectangleWithAWarning) {
    // Every quadrilateral here fills /Rect exactly, so the count alone, one above the default
    // bound of 1024, makes the list unusable.
    std::string huge = "/QuadPoints [";
    for (int i = 0; i < 1025; ++i) huge += "10 70 110 70 10 20 110 20 ";
    huge += "]";
    // Each entry breaks one rule. A list is taken whole or not at all: the one with ten numbers
    // holds a complete quadrilateral plus two spare values, yet yields none.
    const struct {
        const char* what;
        std::string entry;
        const char* warning;
    } cases[] = {
        {"not an array", "/QuadPoints 5", "is not an array"},
        {"empty", "/QuadPoints []", "does not hold whole quadrilaterals"},
        {"odd count", "/QuadPoints [10 70 110 70 10 20 110]", "does not hold whole quadrilaterals"},
        {"not a multiple of 8", "/QuadPoints [10 70 110 70 10 20 110 20 10 70]", "does not hold whole quadrilaterals"},
        {"a name", "/QuadPoints [10 70 110 70 10 20 /X 20]", "something other than coordinates"},
        {"a string", "/QuadPoints [10 70 110 70 (a) 20 110 20]", "something other than coordinates"},
        {"far off", "/QuadPoints [10 70 110 70 10 20 9000000000 20]", "something other than coordinates"},
        {"outside /Rect", "/QuadPoints [10 70 200 70 10 20 200 20]", "reaches outside /Rect"},
        {"flat", "/QuadPoints [10 40 110 40 10 40 110 40]", "encloses nothing"},
        {"more than the bound", huge, "more than 1024 quadrilaterals"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto doc = openBytes(linksDocument([&](auto p) { return "[" + link("/Dest [" + p(1) + " /Fit] " + c.entry) + "]"; }));
        ASSERT_TRUE(doc);
        const auto links = doc->pageLinks(0);
        ASSERT_EQ(links.size(), 1u);  // the link stays, active over its rectangle
        // An empty `quads` means that the whole rectangle is active.
        EXPECT_TRUE(links[0].quads.empty());
        expectRect(links[0], 10, 730, 110, 780);
        // One warning per link, however many values in its list are at fault.
        EXPECT_EQ(warningsWith(*doc, c.warning), 1);
    }
    // The bound comes from the document's limits.
    pdf::Limits tight;
    // The list accepted in the test above now exceeds the bound by one. It is dropped entirely and
    // not cut to its first quadrilateral.
    tight.maxLinkQuads = 1;
    auto doc = openBytes(linksDocument([](auto p) { return "[" + link("/Dest [" + p(1) + " /Fit] " + kTwoLineQuads) + "]"; }),
                         tight);
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->pageLinks(0).at(0).quads.empty());
    EXPECT_EQ(warningsWith(*doc, "more than 1 quadrilaterals"), 1);
}
