/*
 * Splits strings into character codes and maps each code to a CID or to Unicode text. The add
 * functions fill a map's tables, freeze() finishes its range maps, and the const lookups then read
 * them. CompositeFont::decode first calls readCode, whose returned length tells it how far to
 * advance, then passes code and length to cid(). Lookups that miss climb the parent chain. CID
 * entries are keyed by code length and value together, Unicode entries by value alone.
 */
#include "font/cmap.h"

namespace pdf {

namespace {
// Parent chains come from usecmap; the loaders already refuse cycles, this bounds the walk anyway.
constexpr int kMaxParentWalk = 8;
// Notdef ranges are searched linearly; real CMaps have a handful, so more is damage or hostility.
constexpr std::size_t kMaxNotdefRanges = 256;
}

// Compares byte by byte, not as one number. With lo 0x8140 and hi 0x9FFC, code 0x8230 lies
// numerically between them but fails, because its second byte 0x30 is below 0x40. The caller must
// have len bytes available at p.
bool CodespaceRange::matches(const unsigned char* p) const {
    for (int i = 0; i < len; ++i) {
        int shift = 8 * (len - 1 - i);
        unsigned b = p[i], l = (lo >> shift) & 0xFF, h = (hi >> shift) & 0xFF;
        if (b < l || b > h) return false;
    }
    return true;
}

int CMap::readCode(const unsigned char* p, std::size_t n, uint32_t& code, bool* valid,
                   int fallbackLen) const {
    const CMap* cs = this;
    // The nearest map with codespace ranges supplies all of them; they are not merged with those
    // further up the chain.
    for (int i = 0; cs && cs->codespace_.empty() && i < kMaxParentWalk; ++i) cs = cs->parent_.get();
    if (valid) *valid = true;
    if (!cs || cs->codespace_.empty()) {
        int len = static_cast<int>(std::min<std::size_t>(n, static_cast<std::size_t>(fallbackLen)));
        code = 0;
        for (int i = 0; i < len; ++i) code = (code << 8) | p[i];
        return len;
    }
    const auto& ranges = cs->codespace_;
    for (const CodespaceRange& r : ranges) {  // sorted by length: the shortest match wins
        if (r.len <= n && r.matches(p)) {
            code = 0;
            for (int i = 0; i < r.len; ++i) code = (code << 8) | p[i];
            return r.len;
        }
    }
    // No range matches in full. The code is still consumed at a plausible length so that the
    // following codes stay aligned, and decode() gives it CID 0.
    if (valid) *valid = false;
    int len = 0;
    for (const CodespaceRange& r : ranges) {
        unsigned first = p[0], l = (r.lo >> (8 * (r.len - 1))) & 0xFF, h = (r.hi >> (8 * (r.len - 1))) & 0xFF;
        if (first >= l && first <= h) { len = r.len; break; }
    }
    if (!len) len = ranges.front().len;
    // A code cut off by the end of the string takes only the bytes left. As n is above 0 the
    // result is at least 1, so the caller's loop advances.
    len = static_cast<int>(std::min<std::size_t>(n, static_cast<std::size_t>(len)));
    code = 0;
    for (int i = 0; i < len; ++i) code = (code << 8) | p[i];
    return len;
}

bool codePoint(CodeForm form, uint32_t code, int len, char32_t& out) {
    uint32_t cp = 0;
    switch (form) {
    case CodeForm::Plain:
        return false;
    case CodeForm::Utf16:
        // A four-byte code must be a high then a low surrogate. For 0xD83DDE00 the halves give
        // 0x3D and 0x200, so cp is 0x10000 + 0xF400 + 0x200 = 0x1F600.
        if (len == 4 && (code >> 16) >= 0xD800 && (code >> 16) < 0xDC00 && (code & 0xFFFF) >= 0xDC00 &&
            (code & 0xFFFF) < 0xE000)
            cp = 0x10000 + (((code >> 16) - 0xD800) << 10) + ((code & 0xFFFF) - 0xDC00);
        else if (len <= 2)
            cp = code;
        else
            return false;
        break;
    case CodeForm::Utf8: {
        // Bits of the lead byte that belong to the code point, by sequence length.
        static const uint32_t kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
        if (len < 1 || len > 4) return false;
        // The lead byte's payload comes first, then six bits per continuation byte. For 0xE282AC
        // with len 3: 0x02, then 0x82, then 0x20AC.
        cp = (code >> (8 * (len - 1))) & kLeadBits[len];
        for (int k = len - 2; k >= 0; --k) {
            const uint32_t b = (code >> (8 * k)) & 0xFF;
            if ((b & 0xC0) != 0x80) return false;  // not a continuation byte
            cp = (cp << 6) | (b & 0x3F);
        }
        break;
    }
    case CodeForm::Utf32:
        cp = code;
        break;
    }
    // This also rejects a lone surrogate that came through the two-byte UTF-16 branch.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return false;
    out = static_cast<char32_t>(cp);
    return true;
}

// For UTF-8 and UTF-32 forms only the parent is asked, with the code respelled in UTF-16: two
// bytes below 0x10000, otherwise a surrogate pair. U+1F600 gives v = 0xF600 and becomes 0xD83DDE00
// with length 4.
bool CMap::cid(uint32_t code, int len, uint32_t& out) const {
    if (codeForm_ == CodeForm::Utf8 || codeForm_ == CodeForm::Utf32) {
        char32_t cp;
        if (!parent_ || !codePoint(codeForm_, code, len, cp)) return false;
        if (cp < 0x10000) return parent_->cid(cp, 2, out);
        const uint32_t v = cp - 0x10000;
        return parent_->cid(((0xD800 + (v >> 10)) << 16) | (0xDC00 + (v & 0x3FF)), 4, out);
    }
    const CMap* m = this;
    for (int depth = 0; m && depth < kMaxParentWalk; ++depth, m = m->parent_.get()) {
        if (m->identity_) { out = code; return true; }
        // The length is part of the key, so one-byte 0x20 and two-byte 0x0020 are separate
        // entries.
        if (m->cids_.find(key(len, code), out)) return true;
        for (const RangeMap::Range& r : m->notdefs_) {
            uint64_t k = key(len, code);
            if (k >= r.lo && k <= r.hi) { out = r.base; return true; }
        }
    }
    return false;
}

// Each level is searched completely before its parent, so a map's own entries override inherited
// ones.
bool CMap::unicode(uint32_t code, std::u32string& out) const {
    const CMap* m = this;
    for (int depth = 0; m && depth < kMaxParentWalk; ++depth, m = m->parent_.get()) {
        if (!m->strings_.empty()) {
            auto it = m->strings_.find(code);
            if (it != m->strings_.end()) { out = it->second; return true; }
        }
        uint32_t cp;
        if (m->uni_.find(code, cp)) {
            out.assign(1, static_cast<char32_t>(cp));
            return true;
        }
    }
    return false;
}

bool CMap::hasCodespace() const {
    const CMap* m = this;
    for (int d = 0; m && d < kMaxParentWalk; ++d, m = m->parent_.get())
        if (!m->codespace_.empty()) return true;
    return false;
}

bool CMap::hasUnicode() const {
    const CMap* m = this;
    for (int d = 0; m && d < kMaxParentWalk; ++d, m = m->parent_.get())
        if (!m->uni_.empty() || !m->strings_.empty()) return true;
    return false;
}

// An identity map counts although its table may be empty; notdef ranges alone do not count.
bool CMap::hasCids() const {
    const CMap* m = this;
    for (int d = 0; m && d < kMaxParentWalk; ++d, m = m->parent_.get())
        if (m->identity_ || !m->cids_.empty()) return true;
    return false;
}

void CMap::setSystemInfo(std::string registry, std::string ordering, int supplement) {
    registry_ = std::move(registry);
    ordering_ = std::move(ordering);
    supplement_ = supplement;
}

// Keeps the list sorted by length, with equal lengths in the order added. readCode relies on this
// for its shortest match and for its front() fallback. Lengths outside 1..4 are dropped, since
// codes are held in 32 bits.
void CMap::addCodespace(int len, uint32_t lo, uint32_t hi) {
    if (len < 1 || len > 4) return;
    CodespaceRange r;
    r.len = static_cast<uint8_t>(len);
    r.lo = lo;
    r.hi = hi;
    auto pos = codespace_.begin();
    while (pos != codespace_.end() && pos->len <= r.len) ++pos;
    codespace_.insert(pos, r);
}

// Both ends carry the same length, so a range cannot spill into codes of another length. entries_
// grows by one per call, however many codes the range covers.
void CMap::addCidRange(int len, uint32_t lo, uint32_t hi, uint32_t cid) {
    cids_.add(key(len, lo), key(len, hi), cid);
    ++entries_;
}

void CMap::addNotdefRange(int len, uint32_t lo, uint32_t hi, uint32_t cid) {
    // Every code of a notdef range gives the same CID. They are few (control codes), so a list.
    if (hi < lo || notdefs_.size() >= kMaxNotdefRanges) return;
    notdefs_.push_back(RangeMap::Range{key(len, lo), key(len, hi), cid});
    ++entries_;
}

void CMap::addUnicodeRange(uint32_t lo, uint32_t hi, char32_t first) {
    // Tables come mostly in code order: when every string lies below lo there is none to drop.
    if (!strings_.empty() && strings_.rbegin()->first >= lo)
        strings_.erase(strings_.lower_bound(lo), strings_.upper_bound(hi));
    uni_.add(lo, hi, static_cast<uint32_t>(first));
    ++entries_;
}

void CMap::addUnicodeString(uint32_t code, std::u32string text) {
    if (text.size() == 1) {
        // A single code point goes to the range map, which leaves strings_ for destinations of
        // several code points or none. An empty text is stored too: unicode() then returns true
        // with an empty result, which CompositeFont treats as unusable before trying its next
        // source.
        addUnicodeRange(code, code, text[0]);
        return;
    }
    uni_.carve(code, code);
    strings_[code] = std::move(text);
    ++entries_;
}

// The other tables need no such step: codespace_ is kept in order on insertion, notdefs_ is
// scanned linearly and strings_ is an ordered map.
void CMap::freeze() {
    cids_.freeze();
    uni_.freeze();
}

std::u32string utf16beToUtf32(const unsigned char* p, std::size_t n) {
    std::u32string out;
    std::size_t i = 0;
    for (; i + 1 < n; i += 2) {
        char32_t u = (static_cast<char32_t>(p[i]) << 8) | p[i + 1];
        if (u >= 0xD800 && u < 0xDC00 && i + 3 < n) {
            char32_t v = (static_cast<char32_t>(p[i + 2]) << 8) | p[i + 3];
            if (v >= 0xDC00 && v < 0xE000) {
                out.push_back(0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
                // Skips the low surrogate; the loop's own step skips the high one.
                i += 2;
                continue;
            }
        }
        out.push_back(u);
    }
    if (i < n) out.push_back(p[i]);  // a stray last byte: keep it as a Latin-1 character
    return out;
}

}  // namespace pdf
