// Options every command shares: numbers past the range of int and flags given values they do
// not take are usage errors (exit 2); packing nothing and reading oversized files fail clearly
// (exit 1) without reading them.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hosts/headless/CommandLine.h"
#include "hosts/headless/Commands.h"
#include "tests/support/TempDir.h"

namespace {

using Args = std::vector<std::string>;

struct Outcome {
    int code;
    std::string err;
};

Outcome pipwick(const Args& args) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int code = pipwick::runPipwick(args);
    std::fflush(stdout);
    testing::internal::GetCapturedStdout();
    return {code, testing::internal::GetCapturedStderr()};
}

TEST(Options, NumbersPastTheIntRangeAreRefused) {
    const Args cases[] = {
        {"render", "--level", "4294967297"},
        {"render", "--level", "1", "--frames", "4294967296"},
        {"render", "--level", "-4294967295"},
        {"board", "--level", "4294967297"},
        {"board", "--level", "99999999999999999999"},
        {"sim", "--level", "4294967297"},
        {"sim", "--level", "1", "--max-frames", "4294967297"},
        {"sim", "--level", "1", "--seed", "4294967296"},
        {"solve", "--level", "4294967297"},
        {"rate", "--level", "4294967297"},
        {"ui", "--now", "4294967296"},
    };
    for (const Args& args : cases) {
        Outcome r = pipwick(args);
        EXPECT_EQ(r.code, 2) << args[0] << " " << args[2] << " " << args.back();
        EXPECT_FALSE(r.err.empty());
    }
}

TEST(Options, FlagsTakeNoValueOrAPlainYesOrNo) {
    struct Case {
        const char* arg;
        bool valid, set;
    } cases[] = {
        {"--skip-tutorial", true, true},      {"--skip-tutorial=yes", true, true},
        {"--skip-tutorial=true", true, true}, {"--skip-tutorial=1", true, true},
        {"--skip-tutorial=no", true, false},  {"--skip-tutorial=false", true, false},
        {"--skip-tutorial=0", true, false},   {"--skip-tutorial=maybe", false, false},
        {"--skip-tutorial=", false, false},
    };
    for (const Case& c : cases) {
        std::string error;
        auto cl = pipwick::CommandLine::parse({"--level", "3", c.arg}, {"skip-tutorial"}, error);
        ASSERT_EQ(cl.has_value(), c.valid) << c.arg;
        if (!cl) {
            EXPECT_NE(error.find("--skip-tutorial"), std::string::npos) << error;
            continue;
        }
        EXPECT_EQ(cl->has("skip-tutorial"), c.set) << c.arg;
        EXPECT_EQ(cl->get("level"), "3");
    }
    // The command itself refuses it before playing.
    EXPECT_EQ(pipwick({"sim", "--level", "1", "--skip-tutorial=maybe"}).code, 2);
}

TEST(Options, PackingAnEmptyFolderIsRefused) {
    pwtest::TempDir dir;
    std::filesystem::create_directories(dir.file("empty/sub"));
    Outcome r = pipwick({"pack", "--in", dir.file("empty"), "--out", dir.file("dat")});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("nothing to pack"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("dat")));
}

// A configuration file of 3 GiB (sparse: it takes no disk) is refused by its size, read not
// at all: the check finishes in a child process whose memory is capped far below it.
TEST(Options, AFileOverTheLimitIsRefusedWithoutReadingIt) {
    pwtest::TempDir dir;
    std::filesystem::copy(std::string(PIPWICK_SOURCE_DIR) + "/res", dir.file("res"),
                          std::filesystem::copy_options::recursive);
    std::filesystem::resize_file(dir.file("res/config"), 3ull << 30);

    std::fflush(nullptr);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
        // Sanitizers reserve vast address ranges: the cap only holds without them.
        struct rlimit cap {};
        long pages = 0;
        if (std::ifstream("/proc/self/statm") >> pages) {
            cap.rlim_cur = cap.rlim_max =
                static_cast<rlim_t>(pages) * ::sysconf(_SC_PAGESIZE) + (100u << 20);
            ::setrlimit(RLIMIT_AS, &cap);
        }
#endif
        if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) {
            ::_exit(99);
        }
        ::_exit(pipwick::runPipwick({"check", "--res", dir.path()}));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
