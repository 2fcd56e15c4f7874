// The one direction of includes: every project include in engine/, game/, hosts/, tools/,
// tests/, bench/ and fuzz/ keeps to the table in docs/architecture.md, and the table itself
// has no cycle. The first cases check the checker on small made-up trees.

#include <gtest/gtest.h>

#include <functional>

#include "tests/codebase/SourceTree.h"

namespace codebase {
namespace {

// Tests the include checker on the small document below, then applies it to the project itself.
// The made-up cases pass strings through parseIncludeRules and checkIncludes without reading any
// file, so a failure there points at the checker and not at the tree. The IncludeDirection tests
// take their rules from docs/architecture.md and their files from sourceFiles. They ask that each
// file has a row, that each include obeys it or falls under an exception still in use, and that
// the rows do not depend on each other in a circle.
const char* kFixtureDoc = R"(
<!-- include rules -->
| folder | may include |
|---|---|
| `engine/base` | |
| `engine/scene` | `engine/base` |
| `engine/actions` | `engine/base` `engine/scene` |
| `game` | `engine` |

<!-- known exceptions -->
| from | to | why |
|---|---|---|
| `engine/base` | `engine/actions` | going away |
)";

TEST(IncludeRulesChecker, FindsIncludesAgainstTheDirection) {
    const IncludeRules rules = parseIncludeRules(kFixtureDoc);
    // The blank line ends the first table, so the row under the known exceptions must not be
    // counted as a fifth rule.
    ASSERT_EQ(rules.mayInclude.size(), 4u);
    // The file need not exist, as only its path is used. Each text holds one include, so a flagged
    // case expects exactly one violation.
    struct Case {
        const char* file;
        const char* text;
        bool flagged;
        const char* exception;
    };
    // Board.cpp falls under the row "game", whose "engine" also covers engine/ui, a folder without
    // a row of its own.
    const Case cases[] = {
        {"engine/actions/Move.cpp", "#include \"engine/scene/Node.h\"\n", false, ""},
        {"engine/scene/Node.cpp", "#include \"engine/scene/Director.h\"\n", false, ""},
        {"engine/scene/Node.cpp", "#include \"engine/actions/Move.h\"\n", true, ""},
        {"engine/scene/Node.cpp", "  #  include   \"engine/actions/Move.h\"\n", true, ""},
        {"engine/scene/Node.cpp", "#include <engine/actions/Move.h>\n", false, ""},
        {"engine/scene/Node.cpp", "// #include \"engine/actions/Move.h\"\n", false, ""},
        {"engine/scene/Node.cpp", "#include \"game/app/Main.h\"\n", true, ""},
        // a folder name that only starts like an allowed one is another folder
        {"engine/actions/Move.cpp", "#include \"engine/scenery/Tree.h\"\n", true, ""},
        {"game/board/Board.cpp", "#include \"engine/ui/Button.h\"\n", false, ""},
        {"game/board/Board.cpp", "#include \"hosts/desktop/Window.h\"\n", true, ""},
        {"engine/base/Ref.cpp", "#include \"engine/actions/Move.h\"\n", true,
         "engine/base -> engine/actions"},
    };
    for (const Case& c : cases) {
        std::vector<Violation> found = checkIncludes(rules, c.file, c.text);
        // An ASSERT, because found[0] below may only be read when there is an element.
        ASSERT_EQ(found.size(), c.flagged ? 1u : 0u) << c.file << ": " << c.text;
        if (c.flagged) {
            EXPECT_EQ(found[0].exception, c.exception) << c.text;
        }
    }
    EXPECT_EQ(ruleFolderOf(rules, "engine/scene/sub/Deep.h"), "engine/scene");
    EXPECT_EQ(ruleFolderOf(rules, "hosts/desktop/Main.cpp"), "");
}

// The files are listed when the fixture is built, before SetUp fills in the rules.
class IncludeDirection : public ::testing::Test {
protected:
    void SetUp() override {
        rules = parseIncludeRules(readText("docs/architecture.md"));
        // A fatal failure in SetUp keeps the test body from running; with no rows checkIncludes
        // would report nothing and the direction test could pass unnoticed.
        ASSERT_FALSE(rules.mayInclude.empty()) << "docs/architecture.md has no include rules table";
    }
    IncludeRules rules;
    const std::vector<std::string> files =
        sourceFiles({"engine", "game", "hosts", "tools", "tests", "bench", "fuzz"});
};

// Closes a gap in the next test: checkIncludes returns no violations for a file without a row.
TEST_F(IncludeDirection, EveryFileBelongsToAFolderOfTheTable) {
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files)
        EXPECT_NE(ruleFolderOf(rules, file), "") << file << ": its folder has no row in the "
                                                 << "include rules of docs/architecture.md";
}

