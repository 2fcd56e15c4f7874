// fuzz_seeds OUTDIR: writes the seeds that are not shipped files: a small plain resource
// archive, save files with and without the store's flag, a store file as the game leaves it,
// and each shipped level record on its own for the play target. One folder per target.

#include <json/json.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "fuzz/targets/FuzzRuntime.h"
#include "game/data/GameConfig.h"
#include "game/data/JsonRead.h"
#include "game/data/Resource.h"
#include "game/data/ResourcePack.h"
#include "game/data/StoreKeys.h"

namespace {

void write(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds OUTDIR\n");
        return 2;
    }
    const std::string out = std::string(argv[1]) + "/";
    fuzz::prepareRuntime();

    // The pack: a few shipped files, the archive unscrambled (the target scrambles it).
    std::vector<std::pair<std::string, std::vector<unsigned char>>> entries;
    for (const char* name : {"res/bubbleLogic", "res/ui/tutorialLayer.ExportJson"}) {
        const std::string& text = fuzz::shippedFile(name);
        entries.emplace_back(name, std::vector<unsigned char>(text.begin(), text.end()));
    }
    entries.emplace_back("res/small", std::vector<unsigned char>{'o', 'k'});
    std::vector<unsigned char> pack = ResourcePack::buildFromEntries(entries);
    ResourcePack::scramble(pack);
    write(out + "pack/small.zip", std::string(pack.begin(), pack.end()));

    // Save files: the first byte says whether the store knows the file.
    std::string records;
    for (int v : {1274, 0, 5, 2, -3, 9999999, 0, 1})
        records += Resource::encodeRecord(v);
    write(out + "savefile/ready", "\x01" + records);
    write(out + "savefile/store-lost", "\x00" + records);

    // A store as the game leaves it.
    pw::UserDefault* store = pw::UserDefault::getInstance();
    store->setBoolForKey(StoreKey::kSaveFileReady, true);
    store->setIntegerForKey(StoreKey::kMaxLevel, 12);
    for (int i = 1; i <= 12; ++i)
        store->setIntegerForKey(("star" + std::to_string(i)).c_str(), i % 4);
    std::string path = store->getFilePath();
    pw::UserDefault::destroyInstance();
    std::vector<unsigned char> bytes;
    pw::readFileBounded(path, pw::FileUtils::kMaxFileBytes, bytes);
    write(out + "store/typical.sqlite", std::string(bytes.begin(), bytes.end()));

    // Each shipped level record.
    Json::Value doc;
    if (jsonread::parse(fuzz::shippedFile("res/config"), doc)) {
        const Json::Value& levels = jsonread::field(doc, "level");
        Json::StreamWriterBuilder writer;
        writer["indentation"] = "";
        for (int i = 0; i < jsonread::size(levels); ++i) {
            write(out + "play/level-" + std::to_string(i + 1) + ".json",
                  Json::writeString(writer, jsonread::at(levels, i)));
        }
    }
    return 0;
}
