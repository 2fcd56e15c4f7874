// libFuzzer harness: the resource pack (its plain archive).

#include "fuzz/targets/EntryPoints.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::resourcePack(data, size);
}
