// libFuzzer harness: the key-value store's database file.

#include "fuzz/targets/EntryPoints.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::storeFile(data, size);
}
