#include "font/simple_font.h"

#include "font/encodings.h"
#include "font/glyph_names.h"

namespace pdf {

namespace {
// Advance of the fallback font's glyphs: half an em, an average Latin width.
constexpr float kFallbackWidth = 0.5f;
}

void SimpleFont::decode(const std::string& bytes, std::vector<FontChar>& out) const {
    out.reserve(out.size() + bytes.size());
    for (unsigned char b : bytes) {
        out.emplace_back();
        FontChar& fc = out.back();
        fc.code = b;
        fc.cid = b;
        fc.codeLen = 1;
        fc.unicode = unicode[b];
        fc.width = width[b];
        // Depends on the code alone: byte 32 is a word space even when unicode[32] holds other
        // text.
        fc.wordSpace = (b == 32);
    }
}

std::shared_ptr<Font> makeFallbackFont(const std::string& name) {
    auto f = std::make_shared<SimpleFont>();
    f->setName(name);
    const char* const* names = encodingNames(BaseEncoding::Standard);
    for (int c = 0; c < 256; ++c) {
        f->width[c] = kFallbackWidth;
        if (names[c]) glyphNameToUnicode(names[c], f->unicode[c]);
    }
    return f;
}

}  // namespace pdf
