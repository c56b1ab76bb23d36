#include "font/composite_font.h"

#include "font/cid_text_guess.h"

#include <algorithm>

namespace pdf {

namespace {

// A mapping to nothing, NUL or a control character is no text: fall through to the next source.
bool usable(const std::u32string& s) {
    if (s.empty()) return false;
    if (s.size() == 1 && (s[0] < 0x20 || s[0] == 0xFFFD)) return false;
    return true;
}

// Ranges are sorted by start and made disjoint by the loader, so the last one starting at or
// before `key` is the only candidate.
template <class R>
const R* findRange(const std::vector<R>& v, uint32_t key) {
    auto it = std::upper_bound(v.begin(), v.end(), key, [](uint32_t k, const R& r) { return k < r.lo; });
    if (it == v.begin()) return nullptr;
    --it;
    return key <= it->hi ? &*it : nullptr;
}

}  // namespace

float CompositeFont::widthOf(uint32_t cid) const {
    const WidthRange* r = findRange(widths, cid);
    return r ? r->w : dw;
}

void CompositeFont::mapUnicode(uint32_t code, int len, uint32_t cid, std::u32string& out) const {
    if (toUnicode && toUnicode->unicode(code, out) && usable(out)) {
        uint8_t symbolCode;
        std::u32string drawn;
        if (symbolFace != SymbolFace::None && symbolPrivateUseCode(out, symbolCode)) {
            symbolFaceText(symbolFace, symbolCode, out);  // nothing for a picture it cannot name
            return;
        }
        // A private-use character where the collection names a real one for the same CID: the
        // glyph drawn is the collection's, the ToUnicode entry is the producer's own code.
        if (out.size() == 1 && isPrivateUse(out[0]) && collection && collection->unicode(cid, drawn) &&
            usable(drawn) && !isPrivateUse(drawn[0]))
            out = drawn;
        return;
    }
    if (codesAreUnicode) {
        // A Unicode CMap spells the character; embedded ones named like it spell UTF-16.
        const CodeForm form = encoding->codeForm() == CodeForm::Plain ? CodeForm::Utf16 : encoding->codeForm();
        char32_t cp;
        if (codePoint(form, code, len, cp)) {
            out.assign(1, cp);
            if (usable(out)) return;
        }
    }
    if (collection && collection->unicode(cid, out) && usable(out)) return;
    if (haveGlyphUnicode) {
        uint32_t gid = cidToGid.empty() ? cid : (cid < cidToGid.size() ? cidToGid[cid] : 0);
        if (gid < gidToUnicode.size() && gidToUnicode[gid]) {
            out.assign(1, gidToUnicode[gid]);
            return;
        }
    }
    out.clear();
}

void CompositeFont::guessUnicodeFromCids(std::vector<FontChar>& chars, std::size_t first) const {
    // CID 0 is the missing glyph in either reading: it says nothing and stays without text.
    std::vector<uint32_t> cids;
    for (std::size_t i = first; i < chars.size(); ++i)
        if (chars[i].unicode.empty() && chars[i].cid != 0) cids.push_back(chars[i].cid);
    if (cids.empty()) return;
    if (!cidsLookLikeText(cids)) {
        cidsAreGlyphIds_ = true;
        return;
    }
    for (std::size_t i = first; i < chars.size(); ++i)
        if (chars[i].unicode.empty() && chars[i].cid != 0)
            chars[i].unicode.assign(1, static_cast<char32_t>(chars[i].cid));
}

void CompositeFont::decode(const std::string& bytes, std::vector<FontChar>& out) const {
    const std::size_t first = out.size();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t n = bytes.size(), i = 0;
    const bool vert = vertical();
    while (i < n) {
        uint32_t code = 0;
        bool valid = true;
        int len = encoding->readCode(p + i, n - i, code, &valid);
        // A length of zero or less would leave i in place and the loop would never end.
        if (len <= 0) len = 1;
        out.emplace_back();
        FontChar& fc = out.back();
        fc.code = code;
        fc.codeLen = static_cast<uint8_t>(len);
        uint32_t cid = 0;
        // An invalid or unmapped code still yields a character, with CID 0 and that CID's width.
        if (valid && !encoding->cid(code, len, cid)) cid = 0;
        fc.cid = cid;
        mapUnicode(code, len, cid, fc.unicode);
        fc.width = widthOf(cid) / 1000.0f;
        fc.wordSpace = (len == 1 && code == 32);
        if (vert) {
            const VMetricRange* v = findRange(vmetrics, cid);
            if (v) {
                fc.vAdvance = v->w1y / 1000.0f;
                fc.vx = v->vx / 1000.0f;
                fc.vy = v->vy / 1000.0f;
            } else {
                fc.vAdvance = dw2W1 / 1000.0f;
                // Without a W2 entry the origin sits halfway across the glyph. fc.width is already
                // divided by 1000 and must be set before this.
                fc.vx = fc.width / 2;
                fc.vy = dw2Vy / 1000.0f;
            }
        }
        i += static_cast<std::size_t>(len);
    }
    // The guess judges the string as a whole, so it runs after the loop; `first` keeps characters
    // appended by earlier calls out of it.
    if (cidIsUnicode && !cidsAreGlyphIds_) guessUnicodeFromCids(out, first);
}

}  // namespace pdf
