// JPEG codec fuzz target: baseline and progressive JPEGs through decodeDct.
#include "codec_fuzzer.h"
#include "image/codecs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    return fuzz::decodeOne(pdf::image::decodeDct, data, size);
}
