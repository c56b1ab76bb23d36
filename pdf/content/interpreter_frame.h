// Internals shared by the interpreter's source files: the state of one running
// stream and the resources it uses.
#pragma once
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/interpreter.h"

namespace pdf {
namespace content {

enum Resource { kFont, kXObject, kColorSpace, kProperties, kExtGState, kPattern, kShading, kResourceKinds };
inline const char* const kResourceKeys[kResourceKinds] = {"Font",      "XObject", "ColorSpace", "Properties",
                                                          "ExtGState", "Pattern", "Shading"};


struct Interpreter::Frame {
    Object resources;  // resolved dictionary, or null
    Object sub[kResourceKinds];
    bool loaded[kResourceKinds] = {};
    struct FontEntry {
        std::string name;  // the resource name
        std::shared_ptr<Font> font;
        std::shared_ptr<const EmbeddedGlyphs> embedded;  // drawing pass only
    };
    std::vector<FontEntry> fonts;
    std::vector<Object> operands;
    // Colour spaces selected by name, as parsed: a page may select the same space thousands
    // of times, and a tint transform's sample table is unpacked when it is parsed.
    std::vector<std::pair<std::string, ColourSpace>> spaces;
    std::vector<FontChar> chars;
    std::size_t stackFloor = 0;
    int depth = 0;
    Matrix base;  // the transform when the stream started: where its patterns' spaces begin
};

// Inline where the operators are: nearly every operator reads its operands through these.
inline const Object& Interpreter::arg(std::size_t i) const { return frame_->operands[argBase_ + i]; }

inline double Interpreter::num(std::size_t i) const {
    const Object& o = arg(i);
    if (!o.isNumber()) return 0;
    double v = o.number();
    return std::isfinite(v) ? v : 0;
}

}  // namespace content
}  // namespace pdf
