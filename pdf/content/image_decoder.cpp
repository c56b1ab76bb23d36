#include "content/image_decoder.h"

#include <algorithm>
#include <cmath>

#include "content/coded_image.h"
#include "content/colour_space.h"
#include "content/decode_ranges.h"
#include "content/image_filter.h"
#include "content/jbig2_image.h"
#include "core/byte_source.h"

namespace pdf {
namespace content {
namespace {

// Samples per pixel we unpack at most (DeviceN images may have more; those show grey).
constexpr int kMaxComponents = 32;
// Undecoded sample bytes one image may need: wide sample formats of an allowed pixel count
// would otherwise ask for half a gigabyte.
constexpr uint64_t kMaxImageDataBytes = 64u << 20;
// Samples an image may have and still be drawn, averaged down to kMaxImagePixels: an A4 page
// scanned at 600 dpi (35 M) fits; the work is one pass over the samples.
constexpr uint64_t kMaxSourcePixels = 64u << 20;

// Whole factors past this are not asked for a small drawing: a thumbnail's images need no less
// than 1/64 of their samples each way, and each output pixel then sums 4096 samples at most.
constexpr int64_t kMaxDetailFactor = 64;

// The whole factor by which a width x height image is averaged down as it is unpacked (each
// factor x factor block of samples becomes one pixel): the smallest that brings it within
// kMaxImagePixels, or for a small drawing (DrawOptions) the largest that keeps a pixel for
// every device pixel it covers, if that is larger.
int64_t reductionFactor(int64_t w, int64_t h, const float* m, const DrawOptions& options) {
    int64_t f = 1;
    while (uint64_t((w + f - 1) / f) * uint64_t((h + f - 1) / f) > kMaxImagePixels) ++f;
    if (!(options.pixelsPerPoint > 0)) return f;
    const double across = std::ceil(std::hypot(double(m[0]), double(m[1])) * options.pixelsPerPoint);
    const double down = std::ceil(std::hypot(double(m[2]), double(m[3])) * options.pixelsPerPoint);
    if (!std::isfinite(across) || !std::isfinite(down)) return f;
    while (f < kMaxDetailFactor && double((w + f) / (f + 1)) >= across && double((h + f) / (f + 1)) >= down) ++f;
    return f;
}

// The byte that stands for rows missing from the decoded data: white for CCITT images (whose
// filter gives 1 for white unless BlackIs1), zero samples otherwise.
char missingRowByte(PdfFile& file, const Dict& d, const std::string& filter) {
    if (filter != "CCITTFaxDecode" && filter != "CCF") return '\0';
    return lastFilterParam(file, d, "BlackIs1").boolean() ? '\0' : '\xFF';
}

// Reads sample `index` of a row packed at `bpc` bits per sample.
unsigned sampleAt(const uint8_t* row, std::size_t index, int bpc) {
    switch (bpc) {
    case 8: return row[index];
    case 16: return row[index * 2];  // high byte is enough for a screen
    case 1: return (row[index >> 3] >> (7 - (index & 7))) & 1;
    case 2: return (row[index >> 2] >> (6 - 2 * (index & 3))) & 3;
    case 4: return (row[index >> 1] >> (4 - 4 * (index & 1))) & 15;
    default: return 0;
    }
}

// Colour-key masking (/Mask as an array of min max pairs, one per component, in raw sample
// values): true and ranges filled when the image has a usable one.
bool colourKey(PdfFile& file, const Dict& d, int comps, unsigned* lo, unsigned* hi) {
    Object key = file.get(d, "Mask");
    if (!key.isArray() || key.array().size() < std::size_t(2 * comps)) return false;
    for (int i = 0; i < 2 * comps; ++i) {
        Object v = file.resolve(key.array()[std::size_t(i)]);
        if (!v.isNumber()) return false;
        const int64_t n = v.integer();
        (i % 2 ? hi : lo)[i / 2] = unsigned(std::clamp<int64_t>(n, 0, 65535));
    }
    return true;
}

// The raw value of sample `index` at `bpc` bits, all 16 bits of a 16-bit sample.
unsigned rawSampleAt(const uint8_t* row, std::size_t index, int bpc) {
    return bpc == 16 ? unsigned(row[index * 2]) << 8 | row[index * 2 + 1] : sampleAt(row, index, bpc);
}

}  // namespace

ImagePaint decodeImage(PdfFile& file, const Object& image, const Dict* colourSpaces, uint32_t fill,
                       const Matrix& ctm, uint64_t& pixelsLeft,
                       const std::function<void(const std::string&)>& warn, const DrawOptions& options) {
    ImagePaint paint;
    paint.m[0] = float(ctm.a); paint.m[1] = float(ctm.b); paint.m[2] = float(ctm.c);
    paint.m[3] = float(ctm.d); paint.m[4] = float(ctm.e); paint.m[5] = float(ctm.f);
    const Ref from = image.stream().ref;
    if (from.num > 0) paint.source = uint64_t(from.num) << 16 | uint16_t(from.gen);
    const Dict& d = image.dict();
    int64_t w = file.get(d, "Width").integer(), h = file.get(d, "Height").integer();
    if (w <= 0 || h <= 0) {
        warn("image without a usable size");
        return paint;
    }
    paint.width = static_cast<int>(std::min<int64_t>(w, INT32_MAX));
    paint.height = static_cast<int>(std::min<int64_t>(h, INT32_MAX));
    paint.interpolate = file.get(d, "Interpolate").boolean();

    std::string filter = lastFilter(file, d);
    if (filter == "DCTDecode" || filter == "DCT" || filter == "JPXDecode") {
        paintCodedImage(file, image, filter == "JPXDecode", colourSpaces, pixelsLeft, warn, paint, options);
        return paint;
    }
    if (uint64_t(w) * uint64_t(h) > kMaxSourcePixels) {
        warn("image of " + std::to_string(w) + "x" + std::to_string(h) + " pixels shown as a box");
        return paint;
    }
    // Larger images, and images of a small drawing, are averaged down as they are unpacked.
    const int64_t factor = reductionFactor(w, h, paint.m, options);
    const int64_t ow = (w + factor - 1) / factor, oh = (h + factor - 1) / factor;
    if (uint64_t(ow) * uint64_t(oh) > pixelsLeft) {
        warn("page's image budget spent: image of " + std::to_string(w) + "x" + std::to_string(h) +
             " pixels shown as a box");
        return paint;
    }

    const bool mask = file.get(d, "ImageMask").boolean();
    ColourSpace cs = mask ? ColourSpace::gray() : parseColourSpace(file, file.get(d, "ColorSpace"), colourSpaces);
    const bool jbig2 = filter == "JBIG2Decode";
    int bpc = mask || jbig2 ? 1 : static_cast<int>(file.get(d, "BitsPerComponent").integer());
    if (bpc == 0 && !mask) bpc = 8;
    if (jbig2 && cs.comps != 1) cs = ColourSpace::gray();  // JBIG2 images are 1-bit gray or masks
    if (bpc != 1 && bpc != 2 && bpc != 4 && bpc != 8 && bpc != 16) {
        warn("image with " + std::to_string(bpc) + " bits per component shown as a box");
        return paint;
    }
    const int comps = cs.comps;
    if (comps > kMaxComponents) return paint;
    const uint64_t rowBytes64 = (uint64_t(w) * uint64_t(comps) * uint64_t(bpc) + 7) / 8;
    if (rowBytes64 * uint64_t(h) > kMaxImageDataBytes) {
        warn("image data of " + std::to_string(rowBytes64 * uint64_t(h)) + " bytes shown as a box");
        return paint;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(rowBytes64);

    bool complete = true;
    std::string data;
    if (jbig2) {
        data = jbig2Samples(file, image, w, h, kMaxSourcePixels, warn);
        complete = !data.empty();
    } else if (filter == "CCITTFaxDecode" || filter == "CCF") {
        // Fax data can code far more rows than the image has (one bit can be a row): only the
        // image's rows are decoded.
        readAll(*file.openStream(image), rowBytes * std::size_t(h), data);
    } else {
        data = file.decode(image, &complete);
    }
    if (!complete) {
        paint.filter = filter;
        return paint;
    }

    if (data.size() < rowBytes * std::size_t(h)) {
        warn("image data short by " + std::to_string(rowBytes * std::size_t(h) - data.size()) + " bytes");
        data.resize(rowBytes * std::size_t(h), missingRowByte(file, d, filter));
    }

    // Decode ranges map samples to component values (or to indices for Indexed).
    const unsigned maxSample = bpc == 16 ? 255 : (1u << bpc) - 1;
    float dmin[kMaxComponents], dmax[kMaxComponents];
    decodeRanges(file, d, cs, maxSample, dmin, dmax);

    const std::size_t pixels = std::size_t(ow) * std::size_t(oh);
    pixelsLeft -= pixels;
    paint.width = int(ow);
    paint.height = int(oh);
    paint.rgb.resize(pixels * 3);
    unsigned keyLo[kMaxComponents], keyHi[kMaxComponents];
    const bool keyed = !mask && colourKey(file, d, comps, keyLo, keyHi);
    if (mask || keyed) paint.alpha.resize(pixels);
    const uint8_t fr = uint8_t(fill >> 16), fg = uint8_t(fill >> 8), fb = uint8_t(fill);

    // Indexed and one-component images go through a table of every possible sample.
    std::vector<uint32_t> table;
    if (comps == 1 && bpc <= 8) {
        table.resize(maxSample + 1);
        for (unsigned s = 0; s <= maxSample; ++s) {
            float v = dmin[0] + float(s) * (dmax[0] - dmin[0]) / float(maxSample);
            table[s] = toRgb(cs, &v, 1);
        }
    }
    // Per output pixel of the row being reduced: red, green, blue weighted by opacity, opacity,
    // samples; a block's colour is that of its shown samples, its opacity their share.
    std::vector<uint32_t> sums(factor > 1 ? std::size_t(ow) * 5 : 0);
    const auto put = [&](int64_t x, int64_t y, uint32_t rgb, uint8_t a) {
        if (factor == 1) {
            uint8_t* out = paint.rgb.data() + (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 3;
            out[0] = uint8_t(rgb >> 16); out[1] = uint8_t(rgb >> 8); out[2] = uint8_t(rgb);
            if (!paint.alpha.empty()) paint.alpha[std::size_t(y) * std::size_t(w) + std::size_t(x)] = a;
            return;
        }
        uint32_t* s = &sums[std::size_t(x / factor) * 5];
        s[0] += (rgb >> 16 & 0xFF) * a; s[1] += (rgb >> 8 & 0xFF) * a; s[2] += (rgb & 0xFF) * a;
        s[3] += a; s[4] += 1;
    };
    const auto flush = [&](int64_t oy) {
        for (int64_t ox = 0; ox < ow; ++ox) {
            uint32_t* s = &sums[std::size_t(ox) * 5];
            uint8_t* out = paint.rgb.data() + (std::size_t(oy) * std::size_t(ow) + std::size_t(ox)) * 3;
            for (int k = 0; k < 3; ++k) out[k] = s[3] ? uint8_t((s[k] + s[3] / 2) / s[3]) : 0;
            if (!paint.alpha.empty())
                paint.alpha[std::size_t(oy) * std::size_t(ow) + std::size_t(ox)] = uint8_t((s[3] + s[4] / 2) / s[4]);
            std::fill(s, s + 5, 0u);
        }
    };
    const uint32_t fillRgb = uint32_t(fr) << 16 | uint32_t(fg) << 8 | fb;
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
    float c[kMaxComponents];
    for (int64_t y = 0; y < h; ++y) {
        const uint8_t* row = bytes + std::size_t(y) * rowBytes;
        for (int64_t x = 0; x < w; ++x) {
            if (mask) {
                unsigned s = sampleAt(row, std::size_t(x), 1);
                bool painted = (dmin[0] < dmax[0]) ? s == 0 : s == 1;
                put(x, y, fillRgb, painted ? 255 : 0);
                continue;
            }
            uint8_t a = 255;
            if (keyed) {
                bool inKey = true;
                for (int i = 0; i < comps && inKey; ++i) {
                    const unsigned v = rawSampleAt(row, std::size_t(x) * comps + i, bpc);
                    inKey = v >= keyLo[i] && v <= keyHi[i];
                }
                a = inKey ? 0 : 255;
            }
            uint32_t rgb;
            if (!table.empty()) {
                rgb = table[sampleAt(row, std::size_t(x), bpc)];
            } else {
                for (int i = 0; i < comps; ++i) {
                    unsigned s = sampleAt(row, std::size_t(x) * comps + i, bpc);
                    c[i] = dmin[i] + float(s) * (dmax[i] - dmin[i]) / float(maxSample);
                }
                rgb = toRgb(cs, c, comps);
            }
            put(x, y, rgb, a);
        }
        if (factor > 1 && (y % factor == factor - 1 || y == h - 1)) flush(y / factor);
    }
    if (keyed && std::all_of(paint.alpha.begin(), paint.alpha.end(), [](uint8_t a) { return a == 255; }))
        paint.alpha.clear();  // no sample in the key: opaque
    return paint;
}

}  // namespace content
}  // namespace pdf
