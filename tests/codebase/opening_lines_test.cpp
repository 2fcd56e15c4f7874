// Every C and C++ source file opens (after #pragma once in a header) with a comment that says
// what it holds, so that a reader knows a file before reading it.

#include <gtest/gtest.h>

#include "tests/codebase/SourceTree.h"

namespace codebase {
namespace {

TEST(SourceFiles, EveryOneOpensWithWhatItHolds) {
    const std::vector<std::string> files =
        sourceFiles({"engine", "game", "hosts", "tools", "tests", "bench", "fuzz"});
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        std::string text = readText(file);
        const std::string pragma = "#pragma once\n";
        if (text.compare(0, pragma.size(), pragma) == 0) text.erase(0, pragma.size());
        EXPECT_EQ(text.compare(0, 3, "// "), 0)
            << file << " does not open with a comment line saying what it holds";
    }
}

}  // namespace
}  // namespace codebase
