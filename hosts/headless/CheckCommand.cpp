// pipwick check [--res DIR] [--json]: validates the configuration files and every level, read
// as the game reads them: DIR's own files first, then the pack (DIR's "dat" when it holds
// one, else the build's), then the build's loose files. Prints one line per finding, or with
// --json one JSON list of them.

#include <json/json.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "game/data/ResourceCheck.h"
#include "game/data/ResourcePack.h"
#include "hosts/headless/CommandLine.h"
#include "hosts/headless/Commands.h"
#include "hosts/headless/GameBoot.h"

namespace pipwick {

namespace {

const std::vector<std::string> kOptions = {"res", "json"};

bool isFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder whose files are checked: --res DIR, else the current folder when it has res/,
// else the source tree the program was built from.
std::string resourceRoot(const CommandLine& cl) {
    if (cl.has("res")) return cl.get("res");
    if (isFolder("res")) return ".";
    return PIPWICK_RES_ROOT;
}

void printJson(const std::vector<CheckFinding>& findings) {
    Json::Value list(Json::arrayValue);
    for (const CheckFinding& f : findings) {
        Json::Value item(Json::objectValue);
        item["file"] = f.file;
        item["level"] = f.level > 0 ? Json::Value(f.level) : Json::Value();
        item["key"] = f.key.empty() ? Json::Value() : Json::Value(f.key);
        item["row"] = f.row >= 0 ? Json::Value(f.row) : Json::Value();
        item["col"] = f.col >= 0 ? Json::Value(f.col) : Json::Value();
        item["message"] = f.message;
        list.append(item);
    }
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "  ";
    std::printf("%s\n", Json::writeString(writer, list).c_str());
}

}  // namespace

int checkCommand(const std::vector<std::string>& args) {
    std::string unknown = CommandLine::unknownOption(args, kOptions);
    if (!unknown.empty()) return usageError("check", "unknown option --" + unknown);
    std::string error;
    auto cl = CommandLine::parse(args, {"json"}, error);
    if (!cl) return usageError("check", error);
    if (!cl->positional().empty())
        return usageError("check", "unexpected argument " + cl->positional()[0]);
    std::string root = resourceRoot(*cl);
    if (!checkResourceFolder(root, error)) return usageError("check", error);

    pw::FileUtils* files = pw::FileUtils::getInstance();
    std::vector<std::string> savedPaths = files->getSearchPaths();
    std::string savedOverlay = files->getOverlayPath();
    files->setSearchPaths(resourceSearchPaths(cl->get("res")));
    files->setOverlayPath(root);
    // The pack is what the game reads after the root's own files: check through it.
    std::vector<CheckFinding> packFindings;
    files->clearCacheFiles();
    std::string pack = files->fullPathForFilename("dat");
    if (!pack.empty()) {
        std::vector<unsigned char> bytes;
        std::string why;
        bool read = pw::readFileBounded(pack, ResourcePack::kMaxPackBytes, bytes, &why);
        ResourcePack::LoadResult loaded = ResourcePack::load(std::move(bytes), *files);
        // The root's own pack is "dat"; the build's is named by its path.
        std::string name = pack == files->getOverlayPath() + "dat" ? "dat" : pack;
        auto finding = [&](const std::string& text) {
            CheckFinding f;
            f.file = name;
            f.message = name + ": " + text;
            packFindings.push_back(f);
        };
        if (!read) {
            finding("cannot be read: " + why);
        } else if (!loaded.opened) {
            finding("not a resource pack");
        }
        if (loaded.skipped > 0) {
            finding(std::to_string(loaded.skipped) +
                    (loaded.skipped == 1 ? " entry is damaged and would not load"
                                         : " entries are damaged and would not load"));
        }
    }
    ResourceCheckResult result = checkResources();
    result.findings.insert(result.findings.begin(), packFindings.begin(), packFindings.end());
    files->clearCacheFiles();
    files->setSearchPaths(savedPaths);
    files->setOverlayPath(savedOverlay);

    const std::vector<CheckFinding>& found = result.findings;
    if (cl->has("json")) {
        printJson(found);
    } else {
        for (const CheckFinding& f : found)
            std::printf("%s\n", f.message.c_str());
        if (found.empty()) {
            std::printf("ok: %d %s\n", result.levels, result.levels == 1 ? "level" : "levels");
        } else {
            std::printf("%zu %s\n", found.size(), found.size() == 1 ? "problem" : "problems");
        }
    }
    return found.empty() ? 0 : 1;
}

}  // namespace pipwick
