// docs/architecture.md keeps its names true: every path it names exists, every bare file name
// it names is somewhere in the tree, and every Class::function it names is in the code.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "tests/codebase/SourceTree.h"

namespace fs = std::filesystem;

namespace codebase {
namespace {

std::vector<std::string> backtickedNames(const std::string& text) {
    std::vector<std::string> names;
    static const std::regex kName("`([^`\\n]+)`");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kName);
         it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1].str());
    return names;
}

/// Whether a path with at most one '*' (in its last part) names something in the tree.
bool existsInTree(const std::string& path) {
    const fs::path root(sourceRoot());
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    size_t star = p.find('*');
    if (star == std::string::npos) return fs::exists(root / p);
    size_t slash = p.rfind('/', star);
    std::string dir = slash == std::string::npos ? "." : p.substr(0, slash);
    std::string pattern = p.substr(slash == std::string::npos ? 0 : slash + 1);
    if (pattern.find('/') != std::string::npos || !fs::is_directory(root / dir)) return false;
    std::string head = pattern.substr(0, pattern.find('*'));
    std::string tail = pattern.substr(pattern.find('*') + 1);
    for (const auto& entry : fs::directory_iterator(root / dir)) {
        std::string name = entry.path().filename().string();
        if (name.size() >= head.size() + tail.size() && name.compare(0, head.size(), head) == 0 &&
            name.compare(name.size() - tail.size(), tail.size(), tail) == 0)
            return true;
    }
    return false;
}

class ArchitectureDoc : public ::testing::Test {
protected:
    const std::string doc = readText("docs/architecture.md");
    const std::vector<std::string> names = backtickedNames(doc);
};

TEST_F(ArchitectureDoc, EveryPathItNamesExists) {
    ASSERT_FALSE(doc.empty()) << "docs/architecture.md is missing";
    static const std::regex kPath(
        R"(^(\./)?(engine|game|hosts|res|tools|tests|bench|docs|cmake|scripts)(/[A-Za-z0-9_.*/-]*)?$)");
    int paths = 0;
    for (const std::string& name : names) {
        if (!std::regex_match(name, kPath)) continue;
        ++paths;
        EXPECT_TRUE(existsInTree(name)) << "docs/architecture.md names " << name
                                        << ", which is not in the tree";
    }
    EXPECT_GT(paths, 0);
}

TEST_F(ArchitectureDoc, EveryFileNameItNamesIsInTheTree) {
    static const std::regex kFile(R"(^[A-Za-z0-9_-]+\.(h|cpp|md|txt|cmake|json|ExportJson|java)$)");
    std::set<std::string> inTree;
    for (auto it = fs::recursive_directory_iterator(sourceRoot());
         it != fs::recursive_directory_iterator(); ++it) {
        std::string name = it->path().filename().string();
        if (it.depth() == 0 && (name == "build" || name == ".git")) {
            it.disable_recursion_pending();
            continue;
        }
        inTree.insert(name);
    }
    for (const std::string& name : names) {
        if (std::regex_match(name, kFile)) {
            EXPECT_TRUE(inTree.count(name)) << "docs/architecture.md names " << name
                                            << ", which is nowhere in the tree";
        }
    }
}

TEST_F(ArchitectureDoc, EveryFunctionItNamesIsInTheCode) {
    static const std::regex kFunction(R"(^([A-Za-z_]\w*)::(~?[A-Za-z_]\w*)(\(\))?$)");
    std::vector<std::string> texts;
    for (const std::string& file : sourceFiles({"engine", "game", "hosts"}))
        texts.push_back(readText(file));
    for (const std::string& name : names) {
        std::smatch m;
        if (!std::regex_match(name, m, kFunction)) continue;
        const std::string cls = m[1].str(), fn = m[2].str();
        const std::regex declared("\\b(class|struct|namespace)\\s+" + cls + "\\b[^;]");
        const std::regex named("\\b" + fn + "\\s*\\(");
        bool found = false;
        for (const std::string& text : texts) {
            // defined out of line, or declared inside the class's own file
            if (text.find(cls + "::" + fn + "(") != std::string::npos ||
                (text.find(cls) != std::string::npos && text.find(fn) != std::string::npos &&
                 std::regex_search(text, declared) &&
                 std::regex_search(text, named))) {
                found = true;
                break;
            }
        }
        EXPECT_TRUE(found) << "docs/architecture.md names " << name
                           << ", which the code does not declare";
    }
}

}  // namespace
}  // namespace codebase
