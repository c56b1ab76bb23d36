// Internals shared by the interpreter's source files: the state of one running
// stream and the resources it uses.
#pragma once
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
    std::vector<FontChar> chars;
    std::size_t stackFloor = 0;
    int depth = 0;
    Matrix base;  // the transform when the stream started: where its patterns' spaces begin
};


}  // namespace content
}  // namespace pdf
