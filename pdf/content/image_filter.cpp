/*
 * Reads an image's last filter name and one of that filter's parameters, giving empty or null for
 * missing or mistyped entries.
 */
#include "content/image_filter.h"

namespace pdf {
namespace content {

std::string lastFilter(PdfFile& file, const Dict& image) {
    Object f = file.get(image, "Filter");
    if (f.isName()) return f.str();
    if (f.isArray() && !f.array().empty()) {
        Object last = file.resolve(f.array().back());
        if (last.isName()) return last.str();
    }
    return {};
}

Object lastFilterParam(PdfFile& file, const Dict& image, const char* key) {
    Object p = file.get(image, "DecodeParms");
    // An empty array stays an array and so gives null below.
    if (p.isArray() && !p.array().empty()) p = file.resolve(p.array().back());
    if (!p.isDict()) return Object::null();
    return file.get(p.dict(), key);
}

}  // namespace content
}  // namespace pdf
