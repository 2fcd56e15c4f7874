// libFuzzer harness: a sprite sheet.

#include "fuzz/targets/EntryPoints.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::spriteSheet(data, size);
}
