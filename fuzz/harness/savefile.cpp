// libFuzzer harness: the save file.

#include "fuzz/targets/EntryPoints.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::saveFile(data, size);
}
