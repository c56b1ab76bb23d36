// A page's /Contents as one source of bytes: a stream, or an array of streams read one after
// another with a newline between them (a token may even span two of them). Each stream is
// opened when it is reached and decodes as it is read.
#pragma once
#include <memory>
#include <vector>

#include "core/byte_source.h"
#include "core/file.h"

namespace pdf {
namespace content {

class ContentSource : public ByteSource {
public:
    // `contents` resolved: a stream or an array; anything else reads as nothing.
    ContentSource(PdfFile& file, const Object& contents);
    std::size_t read(char* dst, std::size_t max) override;

private:
    PdfFile& file_;
    std::vector<Object> parts_;
    std::size_t next_ = 0;
    std::unique_ptr<ByteSource> current_;
    bool any_ = false;        // bytes were read from an earlier part
    bool separate_ = false;   // the newline before the current part is still to come
};

}  // namespace content
}  // namespace pdf
