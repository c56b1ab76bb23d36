#include "content/coded_image.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "content/colour_space.h"
#include "content/decode_ranges.h"
#include "content/image_decoder.h"
#include "content/image_filter.h"
#include "image/codecs.h"

namespace pdf {
namespace content {
namespace {

// Components a colour space may take for a coded image (DeviceN with many inks is possible).
constexpr int kMaxComponents = 32;
// Halvings asked of a codec at most: 1/256 of the stored size each way is past any thumbnail's
// need (the codecs clamp to what they can: 1/8 for JPEG, the levels a codestream has).
constexpr int kMaxReduction = 8;

// The colour space the samples are painted in: the dictionary's when it fits them, else the
// one the codestream names or its component count implies.
ColourSpace spaceFor(PdfFile& file, const Dict& d, const Dict* colourSpaces, const image::CodedSamples& s,
                     const std::function<void(const std::string&)>& warn) {
    Object given = file.get(d, "ColorSpace");
    if (!given.isNull()) {
        ColourSpace cs = parseColourSpace(file, given, colourSpaces);
        if (cs.comps == s.comps) return cs;
        warn("image's colour space takes " + std::to_string(cs.comps) + " components, its data has " +
             std::to_string(s.comps));
    }
    ColourSpace cs;
    const bool cmyk = s.space == image::SampleSpace::Cmyk || (s.space == image::SampleSpace::Unknown && s.comps == 4);
    const bool rgb = s.space == image::SampleSpace::Rgb || (s.space == image::SampleSpace::Unknown && s.comps == 3);
    if (cmyk && s.comps >= 4) {
        cs.kind = ColourSpace::Cmyk;
        cs.comps = 4;
    } else if (rgb && s.comps >= 3) {
        cs.kind = ColourSpace::Rgb;
        cs.comps = 3;
    }
    return cs;  // otherwise gray from the first component
}

// Samples to RGB through the colour space and the decode ranges.
void toPaint(const image::CodedSamples& s, const ColourSpace& cs, const float* dmin, const float* dmax,
             std::vector<uint8_t>& rgb) {
    const std::size_t pixels = std::size_t(s.width) * std::size_t(s.height);
    const std::size_t stride = std::size_t(s.comps);
    rgb.resize(pixels * 3);
    const uint8_t* src = s.data.data();
    uint8_t* out = rgb.data();
    const bool identity = cs.kind == ColourSpace::Rgb && dmin[0] == 0 && dmax[0] == 1 && dmin[1] == 0 &&
                          dmax[1] == 1 && dmin[2] == 0 && dmax[2] == 1;
    if (identity && stride == 3) {
        std::copy(src, src + pixels * 3, out);
        return;
    }
    if (cs.comps == 1) {
        uint32_t table[256];
        for (unsigned v = 0; v < 256; ++v) {
            float c = dmin[0] + float(v) * (dmax[0] - dmin[0]) / 255.0f;
            table[v] = toRgb(cs, &c, 1);
        }
        for (std::size_t i = 0; i < pixels; ++i, src += stride, out += 3) {
            const uint32_t c = table[*src];
            out[0] = uint8_t(c >> 16); out[1] = uint8_t(c >> 8); out[2] = uint8_t(c);
        }
        return;
    }
    float c[kMaxComponents];
    for (std::size_t i = 0; i < pixels; ++i, src += stride, out += 3) {
        for (int k = 0; k < cs.comps; ++k) c[k] = dmin[k] + float(src[k]) * (dmax[k] - dmin[k]) / 255.0f;
        const uint32_t v = toRgb(cs, c, cs.comps);
        out[0] = uint8_t(v >> 16); out[1] = uint8_t(v >> 8); out[2] = uint8_t(v);
    }
}

}  // namespace

int reductionFor(const float* m, int width, int height, float pixelsPerPoint) {
    if (!(pixelsPerPoint > 0) || width <= 0 || height <= 0) return 0;
    const double across = std::hypot(double(m[0]), double(m[1])) * pixelsPerPoint;
    const double down = std::hypot(double(m[2]), double(m[3])) * pixelsPerPoint;
    if (!std::isfinite(across) || !std::isfinite(down)) return 0;
    int r = 0;
    while (r < kMaxReduction && (width >> (r + 1)) >= std::ceil(across) && (height >> (r + 1)) >= std::ceil(down)) ++r;
    return r;
}

void paintCodedImage(PdfFile& file, const Object& image, bool isJpx, const Dict* colourSpaces,
                     uint64_t& pixelsLeft, const std::function<void(const std::string&)>& warn,
                     ImagePaint& paint, const DrawOptions& options) {
    const Dict& d = image.dict();
    const Limits& limits = file.limits();
    paint.filter = isJpx ? "JPXDecode" : "DCTDecode";
    std::string bytes = file.decode(image);  // stops before the image's own filter

    image::CodecRequest req;
    req.maxSamples = limits.maxCodedImageSamples;
    req.maxDecodedSamples = pixelsLeft;
    req.maxPixels = kMaxImagePixels;
    req.maxTileComponents = limits.maxCodedImageTileComponents;
    req.maxScans = limits.maxJpegScans;
    req.reduce = reductionFor(paint.m, paint.width, paint.height, options.pixelsPerPoint);
    Object given = file.get(d, "ColorSpace");
    if (!given.isNull()) {
        ColourSpace cs = parseColourSpace(file, given, colourSpaces);
        if (cs.comps > kMaxComponents) {
            warn("image of " + std::to_string(cs.comps) + " components shown as a box");
            return;
        }
        req.colourComps = cs.comps;
        req.rawValues = cs.kind == ColourSpace::Indexed;
    }
    req.wantAlpha = isJpx && file.get(d, "SMaskInData").integer() != 0;
    Object transform = lastFilterParam(file, d, "ColorTransform");
    if (transform.isNumber()) req.colourTransform = transform.integer() == 0 ? 0 : 1;

    image::CodedSamples s;
    const image::CodecResult result =
        isJpx ? image::decodeJpx(bytes, req, s, warn) : image::decodeDct(bytes, req, s, warn);
    if (result != image::CodecResult::Decoded) {
        // The view may read a JPEG the engine could not; one refused for its size stays a box.
        if (result == image::CodecResult::Damaged && !isJpx) paint.encoded = std::move(bytes);
        return;
    }
    pixelsLeft -= std::min<uint64_t>(pixelsLeft, uint64_t(s.width) * uint64_t(s.height) * uint64_t(s.comps));

    const ColourSpace cs = spaceFor(file, d, colourSpaces, s, warn);
    float dmin[kMaxComponents], dmax[kMaxComponents];
    // A JPEG 2000 image's /Decode counts only for a mask (ISO 32000-1 8.9.5.2): otherwise the
    // codestream itself says how its samples read.
    const bool useDecode = !isJpx || file.get(d, "ImageMask").boolean();
    const bool decodeGiven = decodeRanges(file, useDecode ? d : Dict{}, cs, 255, dmin, dmax);
    // CMYK stored the APP14 marker's way has 255 for no ink; a /Decode array, when present, is
    // how the writer of the file already said so.
    if (s.inverted && !decodeGiven)
        for (int i = 0; i < cs.comps; ++i) std::swap(dmin[i], dmax[i]);
    paint.width = s.width;
    paint.height = s.height;
    toPaint(s, cs, dmin, dmax, paint.rgb);
    paint.alpha = std::move(s.alpha);
}

}  // namespace content
}  // namespace pdf
