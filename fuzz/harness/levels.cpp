// libFuzzer harness: the level file (res/config).

#include "fuzz/targets/EntryPoints.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::levelFile(data, size);
}
