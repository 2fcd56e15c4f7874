// Reading the source tree and the include rules for the code-base checks (see SourceTree.h).

#include "tests/codebase/SourceTree.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace codebase {

// Reads source files as text and holds their quoted includes against folder rules written in
// markdown tables. parseIncludeRules cuts two marked tables into rows with tableAfter and takes
// the folder names from the cells with backticked. checkIncludes then finds the row that governs a
// file, scans its text with quotedIncludes and returns a Violation for each project include that
// lies neither in the file's own folder nor in an allowed one. Paths are relative to the root
// compiled in here and use forward slashes, because inFolder compares them as plain text.
std::string sourceRoot() {
    return PIPWICK_SOURCE_DIR;
}

// A file that cannot be opened gives "" instead of an error, so a caller that needs the file has
// to test for empty text.
std::string readText(const std::string& relativePath) {
    std::ifstream in(fs::path(sourceRoot()) / relativePath, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<std::string> sourceFiles(const std::vector<std::string>& topFolders) {
    static const std::set<std::string> kExtensions{".h", ".hpp", ".c", ".cpp"};
    std::vector<std::string> files;
    const fs::path root(sourceRoot());
    for (const std::string& top : topFolders) {
        // recursive_directory_iterator throws on a folder that does not exist, so a missing one is
        // skipped first.
        if (!fs::is_directory(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            if (entry.is_regular_file() && kExtensions.count(entry.path().extension().string()))
                files.push_back(fs::relative(entry.path(), root).generic_string());
        }
    }
    // Directory iteration has no fixed order; sorting makes reports come out the same on each run.
    std::sort(files.begin(), files.end());
    return files;
}

namespace {

size_t skipBlanks(const std::string& line, size_t i) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    return i;
}

}  // namespace

// Judges each line alone and lets only blanks stand before the '#', so a line that starts with //
// is passed over. Line numbers count from 1.
std::vector<Include> quotedIncludes(const std::string& text) {
    std::vector<Include> out;
    std::istringstream in(text);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        size_t i = skipBlanks(line, 0);
        if (i >= line.size() || line[i] != '#') continue;
        i = skipBlanks(line, i + 1);
        // skipBlanks returns at most line.size(), a position compare accepts, so a lone '#' just
        // fails to match.
        if (line.compare(i, 7, "include") != 0) continue;
        i = skipBlanks(line, i + 7);
        if (i >= line.size() || line[i] != '"') continue;
        size_t end = line.find('"', i + 1);
        // In #include "a/b.h" the quotes are at 9 and 15, which gives the 5 characters from 10; an
        // empty pair of quotes is dropped.
        if (end != std::string::npos && end > i + 1)
            out.push_back({n, line.substr(i + 1, end - i - 1)});
    }
    return out;
}

std::vector<std::string> backticked(const std::string& text) {
    std::vector<std::string> names;
    for (size_t open = text.find('`'); open != std::string::npos;) {
        size_t close = text.find('`', open + 1);
        if (close == std::string::npos) break;
        std::string name = text.substr(open + 1, close - open - 1);
        // Backticks pair up strictly in order. The six of a fenced block form an empty name, one
        // that spans lines and another empty one, so all three are dropped and the pairing stays
        // in step.
        if (!name.empty() && name.find('\n') == std::string::npos) names.push_back(name);
        open = text.find('`', close + 1);
    }
    return names;
}

namespace {

/// The cells of a markdown table row ("| a | b |"), or none for a line that is not a row.
std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> out;
    if (line.empty() || line[0] != '|') return out;
    std::string cell;
    for (size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '|') {
            // A cell counts only once its closing bar is reached: "| a | b |" gives " a " and " b
            // ", and text after the last bar is lost.
            out.push_back(cell);
            cell.clear();
        } else {
            cell += line[i];
        }
    }
    return out;
}

/// The rows of the table that follows `marker`, without its header and separator lines.
std::vector<std::vector<std::string>> tableAfter(const std::string& markdown,
                                                 const std::string& marker) {
    std::vector<std::vector<std::string>> rows;
    size_t at = markdown.find(marker);
    if (at == std::string::npos) return rows;
    std::istringstream in(markdown.substr(at + marker.size()));
    std::string line;
    bool inTable = false;
    int seen = 0;
    while (std::getline(in, line)) {
        std::vector<std::string> row = cells(line);
        if (row.empty()) {
            if (inTable) break;  // the table ends at its first non-row line
            // Blank lines or prose between the marker and the table are passed over.
            continue;
        }
        inTable = true;
        if (++seen > 2) rows.push_back(row);  // past the header and the --- line
    }
    return rows;
}

}  // namespace

IncludeRules parseIncludeRules(const std::string& markdown) {
    IncludeRules rules;
    for (const auto& row : tableAfter(markdown, "<!-- include rules -->")) {
        std::vector<std::string> folder = backticked(row[0]);
        if (folder.size() != 1) continue;
        // An empty second cell still needs its entry: ruleFolderOf finds folders by key, and the
        // empty list limits the folder to its own files.
        rules.mayInclude[folder[0]] = row.size() > 1 ? backticked(row[1]) : std::vector<std::string>{};
    }
    for (const auto& row : tableAfter(markdown, "<!-- known exceptions -->")) {
        if (row.size() < 2) continue;
        std::vector<std::string> from = backticked(row[0]), to = backticked(row[1]);
        if (from.size() == 1 && to.size() == 1) rules.knownExceptions.insert({from[0], to[0]});
    }
    return rules;
}

bool inFolder(const std::string& path, const std::string& folder) {
    // The slash test keeps engine/scenery/Tree.h out of engine/scene, since the character at 12 is
    // 'r'. The size test must come first so that this index exists.
    return path == folder ||
           (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
            path[folder.size()] == '/');
}

std::string ruleFolderOf(const IncludeRules& rules, const std::string& file) {
    std::string best;
    for (const auto& kv : rules.mayInclude) {
        // The longest match lets a row for a subfolder override the row of its parent.
        if (inFolder(file, kv.first) && kv.first.size() > best.size()) best = kv.first;
    }
    return best;
}

std::vector<Violation> checkIncludes(const IncludeRules& rules, const std::string& file,
                                     const std::string& text) {
    static const std::set<std::string> kProjectTops{"engine", "game",  "hosts", "tools",
                                                    "tests",  "bench", "fuzz"};
    std::vector<Violation> out;
    const std::string from = ruleFolderOf(rules, file);
    auto row = rules.mayInclude.find(from);
    if (row == rules.mayInclude.end()) return out;  // a file outside every folder of the table
    const std::vector<std::string>& allowed = row->second;
    for (const Include& inc : quotedIncludes(text)) {
        std::string top = inc.path.substr(0, inc.path.find('/'));
        // Includes such as "Log.h" or those of outside libraries are not judged, as they do not
        // start with a project folder and a slash.
        if (!kProjectTops.count(top) || inc.path.find('/') == std::string::npos) continue;
        if (inFolder(inc.path, from)) continue;
        bool ok = std::any_of(allowed.begin(), allowed.end(),
                              [&](const std::string& f) { return inFolder(inc.path, f); });
        if (ok) continue;
        Violation v{file, inc.line, inc.path, ""};
        // An excused include is still returned, marked with its pair, so the caller can tell which
        // exceptions are in use. The from side must equal the rule folder exactly, while the to
        // side may be any folder above the include.
        for (const auto& ex : rules.knownExceptions) {
            if (ex.first == from && inFolder(inc.path, ex.second))
                v.exception = ex.first + " -> " + ex.second;
        }
        out.push_back(v);
    }
    return out;
}

}  // namespace codebase
