// libFuzzer harness: a skeletal animation data file.

#include "fuzz/targets/EntryPoints.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::armatureFile(data, size);
}
