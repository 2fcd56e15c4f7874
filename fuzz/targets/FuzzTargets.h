#pragma once
// The readers of outside data, each as one entry point that takes arbitrary bytes: the
// libFuzzer harnesses in fuzz/harness call them, and the regression test runs every input a
// fuzzer once found through them again. Each entry point loads the bytes as the game would,
// then uses what it loaded, and leaves the runtime as it found it.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzz {

using Entry = int (*)(const uint8_t* data, size_t size);

struct Target {
    const char* name;  // the harness fuzz/harness/NAME.cpp, the folder of its inputs
    Entry run;
};

/// Every target, in a fixed order.
const std::vector<Target>& targets();

}  // namespace fuzz
