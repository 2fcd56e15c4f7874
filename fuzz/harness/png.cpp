// libFuzzer harness: a PNG picture.

#include "fuzz/targets/EntryPoints.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::pngFile(data, size);
}
