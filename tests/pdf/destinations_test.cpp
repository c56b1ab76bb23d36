// Named destinations: the catalog's /Dests dictionary, the /Names /Dests tree (levels, /Limits,
// loops, depth), destination values and their forms, and the page space to display space step.
#include <gtest/gtest.h>

#include <algorithm>

#include "api/document.h"
#include "open_bytes.h"
#include "pdf_builder.h"

namespace {

using pdftest::ref;

constexpr float kTol = 1e-3f;

using pdftest::openBytes;

bool hasWarning(pdf::Document& doc, const std::string& part) {
    const auto& w = doc.warnings();
    return std::any_of(w.begin(), w.end(), [&](const std::string& s) { return s.find(part) != std::string::npos; });
}

// Four 600x800 pages: the third turned by 90 degrees, the fourth cropped to [50 100 550 700].
// The catalog has both an old /Dests dictionary and a two-level name tree with a loop in it
// and a leaf whose /Limits do not cover its keys.
std::string destinationsDocument() {
    pdftest::PdfBuilder b;
    const int catalog = b.reserve();
    const int tree = b.reserve();
    int page[4];
    const char* extra[4] = {"", "", "/Rotate 90", "/CropBox [50 100 550 700]"};
    for (int i = 0; i < 4; ++i)
        page[i] = b.add("<< /Type /Page /Parent " + ref(tree) + " /MediaBox [0 0 600 800] " + extra[i] + " >>");
    b.set(tree, "<< /Type /Pages /Kids [" + ref(page[0]) + " " + ref(page[1]) + " " + ref(page[2]) + " " +
                    ref(page[3]) + "] /Count 4 >>");
    const auto p = [&](int i) { return ref(page[i]); };

    const int root = b.reserve();
    const int betaDest = b.add("<< /D [" + p(3) + " /FitH 500] /S /GoTo >>");
    const int leaf1 = b.add("<< /Limits [(alpha) (beta)] /Names [(alpha) [" + p(0) + " /XYZ 72 720 2] (beta) " +
                            ref(betaDest) + "] >>");
    const int kid1 = b.add("<< /Limits [(alpha) (beta)] /Kids [" + ref(leaf1) + "] >>");
    const int kid2 = b.add("<< /Limits [(top) (zeta)] /Names [(top) [3 /FitV 150] (turned) [" + p(2) +
                           " /XYZ 30 null null] (zeta) [" + p(1) + " /FitR 110 220 10 20]] >>");
    const int loop = b.reserve();
    b.set(loop, "<< /Kids [" + ref(root) + " " + ref(loop) + "] >>");
    // Keys outside the node's /Limits: found only when the limits are not trusted.
    const int liar = b.add("<< /Limits [(x) (y)] /Names [(liar) [" + p(1) + " /Fit] "
                           "(\\376\\377\\000u\\000n\\000i) [" + p(0) + " /FitB] (nopage) [999 0 R /Fit] "
                           "(notapage) [" + ref(tree) + " /Fit] (empty) [] (bad) 42] >>");
    b.set(root, "<< /Kids [" + ref(kid1) + " " + ref(kid2) + " " + ref(loop) + " " + ref(liar) + "] >>");

    const int oldDict = b.add("<< /old [" + p(1) + " /XYZ 100 700 0] /oldDict << /D [" + p(2) + " /Fit] >> "
                              "/alpha [" + p(3) + " /Fit] >>");
    b.set(catalog, "<< /Type /Catalog /Pages " + ref(tree) + " /Names << /Dests " + ref(root) + " >> /Dests " +
                       ref(oldDict) + " >>");
    return b.build(catalog);
}

struct Expected {
    const char* name;
    int page;
    pdf::Destination::Fit fit;
    bool hasLeft, hasTop;
    float left, top, zoom, width, height;
};

TEST(NamedDestinations, FoundInTheTreeAndInTheOldDictionary) {
    using Fit = pdf::Destination::Fit;
    const Expected cases[] = {
        // XYZ with a zoom: the top is measured down from the page's top.
        {"alpha", 0, Fit::XYZ, true, true, 72, 80, 2, 0, 0},
        // A dictionary value with /D; the top is measured from the crop box.
        {"beta", 3, Fit::Width, false, true, 0, 200, 0, 0, 0},
        // An integer page, as remote forms give it; left from the crop box.
        {"top", 3, Fit::Height, true, false, 100, 0, 0, 0, 0},
        // On a page turned by 90 degrees a given left becomes a display top.
        {"turned", 2, Fit::XYZ, false, true, 0, 30, 0, 0, 0},
        // A rectangle given with its corners swapped.
        {"zeta", 1, Fit::Rect, true, true, 10, 580, 0, 100, 200},
        // Found only after /Limits that exclude them are ignored; one key is UTF-16 text.
        {"liar", 1, Fit::Page, false, false, 0, 0, 0, 0, 0},
        {"uni", 0, Fit::Page, false, false, 0, 0, 0, 0, 0},
        // The catalog's /Dests dictionary: an array, and a dictionary with /D. A zoom of 0 keeps the view's.
        {"old", 1, Fit::XYZ, true, true, 100, 100, 0, 0, 0},
        {"oldDict", 2, Fit::Page, false, false, 0, 0, 0, 0, 0},
    };
    auto doc = openBytes(destinationsDocument());
    ASSERT_TRUE(doc);
    for (const Expected& e : cases) {
        SCOPED_TRACE(e.name);
        pdf::Destination d;
        ASSERT_TRUE(doc->namedDestination(e.name, d));
        EXPECT_EQ(d.page, e.page);
        EXPECT_EQ(d.fit, e.fit);
        EXPECT_EQ(d.hasLeft, e.hasLeft);
        EXPECT_EQ(d.hasTop, e.hasTop);
        if (e.hasLeft) {
            EXPECT_NEAR(d.left, e.left, kTol);
        }
        if (e.hasTop) {
            EXPECT_NEAR(d.top, e.top, kTol);
        }
        EXPECT_NEAR(d.zoom, e.zoom, kTol);
        EXPECT_NEAR(d.width, e.width, kTol);
        EXPECT_NEAR(d.height, e.height, kTol);
    }
    // The tree comes before the old dictionary when both have a name.
    pdf::Destination d;
    ASSERT_TRUE(doc->namedDestination("alpha", d));
    EXPECT_EQ(d.page, 0);
    EXPECT_TRUE(hasWarning(*doc, "name tree visits a node twice"));
}

TEST(NamedDestinations, UnknownNamesAndUnusableValuesAreNotFound) {
    auto doc = openBytes(destinationsDocument());
    ASSERT_TRUE(doc);
    // Missing; a page that does not exist; an object that is not a page; an empty array; not a
    // destination at all; a prefix of a key; the empty name.
    for (const char* name : {"missing", "nopage", "notapage", "empty", "bad", "alph", ""}) {
        pdf::Destination d;
        d.page = 77;
        EXPECT_FALSE(doc->namedDestination(name, d)) << name;
        EXPECT_EQ(d.page, 77) << name;  // left as it was
    }
}

TEST(NamedDestinations, DocumentsWithoutDestinations) {
    auto plain = openBytes(pdftest::simpleDocument({{"", ""}}, "<< >>"));
    ASSERT_TRUE(plain);
    pdf::Destination d;
    EXPECT_FALSE(plain->namedDestination("alpha", d));

    // /Names and /Dests of the wrong types.
    pdftest::PdfBuilder b;
    const int page = b.reserve();
    const int tree = b.add("<< /Type /Pages /Kids [" + ref(page) + "] /Count 1 >>");
    b.set(page, "<< /Type /Page /Parent " + ref(tree) + " /MediaBox [0 0 100 100] >>");
    const int catalog = b.add("<< /Type /Catalog /Pages " + ref(tree) + " /Names [1 2] /Dests (x) >>");
    auto odd = openBytes(b.build(catalog));
    ASSERT_TRUE(odd);
    EXPECT_FALSE(odd->namedDestination("x", d));
}

TEST(NamedDestinations, DeepTreesStopAtTheDepthLimit) {
    // A chain of nodes, each the only kid of the one above, with the name at the bottom.
    auto chain = [](int levels) {
        pdftest::PdfBuilder b;
        const int page = b.reserve();
        const int tree = b.add("<< /Type /Pages /Kids [" + ref(page) + "] /Count 1 >>");
        b.set(page, "<< /Type /Page /Parent " + ref(tree) + " /MediaBox [0 0 100 100] >>");
        int below = b.add("<< /Names [(deep) [" + ref(page) + " /Fit]] >>");
        for (int i = 0; i < levels; ++i) below = b.add("<< /Kids [" + ref(below) + "] >>");
        const int catalog = b.add("<< /Type /Catalog /Pages " + ref(tree) + " /Names << /Dests " + ref(below) +
                                  " >> >>");
        return b.build(catalog);
    };
    pdf::Destination d;
    auto shallow = openBytes(chain(5));
    ASSERT_TRUE(shallow);
    EXPECT_TRUE(shallow->namedDestination("deep", d));
    auto deep = openBytes(chain(2000));
    ASSERT_TRUE(deep);
    EXPECT_FALSE(deep->namedDestination("deep", d));
}

}  // namespace
