// A loaded font: turns the bytes of a string operand into characters with Unicode and metrics.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/file.h"
#include "core/object.h"

namespace pdf {

struct FontChar {
    uint32_t code = 0;        // character code as read from the string
    uint8_t codeLen = 1;      // bytes it took
    uint32_t cid = 0;         // CID for composite fonts, else the code
    std::u32string unicode;   // empty when nothing maps
    float width = 0;          // horizontal advance, text-space units (glyph width / 1000, or via FontMatrix for Type3)
    float vAdvance = 0;       // vertical advance w1y in text-space units (negative is downward), vertical fonts
    float vx = 0, vy = 0;     // position vector for vertical writing, text-space units
    bool wordSpace = false;   // single-byte code 32: Tw applies
};

class Font {
public:
    virtual ~Font() = default;

    // Splits `bytes` into characters (codespace ranges for composite fonts) and maps each.
    virtual void decode(const std::string& bytes, std::vector<FontChar>& out) const = 0;

    virtual bool vertical() const { return false; }
    const std::string& name() const { return name_; }   // BaseFont
    float ascent() const { return ascent_; }            // fraction of the em, from the descriptor
    float descent() const { return descent_; }          // negative

    // Type 3: glyph procedures painted with the font matrix; null for other fonts.
    struct Type3Info {
        double matrix[6] = {0.001, 0, 0, 0.001, 0, 0};
        Object charProcs;   // resolved dict: glyph name -> content stream
        Object resources;   // may be null: use the page's
        std::vector<std::string> glyphNames;  // code -> glyph name (Encoding/Differences), 256 entries
    };
    virtual const Type3Info* type3() const { return nullptr; }

protected:
    std::string name_;
    float ascent_ = 0.8f, descent_ = -0.2f;
};

// Loads the font described by `fontObj` (a dictionary or a reference to one). Never fails:
// a broken font gives a fallback that maps codes through the standard encoding with width 0.5.
std::shared_ptr<Font> loadFont(PdfFile& file, const Object& fontObj);

}  // namespace pdf
