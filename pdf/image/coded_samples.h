// What the JPEG and JPEG 2000 codecs hand back: 8-bit samples, and how a caller asks for them.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pdf {
namespace image {

// The colours a codestream says its samples are, when it says so.
enum class SampleSpace : uint8_t { Unknown, Gray, Rgb, Cmyk };

struct CodedSamples {
    int width = 0, height = 0;  // as decoded (smaller than the stored size when reduced)
    int comps = 0;              // colour components per pixel in `data`
    std::vector<uint8_t> data;  // width*height*comps, pixel-interleaved, top row first
    std::vector<uint8_t> alpha; // width*height (255 opaque) when an alpha channel was asked for and found
    SampleSpace space = SampleSpace::Unknown;
    bool inverted = false;      // CMYK stored with 255 meaning no ink (the APP14 marker's way)
};

struct CodecRequest {
    uint64_t maxSamples = 0;        // width*height*components at full size: more is refused
    uint64_t maxDecodedSamples = 0; // the same at the decoded (reduced) size: the page's budget left
    uint64_t maxPixels = 0;         // width*height at the decoded size
    uint64_t maxTileComponents = 0; // JPEG 2000 only: tiles times components
    int maxScans = 0;               // JPEG only: progressive scans
    int reduce = 0;                 // decode at 1/2^reduce of the stored size (thumbnails)
    int colourComps = 0;            // components the image dictionary's colour space takes; 0 = none given
    bool wantAlpha = false;         // JPEG 2000: keep the alpha channel (/SMaskInData)
    bool rawValues = false;         // JPEG 2000: samples are palette indices, clamped to 0..255, not scaled
    int colourTransform = -1;       // JPEG: /ColorTransform 0 or 1; -1 when the stream has none
};

enum class CodecResult : uint8_t {
    Decoded,
    Refused,  // larger than the request allows: nothing was decoded
    Damaged,  // not readable as this kind of image
};

using CodecWarn = std::function<void(const std::string&)>;

}  // namespace image
}  // namespace pdf
