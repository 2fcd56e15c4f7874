// libFuzzer harness: a bitmap font (.fnt).

#include "fuzz/targets/EntryPoints.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::bitmapFont(data, size);
}
