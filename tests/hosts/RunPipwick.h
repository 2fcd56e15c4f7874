#pragma once
// Runs the pipwick command in this process, capturing both of its output streams.

#include <string>
#include <vector>

namespace pwtest {

struct PipwickRun {
    int code = 0;
    std::string out, err;
};

PipwickRun runPipwickCaptured(const std::vector<std::string>& args);

}  // namespace pwtest
