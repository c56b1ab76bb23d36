// JPEG 2000 codec fuzz target: JP2 files and bare codestreams through decodeJpx.
#include "codec_fuzzer.h"
#include "image/codecs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    return fuzz::decodeOne(pdf::image::decodeJpx, data, size);
}
