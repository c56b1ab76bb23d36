// The engine's image codecs: JPEG (DCTDecode) through libjpeg, JPEG 2000 (JPXDecode) through
// OpenJPEG. Both read the header first and refuse an image larger than `req` allows; the
// libraries' warnings go to `warn`, their errors end the decode (never the process).
#pragma once
#include <string>

#include "image/coded_samples.h"

namespace pdf {
namespace image {

// A whole JPEG: gray, RGB, YCbCr, CMYK or YCCK, baseline or progressive. Corrupt or truncated
// data that libjpeg still decodes gives a picture and warnings.
CodecResult decodeDct(const std::string& bytes, const CodecRequest& req, CodedSamples& out,
                      const CodecWarn& warn);

// A JP2 file or a bare codestream: any tiling, components with subsampling (brought to the full
// grid), any precision (scaled to 8 bits, or clamped when `req.rawValues`), sYCC turned into
// RGB, and the alpha channel kept apart when `req.wantAlpha`.
CodecResult decodeJpx(const std::string& bytes, const CodecRequest& req, CodedSamples& out,
                      const CodecWarn& warn);

}  // namespace image
}  // namespace pdf
