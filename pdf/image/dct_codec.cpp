#include "image/codecs.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace pdf {
namespace image {
namespace {

// libjpeg's warnings passed on per image; a damaged stream repeats the same one for every block.
constexpr int kMaxForwardedWarnings = 4;
// Bytes libjpeg may hold for whole-image buffers (the coefficients of a progressive image):
// two per sample, with room for the padding to whole blocks.
constexpr uint64_t kWorkBytesPerSample = 3;
constexpr uint64_t kWorkSlackBytes = 4u << 20;
// Scale denominators libjpeg supports for reduced output: 1/2, 1/4, 1/8.
constexpr int kMaxReduce = 3;
// Bytes of an APP14 segment up to its transform flag (identifier, version, two flag words, transform).
constexpr unsigned kApp14Length = 12;

// Everything libjpeg works on, owned by the call and outside the frame that calls setjmp, so
// that nothing in that frame changes between setjmp and a longjmp.
struct DctJob {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    jpeg_progress_mgr progress;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    int maxScans = 0;
    int forwarded = 0;
    const CodecWarn* warn = nullptr;
    const CodecRequest* req = nullptr;
    const std::string* bytes = nullptr;
    CodedSamples* out = nullptr;
    CodecResult result = CodecResult::Damaged;
};

DctJob& jobOf(j_common_ptr c) { return *reinterpret_cast<DctJob*>(c->client_data); }

[[noreturn]] void stop(DctJob& job) { std::longjmp(job.jump, 1); }

// libjpeg would end the process here; instead the call that owns the job returns.
[[noreturn]] void onError(j_common_ptr c) {
    DctJob& job = jobOf(c);
    (*c->err->format_message)(c, job.message);
    stop(job);
}

void onMessage(j_common_ptr c, int level) {
    if (level >= 0) return;  // trace messages
    DctJob& job = jobOf(c);
    if (job.forwarded++ >= kMaxForwardedWarnings) return;
    char text[JMSG_LENGTH_MAX];
    (*c->err->format_message)(c, text);
    try {
        (*job.warn)(std::string("JPEG: ") + text);
    } catch (...) {
        // A warning that cannot be kept is not worth unwinding through libjpeg for.
    }
}

void onProgress(j_common_ptr c) {
    DctJob& job = jobOf(c);
    auto* d = reinterpret_cast<j_decompress_ptr>(c);
    if (d->input_scan_number > job.maxScans) {
        std::snprintf(job.message, sizeof job.message, "more than %d scans", job.maxScans);
        stop(job);
    }
}

// True when the stream has the APP14 marker: it tells that CMYK is stored inverted.
bool hasApp14(j_decompress_ptr cinfo) {
    for (jpeg_saved_marker_ptr m = cinfo->marker_list; m; m = m->next)
        if (m->marker == JPEG_APP0 + 14 && m->original_length >= kApp14Length) return true;
    return false;
}

// The libjpeg calls. Returns normally only when the image was decoded or refused.
void run(DctJob& job) {
    if (setjmp(job.jump)) return;  // job.message says why
    j_decompress_ptr cinfo = &job.cinfo;
    jpeg_create_decompress(cinfo);  // keeps err and client_data
    cinfo->progress = &job.progress;
    jpeg_mem_src(cinfo, reinterpret_cast<const unsigned char*>(job.bytes->data()),
                 static_cast<unsigned long>(job.bytes->size()));
    jpeg_save_markers(cinfo, JPEG_APP0 + 14, kApp14Length);
    if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK) {
        std::snprintf(job.message, sizeof job.message, "no image in the stream");
        return;
    }
    const CodecRequest& req = *job.req;
    const int comps = cinfo->num_components;
    if (comps != 1 && comps != 3 && comps != 4) {
        std::snprintf(job.message, sizeof job.message, "%d components", comps);
        return;
    }
    const uint64_t samples = uint64_t(cinfo->image_width) * cinfo->image_height * uint64_t(comps);
    if (samples > req.maxSamples) {
        std::snprintf(job.message, sizeof job.message, "%ux%u pixels of %d components is too large",
                      cinfo->image_width, cinfo->image_height, comps);
        job.result = CodecResult::Refused;
        return;
    }
    cinfo->mem->max_memory_to_use = long(samples * kWorkBytesPerSample + kWorkSlackBytes);
    if (comps == 3) {
        if (req.colourTransform == 0) cinfo->jpeg_color_space = JCS_RGB;
        if (req.colourTransform == 1) cinfo->jpeg_color_space = JCS_YCbCr;
        cinfo->out_color_space = JCS_RGB;
    } else if (comps == 4) {
        if (req.colourTransform == 0) cinfo->jpeg_color_space = JCS_CMYK;
        if (req.colourTransform == 1) cinfo->jpeg_color_space = JCS_YCCK;
        cinfo->out_color_space = JCS_CMYK;
    } else {
        cinfo->out_color_space = JCS_GRAYSCALE;
    }
    const int reduce = req.reduce < 0 ? 0 : req.reduce > kMaxReduce ? kMaxReduce : req.reduce;
    cinfo->scale_num = 1;
    cinfo->scale_denom = 1u << reduce;
    jpeg_calc_output_dimensions(cinfo);
    const uint64_t decoded = uint64_t(cinfo->output_width) * cinfo->output_height * uint64_t(comps);
    if (decoded > req.maxDecodedSamples || uint64_t(cinfo->output_width) * cinfo->output_height > req.maxPixels) {
        std::snprintf(job.message, sizeof job.message, "the page's image budget is spent");
        job.result = CodecResult::Refused;
        return;
    }

    jpeg_start_decompress(cinfo);
    CodedSamples& out = *job.out;
    out.width = int(cinfo->output_width);
    out.height = int(cinfo->output_height);
    out.comps = cinfo->output_components;
    out.space = comps == 1 ? SampleSpace::Gray : comps == 3 ? SampleSpace::Rgb : SampleSpace::Cmyk;
    out.inverted = comps == 4 && hasApp14(cinfo);
    const std::size_t stride = std::size_t(out.width) * std::size_t(out.comps);
    out.data.assign(stride * std::size_t(out.height), 0);
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = out.data.data() + stride * cinfo->output_scanline;
        if (jpeg_read_scanlines(cinfo, &row, 1) != 1) break;
    }
    jpeg_finish_decompress(cinfo);
    job.result = CodecResult::Decoded;
}

}  // namespace

CodecResult decodeDct(const std::string& bytes, const CodecRequest& req, CodedSamples& out,
                      const CodecWarn& warn) {
    out = CodedSamples();
    DctJob job;
    std::memset(&job.cinfo, 0, sizeof job.cinfo);
    job.message[0] = '\0';
    job.maxScans = req.maxScans;
    job.warn = &warn;
    job.req = &req;
    job.bytes = &bytes;
    job.out = &out;
    job.cinfo.err = jpeg_std_error(&job.errors);
    job.errors.error_exit = onError;
    job.errors.emit_message = onMessage;
    job.progress.progress_monitor = onProgress;
    job.cinfo.client_data = &job;
    run(job);
    jpeg_destroy_decompress(&job.cinfo);
    if (job.result != CodecResult::Decoded) {
        warn(std::string("JPEG image ") + (job.result == CodecResult::Refused ? "refused: " : "not decoded: ") +
             job.message);
        out = CodedSamples();
    }
    return job.result;
}

}  // namespace image
}  // namespace pdf
