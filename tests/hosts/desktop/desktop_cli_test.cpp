// The desktop program's command line, run as a player runs it: it describes itself and
// refuses a resource folder that is not one, before it opens any window.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct DesktopRun {
    int code = -1;
    std::string out;
};

DesktopRun desktop(const std::string& args) {
    std::string command =
        std::string(PIPWICK_BINARY_DIR) + "/hosts/desktop/pipwick-desktop " + args + " 2>&1";
    DesktopRun result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0)
        result.out.append(buf, n);
    int status = ::pclose(pipe);
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(DesktopCommandLine, DescribesItselfAndRefusesABadResourceFolder) {
    DesktopRun help = desktop("--help");
    EXPECT_EQ(help.code, 0);
    for (const char* option : {"--level", "--res", "--size", "--frames", "--screenshot",
                               "--verbose", "--help", "--version"})
        EXPECT_NE(help.out.find(std::string("\n  ") + option), std::string::npos) << option;
    DesktopRun version = desktop("--version");
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out.rfind("pipwick-desktop ", 0), 0u) << version.out;
    DesktopRun bad = desktop("--res /no/such/folder");
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.out.find("--res /no/such/folder: no such folder"), std::string::npos) << bad.out;
}

}  // namespace
