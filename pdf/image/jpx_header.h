// The sizes a JPEG 2000 codestream declares in its SIZ marker (ISO/IEC 15444-1 A.5.1), read
// before the codec sees the data: the codec allocates per tile and component from the header on.
#pragma once
#include <cstdint>
#include <string>

namespace pdf {
namespace image {

struct JpxHeader {
    uint64_t width = 0, height = 0;  // image area on the reference grid
    uint64_t samples = 0;            // over all components, after their subsampling
    uint64_t tiles = 0;
    uint32_t comps = 0;
    bool jp2 = false;                // wrapped in a JP2 file (boxes) rather than a bare codestream
};

// False when no SIZ marker can be found or it is malformed.
bool readJpxHeader(const std::string& bytes, JpxHeader& out);

}  // namespace image
}  // namespace pdf
