#pragma once
// Reading the project's own source tree for the code-base checks: the source files, their
// project includes, and the include rules docs/architecture.md writes down for the check.

#include <map>
#include <set>
#include <string>
#include <vector>

namespace codebase {

/// The folder every path below is relative to (the project's root).
std::string sourceRoot();
std::string readText(const std::string& relativePath);
/// Every C and C++ file (.h, .hpp, .c, .cpp) under the given top folders, sorted.
std::vector<std::string> sourceFiles(const std::vector<std::string>& topFolders);

struct Include {
    int line;
    std::string path;  // as written between the quotes
};
/// The quoted includes of a file's text, in order.
std::vector<Include> quotedIncludes(const std::string& text);
/// The names between backticks of a markdown text, in order (none spans a line).
std::vector<std::string> backticked(const std::string& text);

/// The direction of includes: for each folder, the folders its files may include besides
/// their own; and the includes that still run against it, each with its reason.
struct IncludeRules {
    std::map<std::string, std::vector<std::string>> mayInclude;
    std::set<std::pair<std::string, std::string>> knownExceptions;  // (from folder, to folder)
};
/// Parses the tables that follow the markers "<!-- include rules -->" and
/// "<!-- known exceptions -->" in a markdown text. Backticked names are the folders.
IncludeRules parseIncludeRules(const std::string& markdown);

/// The rule's folder for a file: the longest folder of the table that holds it ("" for none).
std::string ruleFolderOf(const IncludeRules& rules, const std::string& file);
/// Whether `path` lies in `folder` (the folder itself or below it).
bool inFolder(const std::string& path, const std::string& folder);

struct Violation {
    std::string file;
    int line;
    std::string include;
    std::string exception;  // the (from, to) pair that allowed it, "from -> to"; empty when none did
};
/// The includes of `file` (with `text`) that its rule folder may not make.
std::vector<Violation> checkIncludes(const IncludeRules& rules, const std::string& file,
                                     const std::string& text);

}  // namespace codebase
