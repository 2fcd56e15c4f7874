// libFuzzer harness: a screen layout (*.ExportJson of the layout folder).

#include "fuzz/targets/EntryPoints.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::layoutFile(data, size);
}
