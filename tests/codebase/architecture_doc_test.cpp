// docs/architecture.md keeps its names true: every path it names exists, every bare file name
// it names is somewhere in the tree, and every Class::member it names is in the code.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "tests/codebase/SourceTree.h"

namespace fs = std::filesystem;

namespace codebase {
namespace {

// Holds the backticked names of docs/architecture.md against the source tree. The ArchitectureDoc
// fixture reads the document and splits out its names; each test then picks the names of one
// shape, through looksLikePath, looksLikeFileName or a split at "::", and looks them up as paths,
// as file names or in the source text. Names that fit none of these shapes are passed over. The
// code lookups match characters and whole words and do not parse C++.
bool isWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool isWord(const std::string& s) {
    // The cast is needed because isdigit is undefined for negative values, which bytes above 127
    // give where char is signed.
    return !s.empty() && !std::isdigit(static_cast<unsigned char>(s[0])) &&
           std::all_of(s.begin(), s.end(), isWordChar);
}

bool endsWith(const std::string& s, const std::string& tail) {
    // The size test comes first because the unsigned subtraction would wrap for a tail longer than
    // the string.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

/// A name that starts in one of the project's top folders ("game/app/Foo.h", "res/ui/").
bool looksLikePath(const std::string& name) {
    static const char* kTops[] = {"engine", "game",  "hosts", "res",     "tools",
                                  "tests",  "bench", "docs",  "cmake",   "scripts"};
    std::string n = name.compare(0, 2, "./") == 0 ? name.substr(2) : name;
    // Without a slash the whole name is the top, so a bare "docs" counts as a path too.
    std::string top = n.substr(0, n.find('/'));
    if (std::find(std::begin(kTops), std::end(kTops), top) == std::end(kTops)) return false;
    // A space, bracket or colon rules the name out, so a command line with arguments is not looked
    // up as a path.
    return std::all_of(n.begin(), n.end(), [](char c) {
        return isWordChar(c) || c == '.' || c == '/' || c == '*' || c == '-';
    });
}

/// A bare file name with one of the extensions the map names ("GameLayer_fire.cpp").
bool looksLikeFileName(const std::string& name) {
    static const char* kExtensions[] = {".h", ".cpp", ".md", ".txt", ".cmake", ".json",
                                        ".ExportJson", ".java"};
    size_t dot = name.rfind('.');
    // A name whose only dot comes first, such as ".cpp", is an extension being talked about and
    // not a file.
    if (dot == std::string::npos || dot == 0) return false;
    std::string stem = name.substr(0, dot);
    // The stem may hold no slash, which leaves full paths to looksLikePath, and no further dot.
    bool plain = std::all_of(stem.begin(), stem.end(), [](char c) {
        return isWordChar(c) || c == '-';
    });
    return plain && std::find(std::begin(kExtensions), std::end(kExtensions),
                              name.substr(dot)) != std::end(kExtensions);
}

/// Whether a path with at most one '*' (in its last part) names something in the tree.
bool existsInTree(const std::string& path) {
    const fs::path root(sourceRoot());
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    size_t star = p.find('*');
    if (star == std::string::npos) return fs::exists(root / p);
    // For "game/app/Game_*.cpp" the folder is "game/app", the head "Game_" and the tail ".cpp".
    size_t slash = p.rfind('/', star);
    std::string dir = slash == std::string::npos ? "." : p.substr(0, slash);
    std::string pattern = p.substr(slash == std::string::npos ? 0 : slash + 1);
    // A slash left in the pattern means the star stood in a middle folder, which is not supported
    // and counts as not found.
    if (pattern.find('/') != std::string::npos || !fs::is_directory(root / dir)) return false;
    std::string head = pattern.substr(0, pattern.find('*'));
    std::string tail = pattern.substr(pattern.find('*') + 1);
    for (const auto& entry : fs::directory_iterator(root / dir)) {
        std::string name = entry.path().filename().string();
        // The size test keeps head and tail from sharing characters: "ab*ba" must not match "aba",
        // which is 3 long and not at least 4.
        if (name.size() >= head.size() + tail.size() && name.compare(0, head.size(), head) == 0 &&
            endsWith(name, tail))
            return true;
    }
    return false;
}

/// Whether `word` occurs in `text` as a whole word followed (after blanks) by `next`.
bool hasWordFollowedBy(const std::string& text, const std::string& word, char next) {
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        // Both neighbours are checked, so a search for "fire" stops at neither "misfire" nor
        // "fire_rate"; the loop then goes on one character later.
        if (at > 0 && isWordChar(text[at - 1])) continue;
        size_t after = at + word.size();
        if (after < text.size() && isWordChar(text[after])) continue;
        while (after < text.size() && (text[after] == ' ' || text[after] == '\n'))
            ++after;
        if (after < text.size() && text[after] == next) return true;
    }
    return false;
}

/// Whether `text` declares `cls` as a class, struct or namespace (not only forward).
bool declares(const std::string& text, const std::string& cls) {
    for (const char* kind : {"class ", "struct ", "namespace "}) {
        const std::string key = kind + cls;
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
            size_t after = at + key.size();
            if (after < text.size() && isWordChar(text[after])) continue;
            // Whichever comes first decides: "class Foo;" meets the ';' and is only a forward
            // declaration, while "class Foo : public Bar {" meets the '{'.
            size_t end = text.find_first_of(";{", after);
            if (end != std::string::npos && text[end] == '{') return true;
        }
    }
    return false;
}

// GoogleTest builds a new fixture for each test, so the document is read again every time.
class ArchitectureDoc : public ::testing::Test {
protected:
    // Must stay above names, which is built from it: members are initialised in the order they are
    // declared.
    const std::string doc = readText("docs/architecture.md");
    const std::vector<std::string> names = backticked(doc);
};

TEST_F(ArchitectureDoc, EveryPathItNamesExists) {
    ASSERT_FALSE(doc.empty()) << "docs/architecture.md is missing";
    int paths = 0;
    for (const std::string& name : names) {
        if (!looksLikePath(name)) continue;
        ++paths;
        EXPECT_TRUE(existsInTree(name)) << "docs/architecture.md names " << name
                                        << ", which is not in the tree";
    }
    // Without this the test would pass when no name was recognised as a path at all.
    EXPECT_GT(paths, 0);
}

TEST_F(ArchitectureDoc, EveryFileNameItNamesIsInTheTree) {
    std::set<std::string> inTree;
    // The iterator is written out because depth() and disable_recursion_pending() belong to it and
    // a range-for would hide it.
    for (auto it = fs::recursive_directory_iterator(sourceRoot());
         it != fs::recursive_directory_iterator(); ++it) {
        std::string name = it->path().filename().string();
        // Only the top-level build and .git are left out; a folder called build further down is
        // still searched.
        if (it.depth() == 0 && (name == "build" || name == ".git")) {
            it.disable_recursion_pending();
            continue;
        }
        inTree.insert(name);
    }
    for (const std::string& name : names) {
        if (looksLikeFileName(name)) {
            EXPECT_TRUE(inTree.count(name)) << "docs/architecture.md names " << name
                                            << ", which is nowhere in the tree";
        }
    }
}

TEST_F(ArchitectureDoc, EveryFunctionItNamesIsInTheCode) {
    // Read once up front, since each name may have to be searched for in all the files.
    std::vector<std::string> texts;
    for (const std::string& file : sourceFiles({"engine", "game", "hosts"}))
        texts.push_back(readText(file));
    for (std::string name : names) {
        // "Foo::bar()" is looked up as "Foo::bar"; the loop takes each name by copy so that it can
        // be cut here.
        if (endsWith(name, "()")) name.resize(name.size() - 2);
        size_t colons = name.find("::");
        if (colons == std::string::npos) continue;
        const std::string cls = name.substr(0, colons), fn = name.substr(colons + 2);
        // Splitting at the first "::" leaves "b::c" as the second part of "a::b::c", which is not
        // a word, so deeper names are skipped.
        if (!isWord(cls) || !isWord(fn)) continue;
        bool found = false;
        for (const std::string& text : texts) {
            // defined out of line, or declared (a function or a constant) in the class's file
            if (text.find(cls + "::" + fn + "(") != std::string::npos ||
                (declares(text, cls) &&
                 (hasWordFollowedBy(text, fn, '(') || hasWordFollowedBy(text, fn, '=')))) {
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
