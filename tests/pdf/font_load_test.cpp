// loadFont over small hand-written PDFs: which source each character's Unicode comes from, the
// widths and vertical metrics, Type 3 data, and fallbacks for broken font dictionaries.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/file.h"
#include "font/font.h"
#include "font/simple_font.h"

using namespace pdf;

namespace {

// Wraps data as the body of a stream object. /Length is data.size(), so bodies with NUL bytes or
// line breaks come out whole, and the newline put before endstream is not counted. dictEntries may
// be empty; it must not hold a /Length of its own.
std::string stream(const std::string& dictEntries, const std::string& data) {
    return "<< " + dictEntries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// Objects are numbered from 1 in order; object 1 is the font under test.
std::unique_ptr<PdfFile> makePdf(const std::vector<std::string>& objects) {
    // The file is built in one string, so pdf.size() at any moment is the byte offset of whatever
    // is appended next. The offsets in the cross-reference table and after startxref rest on that,
    // and are read just before the text they point at is added.
    std::string pdf = "%PDF-1.7\n";
    std::vector<std::size_t> offsets;
    // A catalog and page tree after the test's objects keep the file well-formed.
    std::vector<std::string> all = objects;
    // Counted before the two extra objects go in, so the catalog becomes object n + 1 and the page
    // tree n + 2, in that order. With two test objects they are 3 and 4, and the table has five
    // entries, 0 to 4.
    int n = static_cast<int>(all.size());
    all.push_back("<< /Type /Catalog /Pages " + std::to_string(n + 2) + " 0 R >>");
    all.push_back("<< /Type /Pages /Kids [] /Count 0 >>");
    for (std::size_t i = 0; i < all.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + all[i] + "\nendobj\n";
    }
    std::size_t xref = pdf.size();
    // The subsection starts at object 0, the free entry with generation 65535, so its count is one
    // more than the number of objects. The trailer's /Size is the same sum.
    pdf += "xref\n0 " + std::to_string(all.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t off : offsets) {
        char line[32];
        // A table entry is exactly 20 bytes, the line end being two of them, a space and a
        // newline. Readers may find an entry by multiplying, so the space before \n must stay. The
        // buffer of 32 also holds the terminating zero.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", off);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(all.size() + 1) + " /Root " + std::to_string(n + 1) +
           " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    // The file object gets shared ownership of the bytes, so the local string may go out of scope.
    // The result is moved out unchecked; callers test the pointer before they use it.
    auto r = PdfFile::open(std::make_shared<const std::string>(pdf));
    return std::move(r.value);
}

// Builds the file, loads object 1 as a font and decodes bytes into characters. It returns a value,
// so it uses EXPECT_TRUE with explicit guards; ASSERT_TRUE compiles only in void functions. The
// file is destroyed on return, so a font handed out through fontOut is used without it.
std::vector<FontChar> decodeWith(const std::vector<std::string>& objects, const std::string& bytes,
                                 std::shared_ptr<Font>* fontOut = nullptr) {
    auto file = makePdf(objects);
    EXPECT_TRUE(file);
    if (!file) return {};
    auto font = loadFont(*file, Object::ref(Ref{1, 0}));
    EXPECT_TRUE(font);
    std::vector<FontChar> out;
    if (font) font->decode(bytes, out);
    // Set even when loading failed, so a null font reaches the caller and can be asserted there.
    if (fontOut) *fontOut = font;
    return out;
}

// Joins the characters' texts into one string that can be compared at once. A character without
// text becomes U+FFFD, so it still takes a place and can't be mistaken for a shorter input. One
// character may add several code points, as /f_f_i does with "ffi".
std::u32string text(const std::vector<FontChar>& chars) {
    std::u32string s;
    for (const auto& c : chars) s += c.unicode.empty() ? U"\uFFFD" : c.unicode;
    return s;
}

// Maps 0x41 to Z and 0x43 to the control character U+0001, and says nothing of 0x42. Decoding
// "ABC" therefore takes three paths: Z from this map, B from WinAnsi because there is no entry, C
// from WinAnsi because a control character is not accepted as text.
const std::string kToUnicodeAZ =
    "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
    "1 begincodespacerange <00> <FF> endcodespacerange\n"
    "2 beginbfchar <41> <005A> <43> <0001> endbfchar\nendcmap CMapName currentdict /CMap defineresource pop end end";

// A Type 0 font with Identity-H whose CIDFontType2 is not embedded and has no Unicode source.
const char* const kBareIdentityFont =
    "<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Identity-H /DescendantFonts [2 0 R] >>";
// Goes second in the object list, since kBareIdentityFont points at 2 0 R. The Identity ordering
// names no character collection and the descriptor has no font file, so all that is left to judge
// is whether the CIDs themselves read as text.
const char* const kBareIdentityCidFont =
    "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /X /CIDSystemInfo << /Registry (Fixture) /Ordering (Identity) "
    "/Supplement 0 >> /FontDescriptor << /Flags 32 >> >>";

struct UnicodeCase {
    const char* name;
    std::vector<std::string> objects;
    // Rows whose codes contain NUL bytes build this with an explicit length; from a plain literal
    // the string would end at the first NUL and lose the remaining codes.
    std::string bytes;
    std::u32string expected;   // U+FFFD marks a character without text
};

// The rows settle which source wins. A ToUnicode entry with a usable value comes first, then the
// glyph names of the encoding or, in composite fonts, the character collection; names like /G41
// are guessed at last. The choice is made per code, so one string may draw on several sources. A
// private-use value in a ToUnicode gives way where a better source exists: <A440> mapped to E000
// still gives U+4E00, while <FA40> mapped to E002 keeps it.
TEST(FontLoadUnicode, SourcesInOrder) {
    // Two rows traced: /Differences [65 /fi /uni4E2D 100 /f_f_i /a.sc] names codes 65, 66, 100 and
    // 101, so C (67) comes from WinAnsi, /f_f_i splits at the underscores into three letters and
    // /a.sc loses its suffix. In [1 /G41 /c66 /g3 /space] the digits of /G41 are read as
    // hexadecimal and those of /c66 as decimal, giving A and B, while /g3 gives nothing.
    const UnicodeCase cases[] = {
        {"standard 14 with WinAnsi",
         {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"},
         "Caf\xE9 \x93q\x94", U"Caf\u00E9 \u201Cq\u201D"},
        {"standard encoding by default: quoteright at 0x27",
         {"<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>"}, "it's", U"it\u2019s"},
        {"differences over a base encoding",
         {"<< /Type /Font /Subtype /TrueType /BaseFont /Arial /Encoding << /BaseEncoding /WinAnsiEncoding "
          "/Differences [65 /fi /uni4E2D 100 /f_f_i /a.sc] >> >>"},
         "ABCde", U"\uFB01\u4E2DCffia"},
        {"ToUnicode first, per code, control characters fall through",
         {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding /ToUnicode 2 0 R >>",
          stream("", kToUnicodeAZ)},
         "ABC", U"ZBC"},
        {"ToUnicode named Identity-H",
         {"<< /Type /Font /Subtype /Type1 /BaseFont /Foo /ToUnicode /Identity-H >>"}, "ab", U"ab"},
        {"Symbol built-in encoding", {"<< /Type /Font /Subtype /Type1 /BaseFont /Symbol >>"}, "abp", U"\u03B1\u03B2\u03C0"},
        {"ZapfDingbats names", {"<< /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats >>"}, "!", U"\u2701"},
        {"heuristic names are the last resort",
         {"<< /Type /Font /Subtype /Type1 /BaseFont /X /Encoding << /Differences [1 /G41 /c66 /g3 /space] >> >>"},
         "\x01\x02\x03\x04", U"AB\uFFFD "},
        {"identity-H composite with ToUnicode",
         {"<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Identity-H /DescendantFonts [2 0 R] /ToUnicode 3 0 R >>",
          "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /X /CIDSystemInfo << /Registry (Fixture) /Ordering (Identity) /Supplement 0 >> >>",
          stream("", "1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
                     "1 beginbfrange <0001> <0003> <4E00> endbfrange 1 beginbfchar <0004> <D840DC00> endbfchar")},
         std::string("\x00\x01\x00\x03\x00\x04\x00\x09", 8), U"\u4E00\u4E02\U00020000\uFFFD"},
        {"Big5 through ETen-B5-H and the CNS1 collection",
         {"<< /Type /Font /Subtype /Type0 /BaseFont /MingLiU /Encoding /ETen-B5-H /DescendantFonts [2 0 R] >>",
          "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /MingLiU /CIDSystemInfo << /Registry (Fixture) /Ordering (CNS1) /Supplement 0 >> >>"},
         // The collection's proportional space (CID 13648) is an en space in its Unicode table.
         "\xA4\x40\xA4\xA4 A", U"\u4E00\u4E2D\u2002A"},
        {"a predefined Big5 CMap's collection, whatever the CIDFont claims (Identity)",
         {"<< /Type /Font /Subtype /Type0 /BaseFont /MingLiU /Encoding /ETen-B5-H /DescendantFonts [2 0 R] >>",
          "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /MingLiU /CIDSystemInfo << /Registry (Fixture) /Ordering (Identity) /Supplement 0 >> >>"},
         "\xA4\x40\xA4\xA4", U"\u4E00\u4E2D"},
        {"a predefined Big5 CMap's collection, whatever the CIDFont claims (GB1)",
         {"<< /Type /Font /Subtype /Type0 /BaseFont /MingLiU /Encoding /ETen-B5-H /DescendantFonts [2 0 R] >>",
          "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /MingLiU /CIDSystemInfo << /Registry (Fixture) /Ordering (GB1) /Supplement 2 >> >>"},
         "\xA4\x40\xA4\xA4", U"\u4E00\u4E2D"},
        {"CIDSystemInfo written with names",
         {"<< /Type /Font /Subtype /Type0 /BaseFont /MingLiU /Encoding /Identity-H /DescendantFonts [2 0 R] >>",
          "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /MingLiU /CIDSystemInfo << /Registry /Fixture /Ordering /CNS1 /Supplement 0 >> >>"},
         std::string("\x02\x53\x02\x95", 4), U"\u4E00\u4E2D"},
        {"collection from the CMap when CIDSystemInfo is missing",
         {"<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /GBK-EUC-H /DescendantFonts [2 0 R] >>",
          "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /X >>"},
         "\xD6\xD0", U"\u4E2D"},
        {"Shift-JIS", {"<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /90ms-RKSJ-H /DescendantFonts [2 0 R] >>",
                       "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /X /CIDSystemInfo << /Registry (Fixture) /Ordering (Japan1) /Supplement 2 >> >>"},
         "\x82\xA0\x93\xFA", U"\u3042\u65E5"},
        {"Korean UHC", {"<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /KSCms-UHC-H /DescendantFonts [2 0 R] >>",
                        "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /X /CIDSystemInfo << /Registry (Fixture) /Ordering (Korea1) /Supplement 1 >> >>"},
         "\xB0\xA1", U"\uAC00"},
        {"Unicode CMap: the code is the text, surrogates joined",
         {"<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /UniCNS-UTF16-H /DescendantFonts [2 0 R] >>",
          "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /X /CIDSystemInfo << /Registry (Fixture) /Ordering (CNS1) /Supplement 6 >> >>"},
         std::string("\x4E\x2D\xD8\x40\xDC\x00", 6), U"\u4E2D\U00020000"},
        {"UTF-8 Unicode CMap: codes of one to four bytes spell the text",
         {"<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /UniCNS-UTF8-H /DescendantFonts [2 0 R] >>",
          "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /X /CIDSystemInfo << /Registry (Fixture) /Ordering (CNS1) /Supplement 6 >> >>"},
         "A\xE4\xB8\xAD\xF0\xA8\x8B\xA2", U"A\u4E2D\U000282E2"},
        {"UTF-32 Unicode CMap",
         {"<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /UniCNS-UTF32-H /DescendantFonts [2 0 R] >>",
          "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /X /CIDSystemInfo << /Registry (Fixture) /Ordering (CNS1) /Supplement 6 >> >>"},
         std::string("\x00\x00\x4E\x2D\x00\x02\x82\xE2", 8), U"\u4E2D\U000282E2"},
        {"embedded CMap using a predefined one",
         {"<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding 3 0 R /DescendantFonts [2 0 R] >>",
          "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /X /CIDSystemInfo << /Registry (Fixture) /Ordering (CNS1) /Supplement 0 >> >>",
          stream("/Type /CMap /CMapName /Mine", "/ETen-B5-H usecmap\n1 begincidchar <A440> 596 endcidchar")},
         "\xA4\x40\xA4\x41", U"\u4E59\u4E59"},
        {"non-embedded Identity font: CIDs that read as text of one script are the characters",
         {kBareIdentityFont, kBareIdentityCidFont},
         std::string("\x04\x1F\x04\x40\x04\x38\x00\x20\x04\x32\x00\x00\x00\x2E", 14), U"\u041F\u0440\u0438 \u0432\uFFFD."},
        {"non-embedded Identity font: CIDs scattered over scripts are glyph ids, not text",
         {kBareIdentityFont, kBareIdentityCidFont},
         std::string("\x01\xA8\x02\x08\x00\x41", 6), U"\uFFFD\uFFFD\uFFFD"},
        {"non-embedded Identity font: two scripts besides Latin are no text",
         {kBareIdentityFont, kBareIdentityCidFont},
         std::string("\x03\xB0\x04\x07", 4), U"\uFFFD\uFFFD"},
        {"non-embedded Identity font: a control character is no text",
         {kBareIdentityFont, kBareIdentityCidFont},
         std::string("\x04\x18\x00\x01", 4), U"\uFFFD\uFFFD"},
        {"embedded Identity font without tables gives no text",
         {"<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Identity-H /DescendantFonts [2 0 R] >>",
          "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /X /FontDescriptor << /FontFile2 3 0 R >> >>",
          stream("", std::string("\x00\x01\x00\x00\x00\x00", 6))},
         std::string("\x04\x18", 2), U"\uFFFD"},
        {"simple font named in Big5 (MingLiU) holds Big5 text",
         {"<< /Type /Font /Subtype /TrueType /BaseFont /#B2#D3#A9#FA#C5#E9 /Encoding /WinAnsiEncoding "
          "/FirstChar 32 /LastChar 126 /Widths [500] >>"},
         "A\xA4\xA4\xA4\xE5", U"A\u4E2D\u6587"},
        {"simple font named in GBK (SimSun,Bold) holds GBK text",
         {"<< /Type /Font /Subtype /TrueType /BaseFont /#CB#CE#CC#E5,Bold /Encoding /WinAnsiEncoding >>"},
         "\xD6\xD0", U"\u4E2D"},
        {"embedded font with a Big5 name stays a simple font",
         {"<< /Type /Font /Subtype /TrueType /BaseFont /#B2#D3#A9#FA#C5#E9 /Encoding /WinAnsiEncoding "
          "/FontDescriptor << /FontFile2 2 0 R >> >>", stream("", "x")},
         "\xA4", U"\u00A4"},
        {"Big5 font whose ToUnicode gives private-use codes: the collection's characters, an end-user code kept",
         {"<< /Type /Font /Subtype /Type0 /BaseFont /MingLiU /Encoding /ETen-B5-H /DescendantFonts [2 0 R] /ToUnicode 3 0 R >>",
          "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /MingLiU /CIDSystemInfo << /Registry (Fixture) /Ordering (CNS1) /Supplement 0 >> >>",
          stream("", "2 begincodespacerange <00> <80> <A140> <FEFE> endcodespacerange\n"
                     "3 beginbfchar <A440> <E000> <41> <E001> <FA40> <E002> endbfchar")},
         "\xA4\x40\x41\xFA\x40", U"\u4E00A\uE002"},
        {"Big5 font with a partial ToUnicode: the collection for the codes it leaves out",
         {"<< /Type /Font /Subtype /Type0 /BaseFont /MingLiU /Encoding /ETen-B5-H /DescendantFonts [2 0 R] /ToUnicode 3 0 R >>",
          "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /MingLiU /CIDSystemInfo << /Registry (Fixture) /Ordering (CNS1) /Supplement 0 >> >>",
          stream("", "1 begincodespacerange <A140> <FEFE> endcodespacerange 1 beginbfchar <A440> <4E00> endbfchar")},
         "\xA4\x40\xA4\xA4", U"\u4E00\u4E2D"},
        {"Big5 font whose ToUnicode maps to NUL: the collection's character",
         {"<< /Type /Font /Subtype /Type0 /BaseFont /MingLiU /Encoding /ETen-B5-H /DescendantFonts [2 0 R] /ToUnicode 3 0 R >>",
          "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /MingLiU /CIDSystemInfo << /Registry (Fixture) /Ordering (CNS1) /Supplement 0 >> >>",
          stream("", "1 begincodespacerange <A140> <FEFE> endcodespacerange 1 beginbfchar <A4A4> <0000> endbfchar")},
         "\xA4\xA4", U"\u4E2D"},
        {"Wingdings codes are pictures, not the letters of the codes; a picture without a character gives no text",
         {"<< /Type /Font /Subtype /TrueType /BaseFont /Wingdings-Regular /FontDescriptor << /Flags 4 >> >>"},
         "l\xA7\xD8\xFC \x2C", U"\u25CF\u25AA\u27A2\u2713 \uFFFD"},
        {"Wingdings with a ToUnicode of U+F000 + code",
         {"<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+Wingdings,Bold /ToUnicode 2 0 R >>",
          stream("", "1 begincodespacerange <00> <FF> endcodespacerange 3 beginbfchar <01> <F06C> <02> <F0FE> <03> <F02C> endbfchar")},
         "\x01\x02\x03", U"\u25CF\u2611\uFFFD"},
        {"Wingdings with a ToUnicode that maps codes to themselves",
         {"<< /Type /Font /Subtype /TrueType /BaseFont /Wingdings /ToUnicode /Identity-H >>"},
         "l \xFC", U"\u25CF \u2713"},
        {"Wingdings 2 is another face: its codes keep their names",
         {"<< /Type /Font /Subtype /TrueType /BaseFont /Wingdings2 >>"}, "l", U"l"},
        {"Symbol with a ToUnicode of U+F000 + code",
         {"<< /Type /Font /Subtype /TrueType /BaseFont /SymbolMT /ToUnicode 2 0 R /FontDescriptor << /Flags 4 >> >>",
          stream("", "1 begincodespacerange <00> <FF> endcodespacerange 2 beginbfchar <B7> <F0B7> <AE> <F0AE> endbfchar")},
         "\xB7\xAE", U"\u2022\u2192"},
        {"a stand-in for Symbol embedded by a word processor, bullet at U+F0B7",
         {"<< /Type /Font /Subtype /TrueType /BaseFont /DAAAAA+OpenSymbol /ToUnicode 2 0 R >>",
          stream("", "1 begincodespacerange <00> <FF> endcodespacerange 1 beginbfchar <01> <F0B7> endbfchar")},
         "\x01", U"\u2022"},
        {"Symbol's Omega and mu are letters, not the symbols the glyph list names; Delta stays the increment",
         {"<< /Type /Font /Subtype /Type1 /BaseFont /Symbol >>"}, "DWm", U"\u2206\u03A9\u03BC"},
        {"Omega in another font is the Greek letter; mu in WinAnsi stays the micro sign",
         {"<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding << /BaseEncoding /WinAnsiEncoding "
          "/Differences [65 /Omega] >> >>"}, "A\xB5", U"\u03A9\u00B5"},
        {"composite Symbol font (glyph ids as codes) with a ToUnicode of U+F000 + code",
         {"<< /Type /Font /Subtype /Type0 /BaseFont /SymbolMT /Encoding /Identity-H /DescendantFonts [2 0 R] /ToUnicode 3 0 R >>",
          "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /SymbolMT >>",
          stream("", "1 begincodespacerange <0000> <FFFF> endcodespacerange 1 beginbfchar <0003> <F0B7> endbfchar")},
         std::string("\x00\x03", 2), U"\u2022"},
        {"private-use ToUnicode of a font that is no symbol face stays as it is",
         {"<< /Type /Font /Subtype /TrueType /BaseFont /Icons /ToUnicode 2 0 R >>",
          stream("", "1 begincodespacerange <00> <FF> endcodespacerange 1 beginbfchar <41> <F041> endbfchar")},
         "A", U"\uF041"},
        {"unknown CMap name reads as Identity-H",
         {"<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /No-Such-H /DescendantFonts [2 0 R] /ToUnicode /Identity-H >>",
          "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /X >>"},
         std::string("\x00\x41", 2), U"A"},
    };
    for (const auto& c : cases) {
        // Code lengths come from the CMap, not from the row: with ETen-B5-H the bytes A4 40 A4 A4
        // 20 41 split into 2, 2, 1 and 1, four characters in all.
        auto chars = decodeWith(c.objects, c.bytes);
        EXPECT_EQ(text(chars), c.expected) << c.name;
    }
}

// The verdict on bare CIDs is state of the Font object, which later calls of decode share. The
// order of the three calls matters: text is accepted first, then a string of glyph ids withdraws
// that, and the first string decoded again gives no text.
TEST(FontLoadUnicode, GlyphIdsSeenOnceMeanNoTextFromThatFontAfter) {
    std::shared_ptr<Font> font;
    const std::string cyrillic("\x04\x1F\x04\x40", 4), scattered("\x01\xA8\x02\x08", 4);
    EXPECT_EQ(text(decodeWith({kBareIdentityFont, kBareIdentityCidFont}, cyrillic, &font)), U"\u041F\u0440");
    ASSERT_TRUE(font);
    std::vector<FontChar> out;
    // Must be the font from above; another decodeWith call would load a new one without any memory
    // of the first string.
    font->decode(scattered, out);
    EXPECT_EQ(text(out), U"\uFFFD\uFFFD");
    out.clear();
    font->decode(cyrillic, out);
    EXPECT_EQ(text(out), U"\uFFFD\uFFFD") << "the same font's later strings are glyph ids too";
}

// Identity-H reads two bytes per code, so 00 41 42 holds one full code and a lone byte. The lone
// byte still becomes a character, marked by codeLen 1, so the code lengths add up to the length of
// the string.
TEST(FontLoadUnicode, OddLengthIdentityStringKeepsTheTail) {
    auto chars = decodeWith({"<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Identity-H /DescendantFonts [2 0 R] >>",
                             "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /X >>"},
                            std::string("\x00\x41\x42", 3));
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[0].cid, 0x41u);
    EXPECT_EQ(chars[0].codeLen, 2);
    EXPECT_EQ(chars[1].codeLen, 1);
}

// A simple font keeps one code point per code inline and lists other texts apart: every text,
// including the values the inline table uses as marks, reads back as set, also when replaced.
TEST(FontLoadUnicode, SimpleFontTextStorage) {
    // Covers empty text, one code point inside and outside the BMP, several code points, NUL, and
    // two values above U+10FFFF. The NUL is built with a count, since the literal U"\0" would give
    // an empty string.
    const std::u32string texts[] = {U"", U"A", U"fi", U"\U0001F600", std::u32string(1, U'\0'),
                                    std::u32string(1, char32_t(0xFFFFFFFF)), std::u32string(1, char32_t(0xFFFFFFFE)),
                                    U"\u0915\u094D\u0937"};
    for (const std::u32string& first : texts) {
        // Running through all ordered pairs, 8 by 8, covers a change from an inline value to a
        // listed text, the way back, and replacing a text by itself.
        for (const std::u32string& second : texts) {
            SimpleFont f;
            f.setUnicode(7, first);
            // Code 8 is the neighbour with a text of two code points. It must still read xy after
            // code 7 changes, which would fail if replacing one entry moved or dropped the text of
            // another.
            f.setUnicode(8, U"xy");
            // Filled beforehand to show that unicode() overwrites its argument, also when the
            // stored text is empty.
            std::u32string got = U"stale";
            f.unicode(7, got);
            EXPECT_EQ(got, first);
            f.setUnicode(7, second);
            f.unicode(7, got);
            EXPECT_EQ(got, second);
            f.unicode(8, got);
            EXPECT_EQ(got, U"xy");
            f.unicode(9, got);
            EXPECT_EQ(got, U"");
            std::vector<FontChar> chars;
            f.decode("\x07\x08", chars);
            ASSERT_EQ(chars.size(), 2u);
            EXPECT_EQ(chars[0].unicode, second);
            EXPECT_EQ(chars[1].unicode, U"xy");
        }
    }
}

// Widths come out in ems, a thousandth of the numbers in the dictionary. They are taken from
// /Widths, from /MissingWidth, or from the built-in metrics of a standard font when the dictionary
// gives none.
TEST(FontLoadWidths, SimpleFonts) {
    auto helv = decodeWith({"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}, "Hi ");
    ASSERT_EQ(helv.size(), 3u);
    EXPECT_FLOAT_EQ(helv[0].width, 0.722f);
    EXPECT_FLOAT_EQ(helv[1].width, 0.222f);
    EXPECT_TRUE(helv[2].wordSpace);
    EXPECT_FALSE(helv[0].wordSpace);

    auto w = decodeWith({"<< /Type /Font /Subtype /TrueType /BaseFont /X /FirstChar 65 /LastChar 66 /Widths [500 2 0 R] "
                         "/FontDescriptor 3 0 R >>",
                         "250", "<< /Type /FontDescriptor /FontName /X /Flags 32 /MissingWidth 333 /Ascent 0 /Descent 150 "
                         "/FontBBox [0 -210 1000 900] >>"},
                        "ABC");
    ASSERT_EQ(w.size(), 3u);
    EXPECT_FLOAT_EQ(w[0].width, 0.5f);
    EXPECT_FLOAT_EQ(w[1].width, 0.25f);    // an indirect width
    EXPECT_FLOAT_EQ(w[2].width, 0.333f);   // MissingWidth outside FirstChar..LastChar

    std::shared_ptr<Font> font;
    // The string is empty because only the font's own metrics are looked at. The bounding box
    // reaches from -210 to 900: ascent 0 is replaced by 900, while descent 150 keeps its size and
    // is only negated.
    decodeWith({"<< /Type /Font /Subtype /TrueType /BaseFont /X /FontDescriptor 2 0 R /Widths [] >>",
                "<< /Type /FontDescriptor /Ascent 0 /Descent 150 /FontBBox [0 -210 1000 900] >>"}, "", &font);
    ASSERT_TRUE(font);
    EXPECT_FLOAT_EQ(font->ascent(), 0.9f);     // zero ascent: the bounding box
    EXPECT_FLOAT_EQ(font->descent(), -0.15f);  // positive descent: the sign is fixed

    // No Widths and no standard name: metrics borrowed by style (fixed pitch -> Courier).
    auto mono = decodeWith({"<< /Type /Font /Subtype /Type1 /BaseFont /Consolas /FontDescriptor 2 0 R >>",
                            "<< /Type /FontDescriptor /Flags 33 >>"}, "iW");
    // i and W differ in a proportional face, so equal widths show that fixed-pitch metrics are in
    // use. Flags 33 is 1 (fixed pitch) plus 32 (nonsymbolic).
    ASSERT_EQ(mono.size(), 2u);
    EXPECT_FLOAT_EQ(mono[0].width, 0.6f);
    EXPECT_FLOAT_EQ(mono[1].width, 0.6f);
}

TEST(FontLoadWidths, CompositeHorizontalAndVertical) {
    // /W has two forms: 1 [500 600] lists widths for CIDs 1 and 2, and 10 20 700 gives one width
    // to CIDs 10 to 20. /W2 has the same forms with triples of vertical advance, vx and vy. /DW2
    // gives the default vy first and the default advance second, the reverse of the order in a /W2
    // triple.
    const std::string cid =
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /X /DW 900 /W [1 [500 600] 10 20 700 15 [100]] "
        "/DW2 [800 -900] /W2 [1 [-1100 250 850] 30 31 -500 100 700] >>";
    std::shared_ptr<Font> font;
    // The codes are CIDs 1, 2, 15, 5 and 32. CID 15 falls under both 10 20 700 and 15 [100]; CID 5
    // has no entry in /W.
    auto h = decodeWith({"<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Identity-H /DescendantFonts [2 0 R] >>", cid},
                        std::string("\x00\x01\x00\x02\x00\x0F\x00\x05\x00\x20", 10), &font);
    ASSERT_EQ(h.size(), 5u);
    EXPECT_FALSE(font->vertical());
    EXPECT_FLOAT_EQ(h[0].width, 0.5f);
    EXPECT_FLOAT_EQ(h[1].width, 0.6f);
    EXPECT_FLOAT_EQ(h[2].width, 0.7f);   // the earlier range wins over an overlapping later one
    EXPECT_FLOAT_EQ(h[3].width, 0.9f);   // DW
    EXPECT_FALSE(h[4].wordSpace);        // two-byte 0x0020: no word spacing

    // The same CIDFont under Identity-V: the writing mode comes from the CMap, not from the
    // descendant. CIDs 1, 31 and 5 hit the list form, the last CID of the range form and the
    // defaults.
    auto v = decodeWith({"<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Identity-V /DescendantFonts [2 0 R] >>", cid},
                        std::string("\x00\x01\x00\x1F\x00\x05", 6), &font);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_TRUE(font->vertical());
    EXPECT_FLOAT_EQ(v[0].vAdvance, -1.1f);
    EXPECT_FLOAT_EQ(v[0].vx, 0.25f);
    EXPECT_FLOAT_EQ(v[0].vy, 0.85f);
    EXPECT_FLOAT_EQ(v[1].vAdvance, -0.5f);
    EXPECT_FLOAT_EQ(v[1].vy, 0.7f);
    EXPECT_FLOAT_EQ(v[2].vAdvance, -0.9f);  // DW2
    EXPECT_FLOAT_EQ(v[2].vx, 0.45f);        // half the horizontal width
    EXPECT_FLOAT_EQ(v[2].vy, 0.8f);

    // A CIDFont without /DW, /W, /DW2 or /W2 gets the PDF defaults: width 1000, advance -1000, and
    // the vertical origin at 880. A4 40 is one two-byte code, hence one character.
    auto dflt = decodeWith({"<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /ETen-B5-V /DescendantFonts [2 0 R] >>",
                            "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /X >>"}, "\xA4\x40", &font);
    ASSERT_EQ(dflt.size(), 1u);
    EXPECT_TRUE(font->vertical());
    EXPECT_FLOAT_EQ(dflt[0].width, 1.0f);
    EXPECT_FLOAT_EQ(dflt[0].vAdvance, -1.0f);
    EXPECT_FLOAT_EQ(dflt[0].vy, 0.88f);
}

// A Type 3 font measures in its own glyph space, so widths pass through /FontMatrix and not
// through a fixed thousandth. One procedure may serve several names, as object 2 does for /A and
// /B.
TEST(FontLoadType3, MatrixProcsAndNames) {
    std::shared_ptr<Font> font;
    auto chars = decodeWith(
        {"<< /Type /Font /Subtype /Type3 /FontMatrix [0.01 0 0 0.01 0 0] /FontBBox [0 0 100 100] "
         "/FirstChar 1 /LastChar 3 /Widths [50 60 70] /Encoding << /Differences [1 /A /g3 /B] >> "
         "/CharProcs << /A 2 0 R /B 2 0 R >> /Resources << >> >>",
         stream("", "50 0 d0 0 0 50 50 re f")},
        "\x01\x02\x03", &font);
    ASSERT_TRUE(font);
    const Font::Type3Info* t3 = font->type3();
    ASSERT_NE(t3, nullptr);
    EXPECT_DOUBLE_EQ(t3->matrix[0], 0.01);
    ASSERT_EQ(t3->glyphNames.size(), 256u);
    EXPECT_EQ(t3->glyphNames[1], "A");
    EXPECT_EQ(t3->glyphNames[2], "g3");
    EXPECT_TRUE(t3->charProcs.isDict());
    EXPECT_TRUE(t3->charProcs["A"].isRef() || t3->charProcs["A"].isStream());
    EXPECT_TRUE(t3->resources.isDict());
    ASSERT_EQ(chars.size(), 3u);
    EXPECT_FLOAT_EQ(chars[0].width, 0.5f);   // 50 glyph units through the matrix
    EXPECT_FLOAT_EQ(chars[2].width, 0.7f);
    EXPECT_EQ(text(chars), U"A\uFFFDB");     // "g3" names no character

    // font now holds another font, so t3 is stale and type3() is asked again. An all-zero matrix
    // would flatten the glyphs and give zero widths, so 0.001 stands in; a /CharProcs that is no
    // dictionary ends up null.
    decodeWith({"<< /Type /Font /Subtype /Type3 /FontMatrix [0 0 0 0 0 0] /CharProcs 5 >>"}, "", &font);
    ASSERT_NE(font->type3(), nullptr);
    EXPECT_DOUBLE_EQ(font->type3()->matrix[0], 0.001);   // singular matrix replaced
    EXPECT_TRUE(font->type3()->charProcs.isNull());
}

// Type 3 fonts of TeX's converters name each glyph after its code; only a font named that way
// throughout reads its codes as ASCII.
TEST(FontLoadType3, GlyphNamesThatAreCodes) {
    struct Case {
        const char* name;
        const char* differences;
        std::u32string expected;   // of the string "Hel\x01"
    };
    // H, e and l are codes 72, 101 and 108, so /a72 agrees with its code while /a1 at 72 does not.
    // Code 1 gives no text even when the pattern holds, because it stands for a control character.
    // Two agreeing names are too few here; the three in the next test are enough.
    const Case cases[] = {
        {"a and the code", "1 /a1 72 /a72 101 /a101 108 /a108", U"Hel\uFFFD"},
        {"j and the code", "1 /j1 72 /j72 101 /j101 108 /j108", U"Hel\uFFFD"},
        {"the code alone", "1 /1 72 /72 101 /101 108 /108", U"Hel\uFFFD"},
        {"numbers in order of use are not the codes", "1 /a0 72 /a1 101 /a2 108 /a3", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"one real name: the others mean nothing", "1 /a1 72 /H 101 /a101 108 /a108", U"H\uFFFD\uFFFD\uFFFD"},
        {"too few names to be a pattern", "72 /a72 101 /a101", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"glyph ids", "1 /g7 72 /g1 101 /g2 108 /g3", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        auto chars = decodeWith({std::string("<< /Type /Font /Subtype /Type3 /FontMatrix [0.001 0 0 0.001 0 0] "
                                             "/FontBBox [0 0 1 1] /CharProcs << >> /Encoding << /Differences [") +
                                 c.differences + "] >> >>"},
                                "Hel\x01");
        EXPECT_EQ(text(chars), c.expected) << c.name;
    }
}

// A converter that looked such code names up as ZapfDingbats names wrote a ToUnicode of pictures:
// ignored when it says exactly that and nothing else.
TEST(FontLoadType3, DingbatToUnicodeOfCodeNames) {
    struct Case {
        const char* name;
        const char* bfchar;
        std::u32string expected;
    };
    // As ZapfDingbats names a72, a101 and a108 are U+274D, U+2761 and U+2767. In the first row the
    // ToUnicode holds just these three and is dropped, so the names are read as codes 72, 101 and
    // 108. In the second, 48 maps to a real H, so the whole ToUnicode stands, pictures included.
    const Case cases[] = {
        {"dingbats of the names", "<48> <274D> <65> <2761> <6C> <2767>", U"Hel"},
        {"one real character among them", "<48> <0048> <65> <2761> <6C> <2767>", U"H\u2761\u2767"},
    };
    for (const Case& c : cases) {
        auto chars = decodeWith(
            {"<< /Type /Font /Subtype /Type3 /FontMatrix [0.001 0 0 0.001 0 0] /FontBBox [0 0 1 1] /CharProcs << >> "
             "/Encoding << /Differences [72 /a72 101 /a101 108 /a108] >> /ToUnicode 2 0 R >>",
             stream("", std::string("1 begincodespacerange <00> <FF> endcodespacerange 3 beginbfchar ") + c.bfchar +
                            " endbfchar")},
            "Hel");
        EXPECT_EQ(text(chars), c.expected) << c.name;
    }
}

// Whatever the dictionary holds, loadFont has to return a font that decodes the test string to at
// least one character, with no negative width.
TEST(FontLoadBroken, FallbacksNeverFail) {
    // Some rows refer back to themselves: /Encoding 1 0 R is the font itself, and the CMap in
    // object 2 names itself in /UseCMap. Loading them must end instead of recursing. Others have
    // wrong types, short arrays, codes outside 0 to 255, or font programs cut off after a few
    // bytes.
    const std::vector<std::vector<std::string>> broken = {
        {"42"},
        {"<< /Type /Font >>"},
        {"<< /Type /Font /Subtype /Type0 /BaseFont /X >>"},
        {"<< /Type /Font /Subtype /Type0 /Encoding 1 0 R /DescendantFonts 1 0 R >>"},
        {"<< /Type /Font /Subtype /Type0 /Encoding 2 0 R /DescendantFonts [3 0 R] >>",
         stream("/UseCMap 2 0 R", "begincodespacerange <00> endcodespacerange 1 begincidrange <00> <FF> endcidrange"),
         "<< /W [1 2] /W2 [1 [1 2]] /DW2 [1] /FontDescriptor << /FontFile2 4 0 R >> /CIDToGIDMap 4 0 R >>",
         stream("", "\x00\x01\x00garbage")},
        {"<< /Type /Font /Subtype /TrueType /Widths 7 /FirstChar -5 /Encoding << /Differences [300 /A -1 /B (x)] >> "
         "/FontDescriptor << /FontFile2 2 0 R /Flags 4 >> /ToUnicode 2 0 R >>",
         stream("", std::string("\x00\x01\x00\x00\x7F\xFF", 6))},
        {"<< /Type /Font /Subtype /Type1 /BaseFont /X /FontDescriptor << /FontFile3 2 0 R >> >>",
         stream("/Subtype /Type1C", std::string("\x01\x00\x04\x01\xFF\xFF\x04", 7))},
        {"<< /Type /Font /Subtype /Type1 /BaseFont /X /FontDescriptor << /FontFile 2 0 R >> >>",
         stream("/Length1 10", "/Encoding 256 array dup")},
    };
    for (std::size_t i = 0; i < broken.size(); ++i) {
        std::shared_ptr<Font> font;
        // Five bytes, so a font with two-byte codes also meets an odd tail here, and one with
        // single-byte codes sees NUL and 0xFF.
        auto chars = decodeWith(broken[i], std::string("\x00\x41\xA4\x40\xFF", 5), &font);
        ASSERT_TRUE(font) << i;
        EXPECT_FALSE(chars.empty()) << i;
        for (const auto& c : chars) EXPECT_GE(c.width, 0.0f) << i;
    }
    auto file = makePdf({"null"});
    ASSERT_TRUE(file);
    auto fallback = loadFont(*file, Object::null());
    ASSERT_TRUE(fallback);
    std::vector<FontChar> out;
    fallback->decode("A'", out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].unicode, U"A");
    // 0x27 becomes the right quote, so the fallback reads codes by StandardEncoding, as a standard
    // font without /Encoding does.
    EXPECT_EQ(out[1].unicode, U"\u2019");
    EXPECT_FLOAT_EQ(out[0].width, 0.5f);
}

}  // namespace
