// Installed faces standing in for fonts without an embedded program: the face is chosen by the
// font's name and style, its font program read from GDI (GetFontData, on Windows as under Wine:
// no font files are shipped), and its glyphs drawn as outlines like embedded ones.
#pragma once
#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "api/document.h"
#include "view/gdi.h"
#include "view/glyph_outlines.h"

namespace reader {

// Whether the text has CJK characters (or any past the basic plane).
bool hasCjk(const std::wstring& text);

class SubstituteFaces {
public:
    // The glyph that stands for `shape`'s character (by its glyph name and code, else by `text`)
    // in an installed face like shape.substitute, as a shape of that face's program with the
    // glyph matrix narrowed to the width the font gives where the face's glyph is wider. False when there is no substitute, the
    // text is CJK (drawn in a stand-in font: the faces that have it are very large), or no
    // installed face has the glyph.
    // `embolden`: the outline is to be emboldened (GlyphOutlines::get), the face lacking the weight.
    bool glyph(const pdf::GlyphShape& shape, const std::wstring& text, GlyphOutlines& outlines,
               pdf::GlyphShape& out, bool& embolden);

    // The installed faces tried, best first, for a font of this name and style (as GDI face
    // names). Exposed for tests.
    std::vector<std::wstring> candidates(const pdf::SubstituteFont& font);
    // The program of an installed face in that weight and slant; null when GDI has no such face
    // (it would give another), it is a collection, larger than the cap, or unreadable.
    std::shared_ptr<const pdf::FontProgram> program(const std::wstring& face, bool bold, bool italic);

private:
    struct Found {
        std::shared_ptr<const pdf::FontProgram> program;  // null: no face has the glyph
        uint32_t glyph = 0;
        float advance = 0;  // ems
        // The font is bold or italic and the face that has the glyph is not (GDI would simulate
        // the style; its program is the plain face's): emboldened, slanted by hand.
        bool emboldened = false, slanted = false;
    };
    Found find(const pdf::SubstituteFont& font, uint32_t code, char32_t unicode, GlyphOutlines& outlines);
    const std::map<std::wstring, std::wstring>& families();  // folded name -> face name
    HDC dc();  // made on first use

    std::unique_ptr<OwnedDc> dc_;
    bool enumerated_ = false;
    std::map<std::wstring, std::wstring> families_;
    // By face name, bold, italic; a null program is a face that is not to be had.
    std::map<std::tuple<std::wstring, bool, bool>, std::shared_ptr<const pdf::FontProgram>> programs_;
    std::size_t programBytes_ = 0;
    std::map<uint64_t, std::vector<std::wstring>> candidates_;  // by SubstituteFont::id
    // By SubstituteFont::id and the code (simple fonts) or character (composite fonts).
    std::map<std::pair<uint64_t, uint32_t>, Found> found_;
};

}  // namespace reader
