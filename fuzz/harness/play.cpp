// libFuzzer harness: a level record, laid out and played for a few shots.

#include "fuzz/targets/EntryPoints.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::playedLevel(data, size);
}
