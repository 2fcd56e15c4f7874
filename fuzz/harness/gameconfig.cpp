// libFuzzer harness: the game configuration file (res/gameconfig_EN and _FR).

#include "fuzz/targets/EntryPoints.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::gameConfigFile(data, size);
}
