// libFuzzer harness: the bubble catalogue (res/bubbleLogic).

#include "fuzz/targets/EntryPoints.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::bubbleCatalogue(data, size);
}
