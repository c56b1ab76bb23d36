// A parsed PDF file: cross-reference data (with repair), object resolution, stream decoding
// and decryption. Knows nothing of pages, fonts or text.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/byte_source.h"
#include "core/limits.h"
#include "core/object.h"
#include "core/status.h"

namespace pdf {

class PdfFile {
public:
    // Parses the header, cross-reference data and trailer, repairing by scanning when needed,
    // and sets up decryption with `password` (UTF-8; a user or owner password) or the empty
    // one. Objects are read on demand.
    static OpenResult<PdfFile> open(std::shared_ptr<const std::string> bytes, const Limits& limits = {},
                                    const std::string& password = {});
    ~PdfFile();

    const Dict& trailer() const;
    const Limits& limits() const;

    // Follows references (cycle-guarded, depth-limited); a missing or broken object is null.
    Object resolve(const Object& obj);
    Object object(Ref ref);
    // dict[key], resolved.
    Object get(const Dict& dict, const std::string& key);

    // Decoded (decrypted, filters applied, predictors undone) bytes of a stream. Image-only
    // filters (DCT, JPX, JBIG2) stop the chain: the bytes decoded so far are returned
    // and *complete is set false. Damage is reported as a warning; what could be decoded is kept.
    std::string decode(const Object& stream, bool* complete = nullptr);
    // The same bytes read as they decode, for streams of any length (content streams): memory
    // stays small however long the stream is. Counted in the document's decode budget, but not
    // held to the size limit of one stream decoded whole. Valid while the file is.
    std::unique_ptr<ByteSource> openStream(const Object& stream);

    bool encrypted() const;
    std::size_t objectCount() const;

    void warn(std::string message);
    const std::vector<std::string>& warnings() const;

    struct Impl;
private:
    explicit PdfFile(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace pdf
