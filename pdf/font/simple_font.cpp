/*
 * Stores text and widths for 256 single-byte codes and turns string bytes into one FontChar each.
 * setUnicode and unicode share two stores: single_ holds a lone character directly or a marker,
 * and listed_ holds the text that does not fit there. decode reads both through unicode, and
 * makeFallbackFont fills them from the Standard encoding's names.
 */
#include "font/simple_font.h"

#include <algorithm>

#include "font/encodings.h"
#include "font/glyph_names.h"

namespace pdf {

namespace {
// Advance of the fallback font's glyphs: half an em, an average Latin width.
constexpr float kFallbackWidth = 0.5f;
}

// Any old listed text goes first, so a code has at most one entry. Text equal to a marker value is
// listed too, or it would be misread as the marker.
void SimpleFont::setUnicode(int code, const std::u32string& text) {
    const std::size_t c = static_cast<uint8_t>(code);
    auto listed = std::find_if(listed_.begin(), listed_.end(),
                               [c](const std::pair<uint8_t, std::u32string>& e) { return e.first == c; });
    if (listed != listed_.end()) listed_.erase(listed);
    if (text.empty()) {
        single_[c] = kNoText;
    } else if (text.size() == 1 && text[0] != kNoText && text[0] != kListedText) {
        single_[c] = text[0];
    } else {
        single_[c] = kListedText;
        listed_.emplace_back(static_cast<uint8_t>(c), text);
    }
}

void SimpleFont::unicode(int code, std::u32string& out) const {
    const std::size_t c = static_cast<uint8_t>(code);
    const char32_t u = single_[c];
    if (u == kNoText) {
        out.clear();
    } else if (u != kListedText) {
        out.assign(1, u);
    } else {
        for (const auto& e : listed_)
            if (e.first == c) {
                out = e.second;
                return;
            }
        out.clear();
    }
}

// Appends to out, so earlier characters stay.
void SimpleFont::decode(const std::string& bytes, std::vector<FontChar>& out) const {
    out.reserve(out.size() + bytes.size());
    for (unsigned char b : bytes) {
        out.emplace_back();
        FontChar& fc = out.back();
        fc.code = b;
        fc.cid = b;
        fc.codeLen = 1;
        unicode(b, fc.unicode);
        fc.width = width[b];
        fc.wordSpace = (b == 32);
    }
}

std::shared_ptr<Font> makeFallbackFont(const std::string& name) {
    auto f = std::make_shared<SimpleFont>();
    f->setName(name);
    const char* const* names = encodingNames(BaseEncoding::Standard);
    for (int c = 0; c < 256; ++c) {
        f->width[c] = kFallbackWidth;
        std::u32string u;
        // Codes without a name keep u empty and are stored as having no text.
        if (names[c]) glyphNameToUnicode(names[c], u);
        f->setUnicode(c, u);
    }
    return f;
}

}  // namespace pdf
