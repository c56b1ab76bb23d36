// PdfFile: opening healthy, updated, damaged and hostile files; resolution and decoding.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "core/file.h"
#include "fixtures/core/pdf_builder.h"

using namespace pdf;
using testpdf::Builder;
using testpdf::deflate;

namespace {

// Copies the bytes into a shared buffer, because PdfFile::open takes shared ownership of its
// input. No password is passed, so encrypted files open here only if an empty one will do.
OpenResult<PdfFile> openBytes(const std::string& s, const Limits& lim = {}) {
    return PdfFile::open(std::make_shared<const std::string>(s), lim);
}

std::string readFixture(const std::string& name) {
    // Binary mode keeps line endings as they are; translating them would shift every offset in the
    // file. A missing fixture gives an empty string, so it shows up later as a failed open and not
    // here.
    std::ifstream f(std::string(FIXTURE_DIR) + "/core/" + name, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Page 1's content, decoded, through Root/Pages/Kids: the path every later stage takes.
std::string firstPageContent(PdfFile& f) {
    Object root = f.get(f.trailer(), "Root");
    Object pages = f.get(root.dict(), "Pages");
    Object kids = f.get(pages.dict(), "Kids");
    // A marker of its own keeps a lost page tree apart from a page whose content decodes to
    // nothing.
    if (kids.array().empty()) return "<no kids>";
    // An array element is taken as it stands, here a reference, so it has to be resolved by hand
    // before its dictionary is read.
    Object page = f.resolve(kids.array()[0]);
    return f.decode(f.get(page.dict(), "Contents"));
}

std::string healthy() {
    // Objects 1 to 4 plus the free entry 0 make /Size 5. The damage tests below cut and patch this
    // text by searching for "xref\n", "startxref\n" and "trailer", so they depend on the layout
    // the builder writes.
    Builder b = testpdf::onePage();
    b.startxref(b.table("<< /Size 5 /Root 1 0 R >>"));
    return b.bytes();
}

}  // namespace

TEST(CoreFile, OpensClassicTable) {
    auto r = openBytes(healthy());
    ASSERT_TRUE(r) << describe(r.error);
    EXPECT_FALSE(r.value->encrypted());
    EXPECT_EQ(r.value->objectCount(), 5u);
    EXPECT_EQ(firstPageContent(*r.value), "BT (Hello) Tj ET");
    // A sound file must give no warnings. The repair tests rely on the opposite, so together they
    // show whether the normal path or the repair path ran.
    EXPECT_TRUE(r.value->warnings().empty());
}

TEST(CoreFile, OpenErrorsAreTyped) {
    struct Case { const char* what; std::shared_ptr<const std::string> bytes; OpenError want; };
    auto s = [](std::string v) { return std::make_shared<const std::string>(std::move(v)); };
    // A header decides between NotPdf and Damaged: without "%PDF-" the input is not a PDF, with it
    // but without a usable page tree it is a broken one. The binary junk passes its length of 16
    // because the literal contains zero bytes, at which the string would otherwise end.
    const std::vector<Case> cases = {
        {"no data", nullptr, OpenError::Io},
        {"empty", s(""), OpenError::NotPdf},
        {"plain text", s("hello, this is not a document\n"), OpenError::NotPdf},
        {"binary junk", s(std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)), OpenError::NotPdf},
        {"header only", s("%PDF-1.4\n"), OpenError::Damaged},
        {"objects but no catalog or pages", s("%PDF-1.4\n1 0 obj\n<< /A 1 >>\nendobj\n"), OpenError::Damaged},
        {"user password", s(readFixture("user_password.pdf")), OpenError::NeedsPassword},
        {"user password, RC4", s(readFixture("user_password_rc4.pdf")), OpenError::NeedsPassword},
    };
    for (const auto& c : cases) {
        // Calls PdfFile::open directly, since the first case needs a null pointer and openBytes
        // cannot produce one.
        auto r = PdfFile::open(c.bytes);
        EXPECT_FALSE(r) << c.what;
        EXPECT_EQ(r.error, c.want) << c.what << ": " << describe(r.error) << " / " << r.detail;
    }
}

TEST(CoreFile, UnknownSecurityHandlerIsUnsupported) {
    Builder b = testpdf::onePage();
    // /V and /R have ordinary values, so it is the handler name that must lead to the refusal. The
    // result is Unsupported and not NeedsPassword, as no password could help.
    b.object(5, "<< /Filter /FancyDRM /V 2 /R 3 >>");
    b.startxref(b.table("<< /Size 6 /Root 1 0 R /Encrypt 5 0 R /ID [<00> <00>] >>"));
    auto r = openBytes(b.bytes());
    EXPECT_EQ(r.error, OpenError::Unsupported);
}

TEST(CoreFile, JunkBeforeHeaderShiftsOffsets) {
    // Written offsets relative to the header, and (second case) absolute ones.
    std::string junk = "From: someone\r\nSubject: a file\r\n\r\n";
    // The offsets in this file were computed before the junk went in front, so each is too small
    // by the length of the junk. The builder below starts with the junk already in place and
    // therefore writes offsets counted from byte 0.
    std::string relative = junk + healthy();
    Builder b(junk + "%PDF-1.7\n");
    b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.object(3, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>");
    b.stream(4, "", "BT (abs) Tj ET");
    b.startxref(b.table("<< /Size 5 /Root 1 0 R >>"));
    // Both ways of counting occur, and the reader must settle on the right one by itself.
    for (const std::string& bytes : {relative, b.bytes()}) {
        auto r = openBytes(bytes);
        ASSERT_TRUE(r);
        EXPECT_NE(firstPageContent(*r.value), "");
        EXPECT_NE(firstPageContent(*r.value), "<no kids>");
    }
}

TEST(CoreFile, RepairsDamagedCrossReference) {
    struct Case { const char* what; std::function<std::string()> make; };
    const std::vector<Case> cases = {
        {"object offsets wrong, table found", [] {
             // Bytes inserted above the objects: every entry lies, startxref is then fixed up.
             std::string s = healthy();
             const std::string pad = "% padding that moves every object down\n";
             // Position 9 is just after the header line, so the header stays first and all the
             // objects move.
             s.insert(9, pad);
             std::size_t p = s.rfind("startxref\n") + 10;
             // Searching from the front finds the table, not the "xref\n" inside "startxref\n",
             // which comes later. The table is thus found while its entries still point 39 bytes
             // too low.
             return s.substr(0, p) + std::to_string(s.find("xref\n")) + "\n%%EOF\n";
         }},
        {"everything shifted", [] {
             std::string s = healthy();
             // Here startxref is left alone as well, so neither the table nor the objects are
             // where the file says.
             s.insert(9, "% padding that moves every object down\n");
             return s;
         }},
        {"no xref, no trailer, no startxref", [] {
             std::string s = healthy();
             return s.substr(0, s.find("xref\n"));
         }},
        {"trailer cut off mid-table", [] {
             std::string s = healthy();
             // 40 bytes cover "xref\n0 5\n" (9), one full entry (20) and 11 bytes of the next, so
             // the cut falls inside an entry and the trailer is gone.
             return s.substr(0, s.find("xref\n") + 40);
         }},
        {"startxref points into nowhere", [] {
             std::string s = healthy();
             std::size_t p = s.rfind("startxref\n") + 10;
             // The 10 is the length of "startxref\n"; the number put after it lies far beyond the
             // end of the file.
             return s.substr(0, p) + "99999999\n%%EOF\n";
         }},
        {"trailer without Root", [] {
             Builder b = testpdf::onePage();
             // The table is correct, but nothing names the catalog, so it has to be found among
             // the objects.
             b.startxref(b.table("<< /Size 5 >>"));
             return b.bytes();
         }},
    };
    for (const auto& c : cases) {
        auto r = openBytes(c.make());
        ASSERT_TRUE(r) << c.what << ": " << describe(r.error);
        EXPECT_EQ(firstPageContent(*r.value), "BT (Hello) Tj ET") << c.what;
        // Repair must succeed and also leave a trace: a caller can tell a mended file from a sound
        // one by its warnings.
        EXPECT_FALSE(r.value->warnings().empty()) << c.what;
    }
}

TEST(CoreFile, RepairPrefersLastDefinitionAndFindsPagesWithoutCatalog) {
    Builder b = testpdf::onePage("old");
    // Same number and generation as the first object 4, so with no table to choose between them,
    // position in the file decides.
    b.stream(4, "/Filter /FlateDecode", deflate("BT (new) Tj ET"));  // redefined later in the file
    auto r = openBytes(b.bytes());  // no table at all
    ASSERT_TRUE(r);
    EXPECT_EQ(firstPageContent(*r.value), "BT (new) Tj ET");

    // There is no object 1 and no catalog at all; the page tree has to be recognised from its
    // /Type /Pages.
    Builder c;
    c.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    c.object(3, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>");
    c.stream(4, "", "BT (orphan) Tj ET");
    auto r2 = openBytes(c.bytes());
    ASSERT_TRUE(r2) << describe(r2.error);
    EXPECT_EQ(firstPageContent(*r2.value), "BT (orphan) Tj ET");
}

TEST(CoreFile, StreamLengthProblems) {
    struct Case { const char* what; std::string lengthEntry; std::string lengthObject; };
    // 14 bytes long, which is the correct /Length in the cases below.
    const std::string data = "BT (len) Tj ET";
    const std::vector<Case> cases = {
        {"correct", "/Length 14", ""},
        {"too long", "/Length 9999", ""},
        {"too short", "/Length 3", ""},
        {"missing", "", ""},
        {"negative", "/Length -5", ""},
        {"indirect", "/Length 9 0 R", "14"},
        {"indirect and wrong", "/Length 9 0 R", "2"},
        {"indirect to nothing", "/Length 8 0 R", ""},
    };
    for (const auto& c : cases) {
        Builder b;
        b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        b.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        b.object(3, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>");
        // Written as a plain object so that the test controls the /Length entry. The line break
        // before endstream is not part of the data, and a reader that searches for endstream has
        // to drop it.
        b.object(4, "<< " + c.lengthEntry + " >>\nstream\r\n" + data + "\r\nendstream");
        // The length object comes after the stream that needs it, so the length can only be looked
        // up through the table. Object 8 is never written, which makes "/Length 8 0 R" a reference
        // to nothing.
        if (!c.lengthObject.empty()) b.object(9, c.lengthObject);
        b.startxref(b.table("<< /Size 10 /Root 1 0 R >>"));
        auto r = openBytes(b.bytes());
        ASSERT_TRUE(r) << c.what;
        // The exact comparison catches both kinds of error: trusting /Length 3 would give "BT ",
        // and a careless search for endstream would leave "\r\n" at the end.
        EXPECT_EQ(firstPageContent(*r.value), data) << c.what;
    }
}

TEST(CoreFile, IncrementalUpdatesAndPrevChain) {
    Builder b = testpdf::onePage("v1");
    std::size_t t1 = b.table("<< /Size 5 /Root 1 0 R /Info 9 0 R >>");
    b.startxref(t1);
    b.stream(4, "/Filter /FlateDecode", deflate("BT (v2) Tj ET"));
    // The newer section names the older one by its offset. Both define object 4, and the section
    // reached first, the newer one, must win.
    std::size_t t2 = b.table("<< /Size 5 /Root 1 0 R /Prev " + std::to_string(t1) + " >>", false);
    b.startxref(t2);
    auto r = openBytes(b.bytes());
    ASSERT_TRUE(r);
    EXPECT_EQ(firstPageContent(*r.value), "BT (v2) Tj ET");
    EXPECT_TRUE(r.value->trailer().has("Info"));  // keys of older trailers still count

    // /Prev pointing at itself: a loop, not a hang.
    Builder c = testpdf::onePage();
    // The offset is noted before the table is written, because the table's own /Prev has to
    // contain it.
    std::size_t at = c.size();
    c.table("<< /Size 5 /Root 1 0 R /Prev " + std::to_string(at) + " >>");
    c.startxref(at);
    auto r2 = openBytes(c.bytes());
    ASSERT_TRUE(r2);
    EXPECT_EQ(firstPageContent(*r2.value), "BT (Hello) Tj ET");
}

TEST(CoreFile, TableStartingAtOneIsShifted) {
    std::string s = healthy();
    std::size_t p = s.find("xref\n0 5\n");
    // The subsection now claims to start at object 1 while its first entry is still the free entry
    // of object 0, so taken literally each object gets its predecessor's offset. The replacement
    // has the same length, which keeps all the offsets valid.
    s.replace(p, 9, "xref\n1 5\n");
    auto r = openBytes(s);
    ASSERT_TRUE(r);
    EXPECT_EQ(firstPageContent(*r.value), "BT (Hello) Tj ET");
}

namespace {
// A cross-reference stream over objects 0..n with field widths 1 2 1, PNG-Up predicted when asked.
std::string xrefStreamFile(bool predictor, bool hybrid) {
    Builder b = testpdf::onePage("xs");
    // Object 5: an object stream holding objects 6 and 7.
    std::string objs = "<< /Marker (in object stream) >> 42";
    // Pairs of object number and offset, counted from /First: object 6 at 0 and object 7 at 33,
    // just past the 32 bytes of the dictionary and one space. Changing objs means recounting the
    // 33.
    std::string header = "6 0 7 33 ";
    b.stream(5, "/Type /ObjStm /N 2 /First " + std::to_string(header.size()), header + objs);
    // A row's position is its object number, so the order of the pushes matters. Type 0 is free,
    // type 1 gives an offset and a generation, type 2 the containing object stream and an index in
    // it.
    std::vector<std::array<unsigned, 3>> rows = {{0, 0, 255}};
    for (int i = 1; i <= 5; ++i) rows.push_back({1, static_cast<unsigned>(b.offsetOf(i)), 0});
    rows.push_back({2, 5, 0});
    rows.push_back({2, 5, 1});
    // Taken before the stream is added, because the stream must list its own offset as object 8.
    std::size_t xrefAt = b.size();
    rows.push_back({1, static_cast<unsigned>(xrefAt), 0});  // the xref stream itself, object 8
    std::string raw;
    std::string prev(4, '\0');
    for (const auto& r : rows) {
        // The offset is stored in two bytes, high byte first, so this layout works for files below
        // 64 KiB.
        std::string row = {static_cast<char>(r[0]), static_cast<char>(r[1] >> 8), static_cast<char>(r[1]),
                           static_cast<char>(r[2])};
        if (predictor) {
            raw += '\x02';  // PNG Up
            // Each byte is stored as its difference from the row above, modulo 256, with zeros
            // above the first row. The last field going from 255 to 0, for instance, is stored as
            // 1.
            for (int k = 0; k < 4; ++k) raw += static_cast<char>(row[k] - prev[k]);
            prev = row;
        } else {
            raw += row;
        }
    }
    std::string dict = "/Type /XRef /Size 9 /W [1 2 1] /Root 1 0 R /Filter /FlateDecode";
    // Four columns are the 1 + 2 + 1 bytes of /W; the filter byte in front of each row is not
    // counted.
    if (predictor) dict += " /DecodeParms << /Predictor 12 /Columns 4 >>";
    b.stream(8, dict, deflate(raw));
    if (!hybrid) {
        b.startxref(xrefAt);
        return b.bytes();
    }
    // Hybrid: a classic table for 1..4 whose trailer names the stream for the rest.
    std::string s = b.bytes();
    std::size_t tableAt = s.size();
    // Objects 5..8 are listed as free, the way hybrid writers hide them from old readers.
    s += "xref\n0 9\n0000000000 65535 f \n";
    for (int i = 1; i <= 4; ++i) {
        char buf[32];
        // Each entry must be exactly 20 bytes, so the space before the line break is part of the
        // format.
        std::snprintf(buf, sizeof buf, "%010zu 00000 n \n", b.offsetOf(i));
        s += buf;
    }
    for (int i = 5; i <= 8; ++i) s += "0000000000 00001 f \n";
    // Here startxref leads to the classic table, and the stream is reachable only through
    // /XRefStm. Objects 6 and 7 are free according to the table, so they can be found only if the
    // stream is read too.
    s += "trailer\n<< /Size 9 /Root 1 0 R /XRefStm " + std::to_string(xrefAt) + " >>\nstartxref\n" +
         std::to_string(tableAt) + "\n%%EOF\n";
    return s;
}
}  // namespace

TEST(CoreFile, CrossReferenceStreamsAndObjectStreams) {
    struct Case { const char* what; bool predictor, hybrid; };
    for (const Case& c : {Case{"plain", false, false}, Case{"png predictor", true, false}, Case{"hybrid", true, true}}) {
        auto r = openBytes(xrefStreamFile(c.predictor, c.hybrid));
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(firstPageContent(*r.value), "BT (xs) Tj ET") << c.what;
        // Object 6 sits at index 0 and object 7 at index 1 of the object stream. Asking for both
        // checks the header offsets, since a wrong one would land inside the dictionary.
        Object six = r.value->object(Ref{6, 0});
        EXPECT_EQ(six["Marker"].str(), "in object stream") << c.what;
        EXPECT_EQ(r.value->object(Ref{7, 0}).integer(), 42) << c.what;
        // The first warning is read only when the check fails, and then there is at least one.
        EXPECT_TRUE(r.value->warnings().empty()) << c.what << ": " << r.value->warnings()[0];
    }
}

TEST(CoreFile, ReferenceCyclesAndMissingObjects) {
    Builder b = testpdf::onePage();
    // Objects 5 and 6 refer to each other, and 7 refers to itself. Following such a chain must end
    // in null, not in endless recursion.
    b.object(5, "6 0 R");
    b.object(6, "5 0 R");
    b.object(7, "7 0 R");
    b.startxref(b.table("<< /Size 8 /Root 1 0 R >>"));
    auto r = openBytes(b.bytes());
    ASSERT_TRUE(r);
    EXPECT_TRUE(r.value->object(Ref{5, 0}).isNull());
    EXPECT_TRUE(r.value->object(Ref{7, 0}).isNull());
    EXPECT_TRUE(r.value->object(Ref{123456, 0}).isNull());
    // Numbers outside the table, on either side, give null like a missing object, so references
    // can be followed without a range check first.
    EXPECT_TRUE(r.value->object(Ref{-1, 0}).isNull());
    // Decoding something that is not a stream gives empty bytes instead of failing.
    EXPECT_TRUE(r.value->decode(Object::integer(3)).empty());
}

TEST(CoreFile, EncryptedFixturesDecrypt) {
    // All of these must open without a password being given, across both ciphers and several key
    // lengths and revisions.
    for (const char* name : {"rc4_40.pdf", "rc4_128.pdf", "aes_128.pdf", "aes_256_r5.pdf", "aes_256_r6.pdf", "owner_empty_r6.pdf",
                             "object_streams_aes.pdf"}) {
        auto r = openBytes(readFixture(name));
        ASSERT_TRUE(r) << name << ": " << describe(r.error) << " " << r.detail;
        EXPECT_TRUE(r.value->encrypted()) << name;
        EXPECT_EQ(firstPageContent(*r.value), "BT /F1 12 Tf 72 712 Td (Hello encrypted world) Tj ET\n") << name;
        // Strings and streams are decrypted separately, so the title is checked in addition to the
        // page content.
        Object info = r.value->get(r.value->trailer(), "Info");
        EXPECT_EQ(info["Title"].str(), "Secret title") << name;
    }
}

TEST(CoreFile, PasswordsOpenAsUserOrOwner) {
    // user_password*.pdf: user "secret", owner "owner"; owner_empty_r6.pdf: user "secret", owner "".
    struct Case {
        const char* file;
        std::string password;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"user_password.pdf", "secret", true},       {"user_password.pdf", "owner", true},
        {"user_password.pdf", "Secret", false},      {"user_password.pdf", "", false},
        {"user_password_rc4.pdf", "secret", true},   {"user_password_rc4.pdf", "owner", true},
        {"user_password_rc4.pdf", "secret!", false}, {"user_password_rc4.pdf", "", false},
        // A password typed for a document that needs none still opens it.
        {"owner_empty_r6.pdf", "whatever", true},    {"rc4_128.pdf", "whatever", true},
    };
    for (const Case& c : cases) {
        // The braces stand for default limits, which come before the password in the parameter
        // list.
        auto r = PdfFile::open(std::make_shared<const std::string>(readFixture(c.file)), {}, c.password);
        // An ASSERT, because the branch below uses r.value if opening was expected to work.
        ASSERT_EQ(bool(r), c.opens) << c.file << " / '" << c.password << "': " << r.detail;
        if (c.opens) {
            EXPECT_EQ(firstPageContent(*r.value), "BT /F1 12 Tf 72 712 Td (Hello encrypted world) Tj ET\n") << c.file;
        } else {
            EXPECT_EQ(r.error, OpenError::NeedsPassword) << c.file;
            // Whether a password was given at all is what the user needs to hear.
            EXPECT_NE(r.detail.find(c.password.empty() ? "no password" : "password given"), std::string::npos) << r.detail;
        }
    }
}

TEST(CoreFile, ClearTextMetadataIsNotDecrypted) {
    const std::string xmp = "<x:xmpmeta xmlns:x='urn:test:meta/'><dc:title>Plain metadata</dc:title></x:xmpmeta>";
    // The same text is expected from all three files, so neither decrypting metadata every time
    // nor leaving it alone every time would do.
    for (const char* name : {"aes_128_clear_metadata.pdf", "aes_128.pdf", "source.pdf"}) {
        auto r = openBytes(readFixture(name));
        ASSERT_TRUE(r) << name;
        Object root = r.value->get(r.value->trailer(), "Root");
        EXPECT_EQ(r.value->decode(r.value->get(root.dict(), "Metadata")), xmp) << name;
    }
}

TEST(CoreFile, ObjectStreamFixture) {
    auto r = openBytes(readFixture("object_streams.pdf"));
    ASSERT_TRUE(r);
    EXPECT_EQ(firstPageContent(*r.value), "BT /F1 12 Tf 72 712 Td (Hello encrypted world) Tj ET\n");
    EXPECT_EQ(r.value->get(r.value->trailer(), "Info")["Title"].str(), "Secret title");
}

TEST(CoreFile, DecodeLimitsStopZipBombs) {
    const std::string zeros(4 << 20, '\0');
    Builder b;
    b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.object(3, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>");
    b.stream(4, "/Filter /FlateDecode", deflate(zeros));
    b.stream(5, "/Filter /FlateDecode", deflate(zeros));
    b.startxref(b.table("<< /Size 6 /Root 1 0 R >>"));
    Limits lim;
    // One stream may decode to 1 MiB and the whole file to 1.5 MiB, while each stream inflates to
    // 4 MiB. The first decode stops at its own limit and leaves 0.5 MiB, where the second stops.
    // The totals add up across calls, so the order of the two decodes matters.
    lim.maxDecodedStream = 1 << 20;
    lim.maxTotalDecoded = (3 << 20) / 2;
    auto r = openBytes(b.bytes(), lim);
    ASSERT_TRUE(r);
    // Starts as true so that the check below proves decode cleared it. Cut-off data is still
    // returned, and this flag is how the caller learns of it.
    bool complete = true;
    EXPECT_EQ(r.value->decode(r.value->object(Ref{4, 0}), &complete).size(), 1u << 20);
    EXPECT_FALSE(complete);
    EXPECT_EQ(r.value->decode(r.value->object(Ref{5, 0})).size(), 1u << 19);  // what the budget leaves
    EXPECT_FALSE(r.value->warnings().empty());
}

TEST(CoreFile, ImageFilterStopsChain) {
    Builder b = testpdf::onePage();
    // The short filter names for ASCII hex and JPEG. The hex digits spell "Hello" and '>' ends
    // them; decoding stops before the JPEG filter, so the result is what an image decoder would be
    // handed, and is marked incomplete.
    b.stream(5, "/Filter [/AHx /DCT]", "48656c6c6f>");
    b.startxref(b.table("<< /Size 6 /Root 1 0 R >>"));
    auto r = openBytes(b.bytes());
    ASSERT_TRUE(r);
    bool complete = true;
    EXPECT_EQ(r.value->decode(r.value->object(Ref{5, 0}), &complete), "Hello");
    EXPECT_FALSE(complete);
}

TEST(CoreFile, CorpusOpensOrFailsTyped) {
    // Every real-world file either opens or gives a typed error; decoding every stream must
    // not crash or throw.
    std::vector<std::string> names;
    const std::string dir = CORPUS_DIR;
    std::error_code ec;
    // With an error code the iterator does not throw for a missing directory but comes out empty,
    // which leads to the skip below.
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().extension() == ".pdf") names.push_back(e.path().filename().string());
    if (names.empty()) GTEST_SKIP() << "no corpus at " << dir;
    int opened = 0;
    for (const auto& n : names) {
        std::ifstream f(dir + "/" + n, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        auto r = openBytes(ss.str());
        if (!r) {
            EXPECT_NE(r.error, OpenError::None) << n;
            continue;
        }
        ++opened;
        for (std::size_t i = 0; i < r.value->objectCount(); ++i) {
            Object o = r.value->object(Ref{static_cast<int>(i), 0});
            // The result is dropped on purpose: getting through without a crash or an exception is
            // the test.
            if (o.isStream()) r.value->decode(o);
        }
    }
    // More than nine tenths must open, with the bound rounded down: of 25 files at least 23. This
    // catches a change that turns working files into typed errors, which the loop alone would
    // accept.
    EXPECT_GT(opened, static_cast<int>(names.size()) * 9 / 10);
}

TEST(CoreFile, RepairFindsObjectsInsideObjectStreams) {
    // The scan sees only the object streams; what they hold must come back, decrypted too.
    for (const char* name : {"object_streams.pdf", "object_streams_aes.pdf"}) {
        std::string s = readFixture(name);
        // Everything from the last startxref on is removed, so no offset leads to the
        // cross-reference data. If the fixture were missing, rfind would give npos and resize
        // would throw.
        s.resize(s.rfind("startxref"));
        auto r = openBytes(s);
        ASSERT_TRUE(r) << name << ": " << describe(r.error);
        EXPECT_EQ(firstPageContent(*r.value), "BT /F1 12 Tf 72 712 Td (Hello encrypted world) Tj ET\n") << name;
        EXPECT_EQ(r.value->get(r.value->trailer(), "Info")["Title"].str(), "Secret title") << name;
    }
}

TEST(CoreFile, HugeObjectNumbersDoNotSizeTheTable) {
    std::string s = healthy();
    std::size_t t = s.find("trailer");
    // Adds a subsection with a single entry for object 7999999. It goes in after the start of the
    // table, so startxref and the object offsets stay right.
    s.insert(t, "7999999 1\n0000000009 00000 n \n");
    auto r = openBytes(s);
    ASSERT_TRUE(r);
    // A table sized by the highest number would have 8 million slots; the bound is about 2
    // million. The odd entry must not harm the real objects either.
    EXPECT_LT(r.value->objectCount(), 2u << 20);
    EXPECT_EQ(firstPageContent(*r.value), "BT (Hello) Tj ET");
}

TEST(CoreFile, StreamBytesAreTheirSliceOfTheBuffer) {
    auto buf = std::make_shared<const std::string>("0123456789");
    struct Case {
        std::size_t offset, length;
        const char* expected;
    } cases[] = {
        {0, std::string::npos, "0123456789"}, {3, 4, "3456"}, {8, 10, "89"}, {10, 0, ""}, {11, 2, ""},
    };
    // A length of npos means up to the end, and a length that runs over is cut: 8 + 10 in ten
    // bytes gives "89". An offset at or past the end gives nothing, where a plain substr would
    // throw for 11.
    for (const Case& c : cases) {
        StreamData sd;
        sd.raw = buf;
        sd.offset = c.offset;
        sd.length = c.length;
        EXPECT_EQ(sd.bytes(), c.expected) << c.offset << "+" << c.length;
    }
    EXPECT_EQ(StreamData().bytes(), "");
    // Streams read from a file are slices of it, each with its own bytes.
    Builder b = testpdf::onePage("first");
    b.stream(5, "", "second stream");
    b.startxref(b.table("<< /Size 6 /Root 1 0 R >>"));
    auto r = openBytes(b.bytes());
    ASSERT_TRUE(r);
    Object s5 = r.value->object(Ref{5, 0});
    ASSERT_TRUE(s5.isStream());
    // Checks the raw slice without decode, so a wrong offset or length cannot be hidden by later
    // processing.
    EXPECT_EQ(s5.stream().bytes(), "second stream");
    EXPECT_EQ(firstPageContent(*r.value), "BT (first) Tj ET");
}

TEST(CoreFile, DecodedStreamsAreReusedOnlyForTheSameStream) {
    Builder b = testpdf::onePage("cached");
    // Hex 41 42 is "AB", and the JPEG filter after it makes each decode incomplete. That makes the
    // stream suitable for testing whether the cache keeps the flag as well as the bytes.
    b.stream(5, "/Filter [/AHx /DCT]", "4142>");
    b.startxref(b.table("<< /Size 6 /Root 1 0 R >>"));
    auto r = openBytes(b.bytes());
    ASSERT_TRUE(r);
    PdfFile& f = *r.value;
    EXPECT_EQ(firstPageContent(f), "BT (cached) Tj ET");
    EXPECT_EQ(firstPageContent(f), "BT (cached) Tj ET");
    // A stream is kept from its second decode on: the third comes from the cache.
    for (int round = 0; round < 3; ++round) {
        // Reset in each round, so an answer from the cache has to set it to false again just as
        // the first decode did.
        bool complete = true;
        EXPECT_EQ(f.decode(f.object(Ref{5, 0}), &complete), "AB");
        EXPECT_FALSE(complete) << "round " << round;
    }
    // A stream built by the caller that happens to carry the same object number.
    StreamData sd;
    // Object 4 has been decoded twice by now, so its text may be in the cache. A cache that went
    // by the object number alone would return "BT (cached) Tj ET" for this stream.
    sd.ref = Ref{4, 0};
    sd.raw = std::make_shared<const std::string>("other bytes");
    // Marks the bytes as needing no decryption; with no filter set either, they must come back
    // unchanged.
    sd.decrypted = true;
    EXPECT_EQ(f.decode(Object::stream(sd)), "other bytes");
}
