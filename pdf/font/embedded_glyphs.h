// How the drawing pass finds a font resource's glyphs in its embedded program, and what a view
// draws them in where there is none. The text pass never builds this: it is read from the font
// dictionary again when a page is first drawn.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/file.h"
#include "font/font.h"
#include "model/draw.h"

namespace pdf {

class EmbeddedGlyphs {
public:
    // Null for a Type 3 font and for what is no font dictionary.
    static std::shared_ptr<const EmbeddedGlyphs> load(PdfFile& file, const Object& fontObj, std::size_t maxProgramBytes);

    // Null when the font has no usable program (none embedded, an empty or damaged one) or when
    // its program alone is larger than `maxProgramBytes`.
    const std::shared_ptr<const FontProgram>& program() const { return program_; }
    // Never null.
    const std::shared_ptr<const SubstituteFont>& substitute() const { return substitute_; }
    // The glyph a character draws: GlyphShape::glyph and byName for it.
    uint32_t glyph(const FontChar& ch) const;
    bool byName() const { return byName_; }
    std::size_t bytes() const;  // memory held, the program's bytes included

private:
    std::shared_ptr<const FontProgram> program_;
    std::shared_ptr<const SubstituteFont> substitute_;
    bool composite_ = false;
    bool byName_ = false;  // simple fonts drawn by glyph name: the code indexes program_->glyphNames
    // Simple fonts by glyph id: per code. Composite fonts: per CID, empty meaning the CID is the
    // glyph id; CIDs past a non-empty table draw glyph 0.
    std::vector<uint32_t> table_;
};

}  // namespace pdf
