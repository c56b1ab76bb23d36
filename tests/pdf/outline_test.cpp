// The document outline: nesting, open and closed entries, titles in the three text encodings,
// destinations given directly, by name and through actions, and damage: loops, entries that are
// not dictionaries, unresolvable destinations, depth and count limits.
#include <gtest/gtest.h>

#include <algorithm>

#include "api/document.h"
#include "open_bytes.h"
#include "pdf_builder.h"

namespace {

using pdftest::ref;

using pdftest::openBytes;

bool hasWarning(pdf::Document& doc, const std::string& part) {
    const auto& w = doc.warnings();
    return std::any_of(w.begin(), w.end(), [&](const std::string& s) { return s.find(part) != std::string::npos; });
}

// A document of three 600x800 pages with an outline: `entries(b, page, outlines, catalogExtra)`
// adds the entries (page(i) names page i, `outlines` is their parent) and returns the first
// one's number; it may add entries to the catalog through catalogExtra.
template <class Entries>
std::string withOutline(Entries entries) {
    pdftest::PdfBuilder b;
    const int catalog = b.reserve();
    const int tree = b.reserve();
    int page[3];
    for (int& p : page) p = b.add("<< /Type /Page /Parent " + ref(tree) + " /MediaBox [0 0 600 800] >>");
    b.set(tree, "<< /Type /Pages /Kids [" + ref(page[0]) + " " + ref(page[1]) + " " + ref(page[2]) + "] /Count 3 >>");
    const int outlines = b.reserve();
    std::string catalogExtra;
    const int first = entries(b, [&](int i) { return ref(page[i]); }, outlines, catalogExtra);
    b.set(outlines, "<< /Type /Outlines /First " + ref(first) + " >>");
    b.set(catalog, "<< /Type /Catalog /Pages " + ref(tree) + " /Outlines " + ref(outlines) + " " + catalogExtra + " >>");
    return b.build(catalog);
}

std::string titles(const std::vector<pdf::OutlineItem>& items) {
    std::string out;
    for (const auto& item : items) {
        if (!out.empty()) out += ",";
        for (char16_t c : item.title) out += c < 0x80 ? char(c) : '?';
        if (!item.children.empty()) out += "(" + titles(item.children) + ")";
    }
    return out;
}

TEST(Outline, NestedEntriesWithTitlesAndDestinations) {
    const std::string bytes = withOutline(
        [](pdftest::PdfBuilder& b, auto page, int parent, std::string& catalogExtra) {
            const int one = b.reserve(), two = b.reserve(), oneA = b.reserve(), oneB = b.reserve(),
                      twoA = b.reserve(), bad = b.reserve(), dictDest = b.reserve();
            // PDFDocEncoding: 0x8D and 0x8E are the curved double quotes; a line break in it.
            b.set(one, "<< /Title (\\215One\\216\\nline) /Parent " + ref(parent) + " /First " + ref(oneA) +
                           " /Last " + ref(oneB) + " /Count 2 /Next " + ref(two) + " /Dest [" + page(0) +
                           " /XYZ 72 700 0] >>");
            // UTF-16BE with a character outside the BMP (U+1D11E) and a CJK one; a named string.
            b.set(oneA, "<< /Title <FEFF0041D834DD1E4E2D> /Parent " + ref(one) + " /Next " + ref(oneB) +
                            " /Dest (chapter) >>");
            // A GoTo action whose destination is a name object in the catalog's /Dests.
            b.set(oneB, "<< /Title (B) /Parent " + ref(one) + " /A << /S /GoTo /D /old >> >>");
            // UTF-8 with its mark; closed (negative /Count); a link out leads nowhere here.
            b.set(two, "<< /Title <EFBBBF54776FC3A9> /Parent " + ref(parent) + " /First " + ref(twoA) +
                           " /Count -1 /Next " + ref(bad) + " /A << /S /URI /URI (http://example.invalid) >> >>");
            b.set(twoA, "<< /Title (Two A) /Parent " + ref(two) + " /Dest " + ref(dictDest) + " >>");
            b.set(dictDest, "<< /D [2 /Fit] >>");
            // A page that does not exist and no title: kept, leading nowhere, with a warning.
            b.set(bad, "<< /Parent " + ref(parent) + " /Dest [999 0 R /Fit] >>");
            const int names = b.add("<< /Names [(chapter) [" + page(1) + " /FitH 600]] >>");
            catalogExtra = "/Names << /Dests " + ref(names) + " >> /Dests << /old [2 /XYZ null 500 null] >>";
            return one;
        });
    auto doc = openBytes(bytes);
    ASSERT_TRUE(doc);
    const auto items = doc->outline();
    EXPECT_EQ(titles(items), "?One? line(A???,B),Two?(Two A),");
    ASSERT_EQ(items.size(), 3u);

    const pdf::OutlineItem& one = items[0];
    EXPECT_EQ(one.title, u"\u201COne\u201D line");
    EXPECT_TRUE(one.open);
    EXPECT_EQ(one.destination.page, 0);
    EXPECT_EQ(one.destination.fit, pdf::Destination::Fit::XYZ);
    EXPECT_NEAR(one.destination.top, 100, 1e-3);
    ASSERT_EQ(one.children.size(), 2u);
    EXPECT_EQ(one.children[0].title, u"A\U0001D11E\u4E2D");
    EXPECT_EQ(one.children[0].destination.page, 1);
    EXPECT_EQ(one.children[0].destination.fit, pdf::Destination::Fit::Width);
    EXPECT_NEAR(one.children[0].destination.top, 200, 1e-3);
    EXPECT_FALSE(one.children[0].open);
    EXPECT_EQ(one.children[1].destination.page, 2);
    EXPECT_NEAR(one.children[1].destination.top, 300, 1e-3);

    const pdf::OutlineItem& two = items[1];
    EXPECT_EQ(two.title, u"Two\u00E9");
    EXPECT_FALSE(two.open);
    EXPECT_EQ(two.destination.page, -1);
    ASSERT_EQ(two.children.size(), 1u);
    EXPECT_EQ(two.children[0].destination.page, 2);
    EXPECT_EQ(two.children[0].destination.fit, pdf::Destination::Fit::Page);

    EXPECT_TRUE(items[2].title.empty());
    EXPECT_EQ(items[2].destination.page, -1);
    EXPECT_TRUE(hasWarning(*doc, "destination cannot be resolved"));
}

TEST(Outline, LoopsAndBadEntriesAreCut) {
    // a -> b -> a along /Next; b's child is a again.
    const std::string bytes = withOutline([](pdftest::PdfBuilder& b, auto page, int parent, std::string&) {
        const int a = b.reserve(), bb = b.reserve();
        b.set(a, "<< /Title (a) /Parent " + ref(parent) + " /Next " + ref(bb) + " /Dest [" + page(0) + " /Fit] >>");
        b.set(bb, "<< /Title (b) /Parent " + ref(parent) + " /Next " + ref(a) + " /First " + ref(a) +
                      " /Count 1 >>");
        return a;
    });
    auto doc = openBytes(bytes);
    ASSERT_TRUE(doc);
    EXPECT_EQ(titles(doc->outline()), "a,b");
    EXPECT_TRUE(hasWarning(*doc, "outline visits an entry twice"));

    const std::string notDict = withOutline([](pdftest::PdfBuilder& b, auto, int, std::string&) {
        const int c = b.reserve(), d = b.reserve();
        b.set(c, "<< /Title (c) /Next " + ref(d) + " >>");
        b.set(d, "[1 2 3]");
        return c;
    });
    auto doc2 = openBytes(notDict);
    ASSERT_TRUE(doc2);
    EXPECT_EQ(titles(doc2->outline()), "c");
    EXPECT_TRUE(hasWarning(*doc2, "outline entry is not a dictionary"));
}

// A chain of `levels` entries, each the only child of the one before, and `siblings` entries
// after the first one on the top level.
std::string deepAndWide(int levels, int siblings) {
    return withOutline([&](pdftest::PdfBuilder& b, auto, int, std::string&) {
        int below = 0;
        for (int i = levels; i >= 1; --i)
            below = b.add("<< /Title (L" + std::to_string(i) + ") " + (below ? "/First " + ref(below) : "") + " >>");
        int next = 0;
        for (int i = siblings; i >= 1; --i)
            next = b.add("<< /Title (S" + std::to_string(i) + ") " + (next ? "/Next " + ref(next) : "") + " >>");
        return b.add("<< /Title (top) /First " + ref(below) + (next ? " /Next " + ref(next) : "") + " >>");
    });
}

TEST(Outline, DepthAndCountStopAtTheLimits) {
    struct Case {
        const char* what;
        int depth;
        std::size_t items;
        const char* titles;
        const char* warning;
    };
    const Case cases[] = {
        {"within the limits", 64, 1000, "top(L1(L2(L3))),S1,S2,S3", nullptr},
        {"too deep", 3, 1000, "top(L1(L2)),S1,S2,S3", "nested too deeply"},
        {"too many", 64, 5, "top(L1(L2(L3))),S1", "too many entries"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pdf::Limits limits;
        limits.maxOutlineDepth = c.depth;
        limits.maxOutlineItems = c.items;
        auto doc = openBytes(deepAndWide(3, 3), limits);
        ASSERT_TRUE(doc);
        EXPECT_EQ(titles(doc->outline()), c.titles);
        if (c.warning) EXPECT_TRUE(hasWarning(*doc, c.warning));
    }
    // The default limits on a hostile depth: no overflow of the stack, the top kept.
    auto deep = openBytes(deepAndWide(5000, 0));
    ASSERT_TRUE(deep);
    const auto items = deep->outline();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(hasWarning(*deep, "nested too deeply"));
}

TEST(Outline, DocumentsWithoutOne) {
    auto plain = openBytes(pdftest::simpleDocument({{"", ""}}, "<< >>"));
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->outline().empty());
    // /Outlines of the wrong type, and one without entries.
    for (const char* outlines : {"/Outlines 5", "/Outlines << /Type /Outlines >>", "/Outlines << /First 77 0 R >>"}) {
        SCOPED_TRACE(outlines);
        pdftest::PdfBuilder b;
        const int page = b.reserve();
        const int tree = b.add("<< /Type /Pages /Kids [" + ref(page) + "] /Count 1 >>");
        b.set(page, "<< /Type /Page /Parent " + ref(tree) + " /MediaBox [0 0 100 100] >>");
        const int catalog = b.add("<< /Type /Catalog /Pages " + ref(tree) + " " + outlines + " >>");
        auto doc = openBytes(b.build(catalog));
        ASSERT_TRUE(doc);
        EXPECT_TRUE(doc->outline().empty());
    }
}

}  // namespace
