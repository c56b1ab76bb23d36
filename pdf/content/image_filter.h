// What an image dictionary says of its own (last) filter: image filters end a chain, so the
// last /Filter entry and the matching last /DecodeParms entry are the image's.
#pragma once
#include <string>

#include "core/file.h"

namespace pdf {
namespace content {

// The last filter's name as written (abbreviations kept), or empty.
std::string lastFilter(PdfFile& file, const Dict& image);
// The entry `key` of the last filter's parameters (/DecodeParms may be one dict or an array),
// or null.
Object lastFilterParam(PdfFile& file, const Dict& image, const char* key);

}  // namespace content
}  // namespace pdf
