/*
 * Turns JPEG 2000 data held in memory into interleaved 8-bit samples using OpenJPEG. decodeJpx
 * first compares the sizes found by readJpxHeader with the request's limits, and only then creates
 * the codec, which pulls its input through the Reader callbacks. The library's header is read
 * next, the reduction is chosen from it, and the budget is tested before the pixels are decoded.
 * The decoded components then go to gather, which separates alpha from colour, stretches them to
 * one grid, scales them through Channel and converts YCC to RGB. Codec, stream and image are held
 * by unique_ptr, so an early return releases them.
 */
#include "image/codecs.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <openjpeg.h>

#include "image/jpx_header.h"

namespace pdf {
namespace image {
namespace {

// OpenJPEG's messages passed on per image; a damaged codestream repeats itself per code block.
constexpr int kMaxForwardedWarnings = 4;
// Bytes OpenJPEG reads from the memory stream at a time.
constexpr std::size_t kStreamChunk = 64u << 10;
// Precision OpenJPEG decodes at most (bits per sample).
constexpr uint32_t kMaxPrecision = 31;
// Colour components kept when the image dictionary names no colour space: CMYK has the most.
constexpr std::size_t kMaxUnnamedComps = 4;

// Handed to the codec by address, so it must outlive the codec; decodeJpx declares it first for
// that reason. The count is shared by warnings and errors.
struct Messages {
    const CodecWarn* warn;
    int forwarded = 0;
};

void onMessage(const char* msg, void* user) {
    auto* m = static_cast<Messages*>(user);
    if (m->forwarded++ >= kMaxForwardedWarnings) return;
    // Trailing line ends are stripped below so that the caller gets a single-line message.
    std::string text(msg ? msg : "");
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    try {
        (*m->warn)("JPEG 2000: " + text);
    } catch (...) {
        // A warning that cannot be kept is not worth unwinding through the codec for.
    }
}

// The codestream in memory, read through OpenJPEG's stream callbacks.
struct Reader {
    const std::string* bytes;
    // Stays between 0 and bytes->size(): the callbacks clamp or reject anything else, and the
    // unsigned subtraction that gives the bytes left relies on it.
    std::size_t pos = 0;
};

// Copies what is left when fewer than n bytes remain. With nothing left it returns -1 converted to
// OPJ_SIZE_T, which is OpenJPEG's sign for the end of the stream; 0 would not say that.
OPJ_SIZE_T readBytes(void* dst, OPJ_SIZE_T n, void* user) {
    auto* r = static_cast<Reader*>(user);
    const std::size_t left = r->bytes->size() - r->pos;
    if (left == 0) return OPJ_SIZE_T(-1);
    const std::size_t k = std::min<std::size_t>(n, left);
    std::memcpy(dst, r->bytes->data() + r->pos, k);
    r->pos += k;
    return k;
}

// Returns the distance really moved, negative for a backward move. With 100 bytes and pos at 90, a
// skip of 20 moves 10 and returns 10.
OPJ_OFF_T skipBytes(OPJ_OFF_T n, void* user) {
    auto* r = static_cast<Reader*>(user);
    const std::size_t left = r->bytes->size() - r->pos;
    if (n < 0) {
        const std::size_t back = std::min<std::size_t>(std::size_t(-n), r->pos);
        r->pos -= back;
        return -OPJ_OFF_T(back);
    }
    const std::size_t k = std::min<std::size_t>(std::size_t(n), left);
    r->pos += k;
    return OPJ_OFF_T(k);
}

OPJ_BOOL seekTo(OPJ_OFF_T n, void* user) {
    auto* r = static_cast<Reader*>(user);
    // A position equal to the size is accepted: it is the end of the data, where the next read
    // reports the end of the stream.
    if (n < 0 || uint64_t(n) > r->bytes->size()) return OPJ_FALSE;
    r->pos = std::size_t(n);
    return OPJ_TRUE;
}

struct CodecFree { void operator()(opj_codec_t* c) const { opj_destroy_codec(c); } };
struct StreamFree { void operator()(opj_stream_t* s) const { opj_stream_destroy(s); } };
struct ImageFree { void operator()(opj_image_t* i) const { opj_image_destroy(i); } };
struct InfoFree {
    // The library wants the address of a pointer so it can null it; here that is the local
    // parameter, which is enough because unique_ptr drops its own copy.
    void operator()(opj_codestream_info_v2_t* i) const { opj_destroy_cstr_info(&i); }
};

// Resolution levels every component has in the main header: the reduce factor must stay below.
uint32_t fewestResolutions(opj_codec_t* codec, uint32_t comps) {
    std::unique_ptr<opj_codestream_info_v2_t, InfoFree> info(opj_get_cstr_info(codec));
    // Without this information 1 is returned, which the caller turns into no reduction at all.
    if (!info || !info->m_default_tile_info.tccp_info) return 1;
    uint32_t fewest = UINT32_MAX;
    for (uint32_t c = 0; c < comps; ++c)
        fewest = std::min(fewest, info->m_default_tile_info.tccp_info[c].numresolutions);
    return fewest == UINT32_MAX || fewest == 0 ? 1 : fewest;
}

// One component's samples as 8 bits, for any precision and sign.
struct Channel {
    const opj_image_comp_t* comp;
    int64_t offset;     // added first: makes signed samples unsigned
    uint64_t maxValue;  // of the unsigned sample
    bool raw;

