// pipwick check [--res DIR]: validates the configuration files and every level, read as the
// game reads them: from the pack "dat" when DIR holds one, else from the loose files.

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "game/data/ResourceCheck.h"
#include "game/data/ResourcePack.h"
#include "hosts/headless/CommandLine.h"

namespace pipwick {

namespace {

// "--NAME" or "--NAME=VALUE".
bool isOption(const std::string& arg, const std::string& name) {
    return arg == "--" + name || arg.rfind("--" + name + "=", 0) == 0;
}

bool isFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The folder holding res/: --res DIR, else the current folder when it has res/, else the
// source tree the program was built from.
std::string resourceRoot(const CommandLine& cl) {
    if (cl.has("res")) return cl.get("res");
    if (isFolder("res")) return ".";
    return PIPWICK_RES_ROOT;
}

}  // namespace

int checkCommand(const std::vector<std::string>& args) {
    for (const std::string& a : args) {
        if (a.rfind("--", 0) == 0 && !isOption(a, "res")) {
            std::fprintf(stderr, "pipwick check: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    std::string error;
    auto cl = CommandLine::parse(args, {}, error);
    if (!cl || !cl->positional().empty()) {
        std::fprintf(stderr, "pipwick check: %s\n", cl ? "unexpected argument" : error.c_str());
        return 2;
    }
    std::string root = resourceRoot(*cl);
    if (!isFolder(root)) {
        std::fprintf(stderr, "pipwick check: no such folder %s\n", root.c_str());
        return 2;
    }
    pw::FileUtils* files = pw::FileUtils::getInstance();
    std::vector<std::string> savedPaths = files->getSearchPaths();
    files->setSearchPaths({root});
    // A pack in the root is what the game would read first: check through it, as it loads.
    std::vector<std::string> packProblems;
    bool packed = isFile(root + "/dat");
    if (packed) {
        files->clearCacheFiles();
        std::vector<unsigned char> bytes;
        std::string why;
        if (!pw::readFileBounded(root + "/dat", ResourcePack::kMaxPackBytes, bytes, &why)) {
            packProblems.push_back("dat: cannot read: " + why);
        }
        ResourcePack::LoadResult pack = ResourcePack::load(std::move(bytes), *files);
        if (why.empty() && !pack.opened) packProblems.push_back("dat: not a resource pack");
        if (pack.skipped > 0) {
            packProblems.push_back("dat: " + std::to_string(pack.skipped) +
                                   " entries are damaged and would not load");
        }
    }
    ResourceCheckResult result = checkResources();
    result.problems.insert(result.problems.begin(), packProblems.begin(), packProblems.end());
    if (packed) files->clearCacheFiles();
    files->setSearchPaths(savedPaths);

    for (const std::string& p : result.problems)
        std::printf("%s\n", p.c_str());
    if (!result.problems.empty()) {
        std::printf("%zu problems\n", result.problems.size());
        return 1;
    }
    std::printf("ok: %d levels\n", result.levels);
    return 0;
}

}  // namespace pipwick
