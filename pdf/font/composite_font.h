// Type 0 fonts: codes split by the encoding CMap, mapped to CIDs, CIDs to widths and Unicode.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "font/cmap.h"
#include "font/font.h"
#include "font/symbol_faces.h"

namespace pdf {

class CompositeFont : public Font {
public:
    void decode(const std::string& bytes, std::vector<FontChar>& out) const override;
    bool vertical() const override { return encoding && encoding->wmode() == 1; }

    // Filled by the loader.
    void setName(std::string n) { name_ = std::move(n); }
    void setMetrics(float ascent, float descent) { ascent_ = ascent; descent_ = descent; }

    struct WidthRange { uint32_t lo, hi; float w; };                 // W: thousandths
    struct VMetricRange { uint32_t lo, hi; float w1y, vx, vy; };     // W2: thousandths

    std::shared_ptr<const CMap> encoding;       // never null after loading
    std::shared_ptr<const CMap> toUnicode;      // may be null
    std::shared_ptr<const CMap> collection;     // CID -> Unicode of a CJK collection; may be null
    bool codesAreUnicode = false;               // Uni*-UCS2/UTF16 encodings
    SymbolFace symbolFace = SymbolFace::None;   // its ToUnicode may give U+F000 + the face's code
    std::vector<char32_t> gidToUnicode;         // from the embedded font's Unicode cmap / names
    std::vector<uint16_t> cidToGid;             // CIDToGIDMap stream; empty = identity
    bool haveGlyphUnicode = false;
    // Last resort for a non-embedded Identity font: a viewer can only draw it by taking the CID as
    // a character of a system font, so the producer may have written Unicode CIDs. Taken string
    // by string, only where the string looks like text (see cid_text_guess.h).
    bool cidIsUnicode = false;
    float dw = 1000;
    std::vector<WidthRange> widths;             // sorted by lo
    float dw2Vy = 880, dw2W1 = -1000;
    std::vector<VMetricRange> vmetrics;         // sorted by lo

private:
    void mapUnicode(uint32_t code, int len, uint32_t cid, std::u32string& out) const;
    float widthOf(uint32_t cid) const;
    void guessUnicodeFromCids(std::vector<FontChar>& chars, std::size_t first) const;
    // Set once a string of this font read as garbage: its CIDs are glyph ids, not characters.
    mutable bool cidsAreGlyphIds_ = false;
};

}  // namespace pdf
