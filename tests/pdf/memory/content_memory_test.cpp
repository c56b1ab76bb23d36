// Peak memory while reading hostile content streams, counted by this program's own allocator:
// streams that inflate to a GiB or more are read as they decode, and what a page's content
// holds at once stays under Limits::maxContentBuffered whatever the streams hold.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "api/document.h"
#include "draw_recorder.h"
#include "inflate_bomb.h"
#include "pdf_builder.h"

namespace {
std::atomic<std::size_t> gLive{0}, gPeak{0};

// Every allocation carries its size in front, so that a release can count it off.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* counted(std::size_t n) {
    void* p = std::malloc(n + kHeader);
    if (!p) throw std::bad_alloc();
    *static_cast<std::size_t*>(p) = n;
    const std::size_t live = gLive += n;
    for (std::size_t peak = gPeak; live > peak && !gPeak.compare_exchange_weak(peak, live);) {}
    return static_cast<char*>(p) + kHeader;
}

void uncounted(void* p) {
    if (!p) return;
    char* base = static_cast<char*>(p) - kHeader;
    gLive -= *reinterpret_cast<std::size_t*>(base);
    std::free(base);
}
}  // namespace

void* operator new(std::size_t n) { return counted(n); }
void* operator new[](std::size_t n) { return counted(n); }
void operator delete(void* p) noexcept { uncounted(p); }
void operator delete[](void* p) noexcept { uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { uncounted(p); }

namespace {

using pdftest::inflateBomb;
using pdftest::PdfBuilder;
using pdftest::ref;
using pdftest::stream;

constexpr std::size_t kGiB = 1024;  // in MiB, as inflateBomb counts
const std::string kText = "\nBT /F1 12 Tf 10 50 Td (after the blanks) Tj ET\n";
const std::string kFont = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";

std::string flate(const std::string& data) { return stream("/Filter /FlateDecode", data); }

// One page; `contents` is its /Contents value, `extra` what its resources hold besides /F1,
// `objects` come first so that both can refer to them by number (the font is the last).
std::string onePage(const std::vector<std::string>& objects, const std::string& contents,
                    const std::string& extra = "") {
    PdfBuilder b;
    for (const std::string& o : objects) b.add(o);
    const int font = b.add(kFont);
    const int catalog = b.reserve(), tree = b.reserve();
    const int page = b.add("<< /Type /Page /Parent " + ref(tree) + " /MediaBox [0 0 200 100] /Contents " +
                           contents + " /Resources << /Font << /F1 " + ref(font) + " >> " + extra + " >> >>");
    b.set(catalog, "<< /Type /Catalog /Pages " + ref(tree) + " >>");
    b.set(tree, "<< /Type /Pages /Kids [" + ref(page) + "] /Count 1 >>");
    return b.build(catalog);
}

struct Case {
    const char* what;
    std::string pdf;
    const char* text;  // expected in the document's text; null: none asked for
    bool draw = false;  // read by drawing the page (glyph procedures run only then)
};

std::vector<Case> cases() {
    const std::string bomb = inflateBomb(' ', kGiB, kText);
    const std::string quarter = inflateBomb(' ', kGiB / 4, kText);
    std::vector<Case> c;
    c.push_back({"a stream of 1 GiB of blanks, then text", onePage({flate(bomb)}, ref(1)), "after the blanks"});
    c.push_back({"the same through two Flate filters: a file of a few KiB",
                 onePage({stream("/Filter [/FlateDecode /FlateDecode]", pdftest::deflateWhole(bomb))}, ref(1)),
                 "after the blanks"});
    // The same stream twice: the second reading is where the decoded-stream cache keeps streams.
    c.push_back({"an array of streams", onePage({flate(quarter), stream("", "BT /F1 9 Tf 10 20 Td (end) Tj ET")},
                                                "[" + ref(1) + " " + ref(1) + " " + ref(2) + "]"),
                 "end"});
    c.push_back({"a form run twice",
                 onePage({stream("/Type /XObject /Subtype /Form /BBox [0 0 200 100] /Filter /FlateDecode", quarter),
                          stream("", "/Fm Do q 1 0 0 1 0 -30 cm /Fm Do Q")},
                         ref(2), "/XObject << /Fm " + ref(1) + " >>"),
                 "after the blanks"});
    c.push_back({"a glyph procedure",
                 onePage({flate(inflateBomb(' ', kGiB / 4, "1000 0 d0 0 0 m 900 900 l S")),
                          "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0]"
                          " /CharProcs << /a " + ref(1) + " >> /Encoding << /Differences [97 /a] >>"
                          " /FirstChar 97 /LastChar 97 /Widths [1000] >>",
                          stream("", "BT /T3 12 Tf 10 10 Td (a) Tj ET")},
                         ref(3), "/Font << /F1 4 0 R /T3 " + ref(2) + " >>"),
                 nullptr, true});
    // Items too long for memory: a string of 100 MiB ends the stream; an array of 6 million
    // numbers is cut, and what follows it is still read.
    c.push_back({"one string token of 100 MiB",
                 onePage({flate(inflateBomb('a', 100, ") Tj"))}, ref(1)), nullptr});
    std::string numbers = "[";
    for (int i = 0; i < 6000000; ++i) numbers += "0 ";
    c.push_back({"an array of 6 million numbers", onePage({flate(pdftest::deflateWhole(numbers + "] TJ" + kText))}, ref(1)),
                 "after the blanks"});
    return c;
}

TEST(ContentMemory, HostileStreamsStayUnderTheBound) {
    const pdf::Limits limits;
    for (const Case& c : cases()) {
        const std::size_t before = gLive;
        gPeak = before;
        {
            auto opened = pdf::Document::openMemory(c.pdf, limits);
            ASSERT_TRUE(opened) << c.what;
            pdf::Document& doc = *opened.value;
            if (c.draw) {
                pdftest::DrawRecorder sink;
                doc.drawPage(0, sink);
                EXPECT_EQ(sink.paths.size(), 1u) << c.what << ": the path after the blanks is drawn";
            } else {
                const std::string text = doc.textUtf8();
                if (c.text) EXPECT_NE(text.find(c.text), std::string::npos) << c.what << ": " << text;
            }
        }
        const std::size_t peak = gPeak - before;
        EXPECT_LT(peak, limits.maxContentBuffered) << c.what;
        std::printf("%-60s peak %6.1f MiB\n", c.what, peak / 1048576.0);
    }
}

}  // namespace
