// libFuzzer harness: a particle property list.

#include "fuzz/targets/EntryPoints.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::particleFile(data, size);
}