TEST_F(IncludeDirection, EveryIncludeRunsTheDocumentedWay) {
    std::set<std::pair<std::string, std::string>> used;
    for (const std::string& file : files) {
        for (const Violation& v : checkIncludes(rules, file, readText(file))) {
            if (!v.exception.empty()) {
                std::string from = v.exception.substr(0, v.exception.find(" -> "));
                // The 4 is the length of " -> ": in "engine/base -> engine/actions" the first part
                // has 11 characters, so the second starts at 15.
                used.insert({from, v.exception.substr(from.size() + 4)});
                continue;
            }
            ADD_FAILURE() << v.file << ":" << v.line << " includes " << v.include << ", but "
                          << ruleFolderOf(rules, v.file)
                          << " may not include it (docs/architecture.md, include rules)";
        }
    }
    // Each listed exception must have been met above, so the list cannot outlive the includes it
    // excuses.
    for (const auto& ex : rules.knownExceptions) {
        EXPECT_TRUE(used.count(ex)) << "the known exception " << ex.first << " -> " << ex.second
                                    << " no longer occurs: take it out of docs/architecture.md";
    }
}

TEST_F(IncludeDirection, TheTableHasNoCycle) {
    // A folder depends on every row that lies inside a folder it may include.
    std::map<std::string, std::vector<std::string>> uses;
    for (const auto& row : rules.mayInclude) {
        for (const std::string& allowed : row.second) {
            for (const auto& other : rules.mayInclude) {
                // In the fixture document, "game" may include "engine" and so depends on all three
                // engine rows. A row that falls inside its own allowed folder is left out, or it
                // would count as a circle by itself.
                if (other.first != row.first && inFolder(other.first, allowed))
                    uses[row.first].push_back(other.first);
            }
        }
    }
    std::map<std::string, int> state;  // 1 on the path being walked, 2 done
    std::vector<std::string> path;
    // A depth-first walk; it is a std::function so that the lambda can call itself by name.
    std::function<void(const std::string&)> walk = [&](const std::string& folder) {
        state[folder] = 1;
        path.push_back(folder);
        // The inner walk may add entries to uses during this loop, which is fine because std::map
        // keeps references to its elements valid on insertion.
        for (const std::string& next : uses[folder]) {
            // A folder still on the path has been reached from itself. If a may include b and b
            // may include a, the walk from a reports "a -> b -> a".
            if (state[next] == 1) {
                std::string cycle;
                for (const std::string& p : path)
                    cycle += p + " -> ";
                ADD_FAILURE() << "the include rules run in a circle: " << cycle << next;
            } else if (state[next] == 0) {
                walk(next);
            }
        }
        path.pop_back();
        // Marked done and not cleared, so a folder that two others share is walked once and is not
        // taken for a circle.
        state[folder] = 2;
    };
    for (const auto& row : rules.mayInclude) {
        // Each row gets its turn as a start, since some may not be reachable from the first.
        if (state[row.first] == 0) walk(row.first);
    }
}

}  // namespace
}  // namespace codebase