    // Scales with rounding to the nearest value. A 12-bit sample of 2048 has maxValue 4095 and
    // gives (2048 * 255 + 2047) / 4095 = 128. With raw set, a palette index such as 1 in 2-bit
    // data stays 1, where scaling would make it 85.
    uint8_t at(uint32_t x, uint32_t y) const {
        const int64_t v = int64_t(comp->data[std::size_t(y) * comp->w + x]) + offset;
        if (v <= 0) return 0;
        if (raw) return v > 255 ? 255 : uint8_t(v);
        if (uint64_t(v) >= maxValue) return 255;
        return uint8_t((uint64_t(v) * 255 + maxValue / 2) / maxValue);
    }
};

Channel channelOf(const opj_image_comp_t& c, bool raw) {
    // The clamp keeps both shifts below defined: a precision of 0 would make prec - 1 wrap around.
    // For signed 8-bit data the offset is 128, so -128 becomes 0 and -1 becomes 127.
    const uint32_t prec = std::clamp<uint32_t>(c.prec, 1, kMaxPrecision);
    return {&c, c.sgnd ? int64_t(1) << (prec - 1) : 0, (uint64_t(1) << prec) - 1, raw};
}

SampleSpace spaceOf(OPJ_COLOR_SPACE cs) {
    switch (cs) {
    case OPJ_CLRSPC_GRAY: return SampleSpace::Gray;
    // The YCC spaces count as RGB because gather converts their three colour channels before
    // returning.
    case OPJ_CLRSPC_SRGB: case OPJ_CLRSPC_SYCC: case OPJ_CLRSPC_EYCC: return SampleSpace::Rgb;
    case OPJ_CLRSPC_CMYK: return SampleSpace::Cmyk;
    default: return SampleSpace::Unknown;
    }
}

// The component holding alpha, or -1: the one the JP2 header marks, else (when the PDF says the
// image carries one) the component after the colours.
int alphaComponent(const opj_image_t& im, const CodecRequest& req) {
    // A marked component is reported even when alpha was not asked for, so that gather can leave
    // it out of the colours.
    for (uint32_t c = 0; c < im.numcomps; ++c)
        if (im.comps[c].alpha) return int(c);
    if (!req.wantAlpha) return -1;
    // With colourComps 3, four components make index 3 the alpha; three or five components give
    // none.
    if (req.colourComps > 0) return im.numcomps == uint32_t(req.colourComps) + 1 ? int(im.numcomps) - 1 : -1;
    // With no colour space named, two components are taken as gray plus alpha, and four as three
    // colours plus alpha unless the codestream is CMYK.
    const bool extra = im.numcomps == 2 || (im.numcomps == 4 && im.color_space != OPJ_CLRSPC_CMYK);
    return extra ? int(im.numcomps) - 1 : -1;
}

// Range is tested before the cast, since converting an out-of-range float to uint8_t is undefined.
uint8_t clampByte(float v) { return v <= 0 ? 0 : v >= 255 ? 255 : uint8_t(v + 0.5f); }

// sYCC (ISO/IEC 15444-1 Annex G irreversible transform inverse) to RGB, in place.
void ycbcrToRgb(std::vector<uint8_t>& px) {
    // Expects three bytes per pixel, with chroma centred on 128. For example (100, 128, 228)
    // becomes (240, 29, 100).
    for (std::size_t i = 0; i + 2 < px.size(); i += 3) {
        const float y = px[i], cb = px[i + 1] - 128.0f, cr = px[i + 2] - 128.0f;
        px[i] = clampByte(y + 1.402f * cr);
        px[i + 1] = clampByte(y - 0.344136f * cb - 0.714136f * cr);
        px[i + 2] = clampByte(y + 1.772f * cb);
    }
}

// Samples of the decoded components on one grid: the largest component's, others stretched.
// False when that grid would hold more than `limit` samples.
bool gather(const opj_image_t& im, const CodecRequest& req, uint64_t limit, CodedSamples& out) {
    const int alpha = alphaComponent(im, req);
    std::vector<uint32_t> colour;
    for (uint32_t c = 0; c < im.numcomps; ++c)
        if (int(c) != alpha) colour.push_back(c);
    const std::size_t wanted = req.colourComps > 0 ? std::size_t(req.colourComps) : kMaxUnnamedComps;
    // Surplus components are dropped from the end. If there are fewer than wanted they are kept as
    // they are, so out.comps can be below req.colourComps.
    if (colour.size() > wanted) colour.resize(wanted);
    uint32_t w = 0, h = 0;
    for (uint32_t c = 0; c < im.numcomps; ++c) {
        w = std::max(w, im.comps[c].w);
        h = std::max(h, im.comps[c].h);
    }
    const bool keepAlpha = req.wantAlpha && alpha >= 0;
    // Counts samples after stretching, which can exceed what the header declares: a 100x100 image
    // with both chroma components halved each way stores 15000 samples but needs 30000 here. This
    // is tested before the buffers are sized.
    if (uint64_t(w) * h * (colour.size() + (keepAlpha ? 1 : 0)) > limit || uint64_t(w) * h > req.maxPixels)
        return false;
    out.width = int(w);
    out.height = int(h);
    out.comps = int(colour.size());
    out.space = spaceOf(im.color_space);
    std::vector<Channel> ch;
    for (uint32_t c : colour) ch.push_back(channelOf(im.comps[c], req.rawValues));
    // Alpha is scaled even when the colours are raw indices, so a 1-bit alpha of 1 becomes 255.
    // The empty Channel has no component and must not be read when keepAlpha is false.
    const Channel a = keepAlpha ? channelOf(im.comps[alpha], false) : Channel{};
    out.data.resize(std::size_t(w) * h * ch.size());
    if (keepAlpha) out.alpha.resize(std::size_t(w) * h);
    // Column of each output x in each component (components of a subsampled grid are smaller).
    std::vector<uint32_t> xs(std::size_t(w) * (ch.size() + 1));
    auto columns = [&](const opj_image_comp_t& c, uint32_t* dst) {
        // Repeats the nearest column to the left, without interpolation. For w = 5 and a component
        // 3 wide the columns are 0, 0, 1, 1, 2; since x < w, the result stays below c.w. The
        // product is 64-bit so it cannot overflow.
        for (uint32_t x = 0; x < w; ++x) dst[x] = uint32_t(uint64_t(x) * c.w / w);
    };
    for (std::size_t i = 0; i < ch.size(); ++i) columns(*ch[i].comp, &xs[i * w]);
    // Alpha uses the extra last row of xs, after the rows of the colour channels.
    if (keepAlpha) columns(*a.comp, &xs[ch.size() * w]);
    uint8_t* dst = out.data.data();
    for (uint32_t y = 0; y < h; ++y) {
        // The order of these loops is the output layout: dst advances once per sample, component
        // by component within a pixel, then along the row.
        for (uint32_t x = 0; x < w; ++x)
            for (std::size_t i = 0; i < ch.size(); ++i)
                *dst++ = ch[i].at(xs[i * w + x], uint32_t(uint64_t(y) * ch[i].comp->h / h));
        if (keepAlpha) {
            const uint32_t ay = uint32_t(uint64_t(y) * a.comp->h / h);
            for (uint32_t x = 0; x < w; ++x) out.alpha[std::size_t(y) * w + x] = a.at(xs[ch.size() * w + x], ay);
        }
    }
    // Chroma stored at a coarser grid than luma means YCbCr even where no JP2 header says so.
    const bool subsampledChroma = ch.size() == 3 && ch[0].comp->w > ch[1].comp->w && im.color_space <= OPJ_CLRSPC_UNSPECIFIED;
    // Runs after stretching because the conversion needs all three values for each pixel. The
    // space is set again because a subsampled image without a declared space was given Unknown
    // above.
    if (ch.size() == 3 && (im.color_space == OPJ_CLRSPC_SYCC || im.color_space == OPJ_CLRSPC_EYCC || subsampledChroma)) {
        ycbcrToRgb(out.data);
        out.space = SampleSpace::Rgb;
    }
    return true;
}

}  // namespace

CodecResult decodeJpx(const std::string& bytes, const CodecRequest& req, CodedSamples& out,
                      const CodecWarn& warn) {
    // Cleared first, so a refused or damaged image leaves the caller an empty result instead of an
    // earlier picture.
    out = CodedSamples();
    JpxHeader head;
    if (!readJpxHeader(bytes, head)) {
        warn("JPEG 2000 image not decoded: no usable SIZ header");
        return CodecResult::Damaged;
    }
    if (head.samples > req.maxSamples || head.tiles * head.comps > req.maxTileComponents) {
        warn("JPEG 2000 image refused: " + std::to_string(head.width) + "x" + std::to_string(head.height) +
             " pixels, " + std::to_string(head.comps) + " components, " + std::to_string(head.tiles) +
             " tiles is too large");
        return CodecResult::Refused;
    }

    Messages messages{&warn};
    std::unique_ptr<opj_codec_t, CodecFree> codec(opj_create_decompress(head.jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
    if (!codec) return CodecResult::Damaged;
    opj_set_warning_handler(codec.get(), onMessage, &messages);
    opj_set_error_handler(codec.get(), onMessage, &messages);
    opj_set_info_handler(codec.get(), nullptr, nullptr);
    opj_dparameters_t params;
    opj_set_default_decoder_parameters(&params);
    if (!opj_setup_decoder(codec.get(), &params)) return CodecResult::Damaged;

    // Lives on this stack frame and is declared before the stream that points to it, so it is
    // destroyed after it. The null free function below keeps the stream from trying to release it.
    Reader reader{&bytes};
    std::unique_ptr<opj_stream_t, StreamFree> stream(opj_stream_create(kStreamChunk, OPJ_TRUE));
    if (!stream) return CodecResult::Damaged;
    opj_stream_set_user_data(stream.get(), &reader, nullptr);
    // The library uses this length to work out how many bytes remain.
    opj_stream_set_user_data_length(stream.get(), bytes.size());
    opj_stream_set_read_function(stream.get(), readBytes);
    opj_stream_set_skip_function(stream.get(), skipBytes);
    opj_stream_set_seek_function(stream.get(), seekTo);

    opj_image_t* raw = nullptr;
    const bool headerRead = opj_read_header(stream.get(), codec.get(), &raw);
    // Takes ownership before the result is tested, so an image is freed on the failure path too.
    std::unique_ptr<opj_image_t, ImageFree> image(raw);
    if (!headerRead || !image || image->numcomps == 0) {
        warn("JPEG 2000 image not decoded: unreadable header");
        return CodecResult::Damaged;
    }
    // A negative request counts as 0, and the result is capped at one less than the fewest
    // resolutions: a request for 7 with 6 levels gives 5. fewestResolutions returns at least 1, so
    // the subtraction cannot wrap.
    const uint32_t reduce = std::min<uint32_t>(uint32_t(std::max(req.reduce, 0)),
                                               fewestResolutions(codec.get(), image->numcomps) - 1);
    if (reduce > 0 && !opj_set_decoded_resolution_factor(codec.get(), reduce)) return CodecResult::Damaged;
    // Each reduction step halves both sides, hence two bits per step. This is an estimate made
    // before the expensive decode: sides round up, so 5x5 at reduce 1 counts as 6 pixels but
    // decodes to 3x3. gather repeats the test with the real sizes.
    if ((head.samples >> (2 * reduce)) > req.maxDecodedSamples ||
        ((head.width * head.height) >> (2 * reduce)) > req.maxPixels) {
        warn("JPEG 2000 image refused: the page's image budget is spent");
        return CodecResult::Refused;
    }
    if (!opj_decode(codec.get(), stream.get(), image.get()) || !opj_end_decompress(codec.get(), stream.get())) {
        warn("JPEG 2000 image not decoded");
        return CodecResult::Damaged;
    }
    // gather reads the samples without testing for null or zero sizes, so each component is
    // checked here, including those it may drop.
    for (uint32_t c = 0; c < image->numcomps; ++c) {
        const opj_image_comp_t& comp = image->comps[c];
        if (!comp.data || comp.w == 0 || comp.h == 0) {
            warn("JPEG 2000 image not decoded: a component has no samples");
            return CodecResult::Damaged;
        }
    }
    if (!gather(*image, req, std::min(req.maxSamples, req.maxDecodedSamples), out)) {
        out = CodedSamples();
        warn("JPEG 2000 image refused: its components on one grid are too large");
        return CodecResult::Refused;
    }
    return CodecResult::Decoded;
}

}  // namespace image
}  // namespace pdf
