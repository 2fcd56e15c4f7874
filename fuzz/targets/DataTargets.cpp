// Fuzz targets for the game's data files: the game configuration, the level file and the
// bubble catalogue (each served in place of the shipped one while the others stay), the
// resource pack, the save file and the key-value store's file.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "fuzz/targets/EntryPoints.h"
#include "fuzz/targets/FuzzRuntime.h"
#include "game/data/GameConfig.h"
#include "game/data/Resource.h"
#include "game/data/ResourceCheck.h"
#include "game/data/ResourcePack.h"
#include "game/data/StoreKeys.h"

namespace fuzz {

namespace {

using Bytes = std::vector<unsigned char>;

const char* const kConfigFiles[] = {"res/config", "res/gameconfig_EN", "res/gameconfig_FR",
                                    "res/bubbleLogic"};

// Serves the shipped configuration files with `replaced` (one name or both game
// configurations) swapped for the input, then loads the configuration, touches the save file
// through it and checks every level as `pipwick check` does.
int loadConfiguration(const std::vector<std::string>& replaced, const uint8_t* data, size_t size) {
    prepareRuntime();
    pw::FileUtils* files = pw::FileUtils::getInstance();
    files->clearCacheFiles();
    for (const char* name : kConfigFiles) {
        bool swap = false;
        for (const std::string& r : replaced)
            swap = swap || r == name;
        const std::string& shipped = shippedFile(name);
        files->setCacheFileData(
            name, swap ? Bytes(data, data + size) : Bytes(shipped.begin(), shipped.end()));
    }
    {
        GameConfig config;
        config.init();
        GameConfig::setInst(&config);
        Resource* res = Resource::getInstance();
        res->addGold(5);
        config.addPropNumber(0, 1);
        config.addTiliBottleNum(0, 1);
        for (int i = 0; i < config.TotalLevel && i < 4; ++i)
            config.setPassedData(i, 100, 1, true);
        Resource::destroyInstance();
        GameConfig::setInst(nullptr);
        checkResources();
    }
    files->clearCacheFiles();
    pw::UserDefault::destroyInstance();
    return 0;
}

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

}  // namespace

int gameConfigFile(const uint8_t* data, size_t size) {
    return loadConfiguration({"res/gameconfig_EN", "res/gameconfig_FR"}, data, size);
}

int levelFile(const uint8_t* data, size_t size) {
    return loadConfiguration({"res/config"}, data, size);
}

int bubbleCatalogue(const uint8_t* data, size_t size) {
    return loadConfiguration({"res/bubbleLogic"}, data, size);
}

int resourcePack(const uint8_t* data, size_t size) {
    prepareRuntime();
    // The input is the plain archive: scrambling it here lets the fuzzer work on zip
    // structure instead of on bytes whose key changes with every change of length.
    Bytes pack(data, data + size);
    ResourcePack::scramble(pack);
    pw::FileUtils* files = pw::FileUtils::getInstance();
    ResourcePack::load(std::move(pack), *files);
    // Entries inflate when first read: read the names the seeds hold.
    for (const char* name : kConfigFiles)
        files->getDataFromFile(name);
    for (const char* name : {"res/ui/tutorialLayer.ExportJson", "res/small"})
        files->getDataFromFile(name);
    files->clearCacheFiles();
    return 0;
}

int saveFile(const uint8_t* data, size_t size) {
    prepareRuntime();
    // The first byte says whether the store knows the save file; the rest is the file.
    bool ready = size > 0 && (data[0] & 1);
    if (size > 0) {
        ++data;
        --size;
    }
    GameConfig config;
    config.props.resize(5);
    config.tiliBottles.resize(3);
    GameConfig::setInst(&config);
    writeFile(Resource::filePath(), data, size);
    if (ready) pw::UserDefault::getInstance()->setBoolForKey(StoreKey::kSaveFileReady, true);
    Resource* res = Resource::getInstance();
    res->addGold(7);
    res->addgem(-3);
    config.addPropNumber(1, 2);
    config.updatePropData(4, 9);
    res->loadSourceNum();
    Resource::destroyInstance();
    GameConfig::setInst(nullptr);
    pw::UserDefault::destroyInstance();
    return 0;
}

int storeFile(const uint8_t* data, size_t size) {
    prepareRuntime();
    const std::string path = writableDir() + "UserDefault.sqlite";
    writeFile(path, data, size);
    pw::UserDefault* store = pw::UserDefault::getInstance();
    for (const char* key : {StoreKey::kMaxLevel, StoreKey::kSaveFileReady, "star1", "score1"})
        store->setIntegerForKey(key, store->getIntegerForKey(key, 0) + 1);
    store->setBoolForKey(StoreKey::kRateFlag, !store->getBoolForKey(StoreKey::kRateFlag));
    store->deleteValueForKey("score1");
    int level = store->getIntegerForKey(StoreKey::kMaxLevel, -1);
    bool backed = store->isBackedByFile();
    pw::UserDefault::destroyInstance();
    // What was written to a file is there when the store opens it again.
    if (backed &&
        pw::UserDefault::getInstance()->getIntegerForKey(StoreKey::kMaxLevel, -2) != level) {
        __builtin_trap();
    }
    pw::UserDefault::destroyInstance();
    return 0;
}

}  // namespace fuzz
