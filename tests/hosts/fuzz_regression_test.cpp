// Every input a fuzzer once found a fault with (tests/fuzz/TARGET/) goes through its target
// again, each in a child process of its own: it must end normally, without a crash or a
// sanitizer report. Empty and tiny inputs go through every target too.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/targets/FuzzRuntime.h"
#include "fuzz/targets/FuzzTargets.h"
#include "tests/support/TempDir.h"

namespace {

// Runs `target` on `bytes` in a child; the child's exit status, or 128 + the signal.
int runInChild(const fuzz::Target& target, const std::string& bytes) {
    std::fflush(nullptr);
    pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        target.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        std::fflush(nullptr);
        // The child leaves by _exit, past the clean-up at exit: it takes its folder along.
        std::error_code ec;
        std::filesystem::remove_all(fuzz::writableDir(), ec);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(FuzzRegressions, EveryFoundInputRunsCleanly) {
    const std::string root = std::string(PIPWICK_SOURCE_DIR) + "/tests/fuzz/";
    int inputs = 0;
    for (const fuzz::Target& target : fuzz::targets()) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(root + target.name, ec)) {
            if (!entry.is_regular_file()) continue;
            ++inputs;
            EXPECT_EQ(runInChild(target, pwtest::readFile(entry.path().string())), 0)
                << target.name << ": " << entry.path().filename().string();
        }
    }
    EXPECT_GT(inputs, 0);
}

TEST(FuzzRegressions, EveryTargetTakesEmptyAndTinyInputs) {
    for (const fuzz::Target& target : fuzz::targets()) {
        for (const std::string& bytes : {std::string(), std::string("{"), std::string(1, '\0')}) {
            EXPECT_EQ(runInChild(target, bytes), 0)
                << target.name << " on " << bytes.size() << " bytes";
        }
    }
}

}  // namespace
