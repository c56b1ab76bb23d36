// Type 0 fonts: the encoding CMap, the descendant CIDFont's metrics (W, DW, W2, DW2), and the
// Unicode sources (ToUnicode, Unicode CMap codes, the CJK collection, the embedded program).
#include <algorithm>
#include <cmath>

#include "font/composite_font.h"
#include "font/font_descriptor.h"
#include "font/font_loaders.h"
#include "font/glyph_names.h"
#include "font/predefined_cmaps.h"

namespace pdf {

namespace {

// Embedded CMaps naming other CMap streams (/UseCMap) nest at most this deep.
constexpr int kMaxUseCMapDepth = 4;
// Entries of a W or W2 array we read; a CJK font lists a few thousand, and CIDs stop at 65535.
constexpr std::size_t kMaxMetricEntries = 1u << 17;
// CIDs are two-byte values: a CIDToGIDMap longer than this is padding or damage.
constexpr std::size_t kMaxCids = 1u << 16;
// Whether a collection fits an embedded program is judged on glyphs both name: below this many
// there is too little to go against what the font dictionary says; past the cap, enough is seen.
constexpr std::size_t kMinGlyphsToJudge = 4;
constexpr std::size_t kMaxGlyphsChecked = 4096;
constexpr uint32_t kNoCid = 0xFFFFFFFF;
// Codes of a symbol program's (3,0) cmap: the one-byte code itself, or U+F000 + code.
constexpr uint32_t kLastByte = 0xFF;
constexpr uint32_t kFirstSymbolCode = 0xF000;
constexpr uint32_t kLastSymbolCode = 0xF0FF;

// Returns null for an unknown name, a missing encoding or nesting that is too deep;
// loadCompositeFont then falls back to Identity-H, while a parent that fails to load is just not
// set. Names are resolved before the depth test, so the limit applies to streams: those at depth 0
// (the font's own) to 4 are parsed and one at depth 5 is refused, which also ends a chain that
// refers back to itself.
std::shared_ptr<const CMap> loadEncodingCMap(PdfFile& file, const Object& enc, const std::string& fontName, int depth) {
    if (enc.isName()) {
        auto cm = predefinedCMap(enc.str());
        if (!cm) file.warn("font " + fontName + ": unknown CMap " + enc.str() + ", reading codes as Identity-H");
        return cm;
    }
    if (!enc.isStream() || depth > kMaxUseCMapDepth) return nullptr;
    CMapParseOptions opts;
    opts.warn = [&](const std::string& m) { file.warn("font " + fontName + ": " + m); };
    opts.useCMap = [](const std::string& name) { return predefinedCMap(name); };
    auto cm = parseCMap(file.decode(enc), opts);
    Object use = file.get(enc.dict(), "UseCMap");
    if (!use.isNull()) {
        if (auto parent = loadEncodingCMap(file, use, fontName, depth + 1)) cm->setParent(parent);
    }
    Object wmode = file.get(enc.dict(), "WMode");
    // Runs after the parse, so a number in the stream dictionary has the last word on the writing
    // mode.
    if (wmode.isNumber()) cm->setWMode(static_cast<int>(wmode.integer()));
    if (!cm->hasCodespace()) file.warn("font " + fontName + ": embedded CMap has no codespace, reading two-byte codes");
    return cm;
}

// Sorts by start and drops ranges that overlap an earlier-listed one (first definition wins).
template <class R>
void normalise(std::vector<R>& v) {
    // findRange looks at a single candidate, so the ranges must end up disjoint. The stable sort
    // keeps listing order among equal starts. A range that starts inside the last kept one is
    // dropped whole, not trimmed: 10-20 followed by 15-30 leaves 10-20, and CIDs 21 to 30 use the
    // default.
    std::stable_sort(v.begin(), v.end(), [](const R& a, const R& b) { return a.lo < b.lo; });
    std::vector<R> out;
    for (const R& r : v)
        if (out.empty() || r.lo > out.back().hi) out.push_back(r);
    v.swap(out);
}

// Reads the two forms a W array can mix: a start CID with a list of widths, and a first CID, last
// CID and one width. [1 [500 600] 10 20 700] gives CID 1 width 500, CID 2 width 600 and CIDs 10 to
// 20 width 700, with i going 0, 2, 5.
void readW(PdfFile& file, const Object& w, std::vector<CompositeFont::WidthRange>& out) {
    if (!w.isArray()) return;
    const Array& a = w.array();
    for (std::size_t i = 0; i < a.size() && out.size() < kMaxMetricEntries;) {
        Object first = file.resolve(a[i]);
        if (i + 1 >= a.size() || !first.isNumber()) { ++i; continue; }
        Object second = file.resolve(a[i + 1]);
        int64_t lo = first.integer();
        if (second.isArray()) {
            const Array& ws = second.array();
            for (std::size_t k = 0; k < ws.size() && out.size() < kMaxMetricEntries; ++k) {
                // The CID comes from the position in the list, so a width dropped as not finite
                // does not shift the ones after it.
                int64_t cid = lo + static_cast<int64_t>(k);
                double v = file.resolve(ws[k]).number();
                if (cid >= 0 && cid <= 0xFFFFFFFF && std::isfinite(v))
                    out.push_back({static_cast<uint32_t>(cid), static_cast<uint32_t>(cid), static_cast<float>(v)});
            }
            i += 2;
        } else if (i + 2 < a.size()) {
            int64_t hi = second.integer();
            double v = file.resolve(a[i + 2]).number();
            if (lo >= 0 && hi >= lo && hi <= 0xFFFFFFFF && std::isfinite(v))
                out.push_back({static_cast<uint32_t>(lo), static_cast<uint32_t>(hi), static_cast<float>(v)});
            i += 3;
        } else {
            break;
        }
    }
    normalise(out);
}

void readW2(PdfFile& file, const Object& w2, std::vector<CompositeFont::VMetricRange>& out) {
    if (!w2.isArray()) return;
    const Array& a = w2.array();
    // Unlike in W, a value that is not finite becomes 0 here, so the entry stays and keeps its
    // other two numbers.
    auto num = [&](const Object& o) { double v = file.resolve(o).number(); return std::isfinite(v) ? static_cast<float>(v) : 0.0f; };
    for (std::size_t i = 0; i < a.size() && out.size() < kMaxMetricEntries;) {
        Object first = file.resolve(a[i]);
        if (i + 1 >= a.size() || !first.isNumber()) { ++i; continue; }
        Object second = file.resolve(a[i + 1]);
        int64_t lo = first.integer();
        if (second.isArray()) {
            const Array& vs = second.array();
            // Three numbers per CID, in the order w1y, vx, vy: with lo 120, k = 0 serves CID 120
            // and k = 3 serves CID 121. One or two numbers left over at the end are ignored.
            for (std::size_t k = 0; k + 2 < vs.size() && out.size() < kMaxMetricEntries; k += 3) {
                int64_t cid = lo + static_cast<int64_t>(k / 3);
                if (cid >= 0 && cid <= 0xFFFFFFFF)
                    out.push_back({static_cast<uint32_t>(cid), static_cast<uint32_t>(cid), num(vs[k]), num(vs[k + 1]), num(vs[k + 2])});
            }
            i += 2;
        } else if (i + 4 < a.size()) {
            int64_t hi = second.integer();
            if (lo >= 0 && hi >= lo && hi <= 0xFFFFFFFF)
                out.push_back({static_cast<uint32_t>(lo), static_cast<uint32_t>(hi), num(a[i + 2]), num(a[i + 3]), num(a[i + 4])});
            i += 5;
        } else {
            break;
        }
    }
    normalise(out);
}

void readGlyphUnicode(PdfFile& file, const Dict& cidFont, const FontDescriptorInfo& desc, CompositeFont& f) {
    if (desc.trueType) {
        f.gidToUnicode = glyphUnicode(*desc.trueType);
        // A Symbol or Wingdings program files its glyphs under the face's codes in (3,0).
        const TrueTypeInfo::Cmap* sym = f.symbolFace == SymbolFace::None ? nullptr : desc.trueType->cmap(3, 0);
        std::u32string u;
        if (sym) {
            for (const auto& e : sym->map) {
                if (e.first > kLastSymbolCode || (e.first > kLastByte && e.first < kFirstSymbolCode)) continue;
                if (e.second >= f.gidToUnicode.size()) f.gidToUnicode.resize(std::size_t(e.second) + 1, 0);
                char32_t& slot = f.gidToUnicode[e.second];
                if ((!slot || isPrivateUse(slot)) && symbolFaceText(f.symbolFace, static_cast<uint8_t>(e.first), u) &&
                    u.size() == 1)
                    slot = u[0];
            }
        }
        readCidToGidMap(file, cidFont, f.cidToGid);
    } else if (desc.cff && !desc.cff->cidKeyed()) {
        // A name-keyed CFF under a CIDFont: CIDs are glyph ids, and glyphs have names.
        std::u32string u;
        for (uint32_t g = 0; g < desc.cff->numGlyphs(); ++g) {
            if (glyphNameToUnicode(desc.cff->glyphName(g), u) && u.size() == 1) {
                if (g >= f.gidToUnicode.size()) f.gidToUnicode.resize(g + 1, 0);
                f.gidToUnicode[g] = u[0];
            }
        }
    }
    f.haveGlyphUnicode = !f.gidToUnicode.empty();
}

// An embedded TrueType program draws glyph ids, and its Unicode cmap says what each one is. A
// producer that names a CJK collection but numbers the CIDs by glyph (a subset with CIDs equal
// to glyph ids) makes the collection's characters unrelated to what is drawn: false when most of
// the glyphs the cmap names read differently through the collection.
bool collectionFitsProgram(const CompositeFont& f) {
    if (!f.haveGlyphUnicode) return true;
    std::vector<uint32_t> cidOfGid;  // empty: the CID is the glyph id
    if (!f.cidToGid.empty()) {
        cidOfGid.assign(f.gidToUnicode.size(), kNoCid);
        for (uint32_t cid = 0; cid < f.cidToGid.size(); ++cid) {
            uint16_t g = f.cidToGid[cid];
            if (g < cidOfGid.size() && cidOfGid[g] == kNoCid) cidOfGid[g] = cid;
        }
    }
    std::size_t checked = 0, agree = 0;
    std::u32string u;
    for (std::size_t g = 1; g < f.gidToUnicode.size() && checked < kMaxGlyphsChecked; ++g) {
        if (!f.gidToUnicode[g]) continue;
        uint32_t cid = cidOfGid.empty() ? static_cast<uint32_t>(g) : cidOfGid[g];
        if (cid == kNoCid || !f.collection->unicode(cid, u) || u.empty()) continue;
        ++checked;
        if (u.size() == 1 && u[0] == f.gidToUnicode[g]) ++agree;
    }
    return checked < kMinGlyphsToJudge || agree * 2 >= checked;
}

}  // namespace

void readCidToGidMap(PdfFile& file, const Dict& cidFont, std::vector<uint16_t>& out) {
    out.clear();
    Object map = file.get(cidFont, "CIDToGIDMap");
    if (!map.isStream()) return;
    std::string bytes = file.decode(map);
    out.resize(std::min<std::size_t>(bytes.size() / 2, kMaxCids));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<uint16_t>((static_cast<unsigned char>(bytes[2 * i]) << 8) | static_cast<unsigned char>(bytes[2 * i + 1]));
}

std::shared_ptr<Font> loadCompositeFont(PdfFile& file, const Dict& font) {
    auto f = std::make_shared<CompositeFont>();
    std::string baseFont = file.get(font, "BaseFont").str();
    f->setName(baseFont);
    Object enc = file.get(font, "Encoding");
    f->encoding = loadEncodingCMap(file, enc, baseFont, 0);
    if (!f->encoding) f->encoding = predefinedCMap("Identity-H");
    f->codesAreUnicode = isUnicodeCMapName(f->encoding->name()) || f->encoding->codeForm() != CodeForm::Plain;
    f->toUnicode = loadToUnicode(file, font, baseFont);
    f->symbolFace = symbolFaceOf(baseFont);

    Object descendants = file.get(font, "DescendantFonts");
    Object cidFont = descendants.isArray() && !descendants.array().empty() ? file.resolve(descendants.array()[0]) : descendants;
    if (!cidFont.isDict()) {
        file.warn("font " + baseFont + ": no descendant CIDFont, using default metrics");
        cidFont = Object::dict(Dict());
    }
    const Dict& cd = cidFont.dict();

    // Collection: a predefined CJK CMap's own (its CIDs are that collection's, whatever the
    // CIDFont claims), else the CIDFont's CIDSystemInfo (strings, or names as some producers
    // write them), else the CMap's.
    std::string ordering = f->encoding->ordering();
    const bool cmapNamesCollection = enc.isName() && collectionToUnicode(ordering) != nullptr;
    Object csi = file.get(cd, "CIDSystemInfo");
    if (csi.isDict() && !cmapNamesCollection) {
        Object r = file.get(csi.dict(), "Registry"), o = file.get(csi.dict(), "Ordering");
        if ((r.isString() || r.isName()) && (o.isString() || o.isName()) && !o.str().empty()) ordering = o.str();
    }
    if (!f->codesAreUnicode) f->collection = collectionToUnicode(ordering);

    Object dw = file.get(cd, "DW");
    if (dw.isNumber() && std::isfinite(dw.number())) f->dw = static_cast<float>(dw.number());
    readW(file, file.get(cd, "W"), f->widths);
    Object dw2 = file.get(cd, "DW2");
    if (dw2.isArray() && dw2.array().size() == 2) {
        f->dw2Vy = static_cast<float>(file.resolve(dw2.array()[0]).number());
        f->dw2W1 = static_cast<float>(file.resolve(dw2.array()[1]).number());
    }
    readW2(file, file.get(cd, "W2"), f->vmetrics);

    FontDescriptorInfo desc = readFontDescriptor(file, file.get(cd, "FontDescriptor"), baseFont);
    f->setMetrics(desc.ascent, desc.descent);
    if (!f->toUnicode || !f->collection || desc.trueType) readGlyphUnicode(file, cd, desc, *f);
    if (f->collection && desc.trueType && !collectionFitsProgram(*f)) {
        file.warn("font " + baseFont + ": the embedded program's cmap contradicts the " + ordering +
                  " collection, reading its CIDs through the program");
        f->collection = nullptr;
    }
    f->cidIsUnicode = !desc.embedded() && !f->collection && !f->codesAreUnicode &&
                      (ordering == "Identity" || ordering.empty()) && f->encoding->identity();
    return f;
}

}  // namespace pdf
