// Start-up costs: the whole launch from the pack the build makes to the first frame of the
// start screen; parsing the configuration with a 200-level level file; inflating a 20 MB
// resource pack into the file table.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/SpriteFrame.h"
#include "game/app/kvMainControl.h"
#include "game/app/kvPopupLayer.h"
#include "game/data/GameConfig.h"
#include "game/data/JsonRead.h"
#include "game/data/Resource.h"
#include "game/data/ResourcePack.h"
#include "game/data/StoreKeys.h"
#include "tests/support/Harness.h"

namespace {

// 200 levels of 16 rows of 10 cells with a few overlays, as the level designer writes them.
std::string generatedLevels() {
    std::mt19937 rng(1);
    std::string out = "{\"level\": [\n";
    for (int i = 0; i < 200; ++i) {
        out += i ? ",\n" : "";
        out += "  // level " + std::to_string(i + 1) + "\n";
        out +=
            "  {\"gameType\": 0, \"star1\": 1000, \"star2\": 2000, \"star3\": 3000, "
            "\"shootNumber\": 30, \"targetNumber1\": 3, \"targetType1\": 50,\n   \"targetGrids\": "
            "[";
        for (int c = 0; c < 160; ++c)
            out += (c ? "," : "") + std::to_string(rng() % 6);
        out += "],\n   \"stateGrids\": [[501, 3, 14, 25], [502, 40, 41]]}";
    }
    return out + "\n], \"adspans\": [1, 1, 3, 3, 3, 1, 1]}\n";
}

// The source tree holding res/: two folders above this file (the build passes absolute paths).
std::string sourceRoot() {
    std::string file = __FILE__;
    return file.substr(0, file.rfind("/bench/") + 1);
}

void setCached(const std::string& name, const std::string& text) {
    pw::FileUtils::getInstance()->setCacheFileData(
        name, std::vector<unsigned char>(text.begin(), text.end()));
}

void BM_ParseConfigurationWith200Levels(benchmark::State& state) {
    pwtest::Harness::Options o;
    o.resourceRoot = sourceRoot();
    pwtest::Harness harness(o);
    Json::Value doc;
    jsonread::parse(pw::FileUtils::getInstance()->getStringFromFile("res/gameconfig_EN"), doc);
    doc["TotalLevel"] = 200;
    setCached("res/gameconfig_EN", Json::writeString(Json::StreamWriterBuilder(), doc));
    setCached("res/config", generatedLevels());
    // Claimed today: no day-7 prize is drawn, so no store write lands in the measurement.
    pw::UserDefault::getInstance()->setIntegerForKey(StoreKey::kLastRewardTime, 1767225600);
    for (auto _ : state) {
        GameConfig config;
        config.loadConfig();
        config.loadGameConfig();
        config.loadBubbleConfig();
        config.readLevelData();
        benchmark::DoNotOptimize(config.levels.data());
        if (config.levels.size() != 200) state.SkipWithError("levels not loaded");
    }
}
BENCHMARK(BM_ParseConfigurationWith200Levels)->Unit(benchmark::kMillisecond);

// Launches from the pack alone, as a phone launches it: the pack inflated, the configuration
// and levels parsed, the sheets loaded, up to the first frame that shows the start screen.
// The frames the loading screen waits between sheets run back to back. With `returning`, the
// player's saved state of an earlier run (store and save file, the daily reward claimed
// today) is in place; otherwise it is a first start on a fresh install, which also creates
// them.
void launchToStartScreen(benchmark::State& state, bool returning) {
    pwtest::TempDir root, saved;
    std::error_code ec;
    std::filesystem::copy_file(PIPWICK_PACK_FILE, root.file("dat"), ec);
    if (ec) {
        state.SkipWithError("the pack is not built");
        return;
    }
    pwtest::Harness::Options o;
    o.resourceRoot = root.path();
    auto boot = [](pwtest::Harness& h) {
        h.bootGame();
        int frames = 0;
        while (!pw::Director::getInstance()->getRunningSceneChildByTag(PopupTag::kStartLayer) &&
               frames < 600) {
            h.step();
            ++frames;
        }
        return frames;
    };
    if (returning) {
        pwtest::Harness first(o);
        pw::UserDefault::getInstance()->setIntegerForKey(StoreKey::kLastRewardTime, 1767225600);
        boot(first);
        Resource::getInstance();  // the save file
        GameUnit();               // shut down cleanly before the copy below
        pw::UserDefault::destroyInstance();
        std::filesystem::copy(first.writableDir(), saved.path(),
                              std::filesystem::copy_options::recursive, ec);
        if (ec || !std::filesystem::exists(saved.file("ecruoseremag"))) {
            state.SkipWithError("no saved state to return to");
            return;
        }
    }
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto harness = std::make_unique<pwtest::Harness>(o);
        if (returning) {
            std::filesystem::copy(saved.path(), harness->writableDir(),
                                  std::filesystem::copy_options::recursive, ec);
        }
        pw::SpriteFrameCache::getInstance()->removeSpriteFrames();
        state.ResumeTiming();
        frames = boot(*harness);
        state.PauseTiming();
        if (frames == 600) state.SkipWithError("the start screen did not open");
        harness.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
}

void BM_LaunchToStartScreen(benchmark::State& state) {
    launchToStartScreen(state, false);
}
BENCHMARK(BM_LaunchToStartScreen)->Unit(benchmark::kMillisecond);

void BM_LaunchToStartScreenReturningPlayer(benchmark::State& state) {
    launchToStartScreen(state, true);
}
BENCHMARK(BM_LaunchToStartScreenReturningPlayer)->Unit(benchmark::kMillisecond);

// The pack the build makes, read from disk and loaded as the launch does it.
void BM_LoadBuiltPack(benchmark::State& state) {
    pwtest::TempDir root;
    std::error_code ec;
    std::filesystem::copy_file(PIPWICK_PACK_FILE, root.file("dat"), ec);
    if (ec) {
        state.SkipWithError("the pack is not built");
        return;
    }
    pwtest::Harness::Options o;
    o.resourceRoot = root.path();
    pwtest::Harness harness(o);
    pw::FileUtils* files = pw::FileUtils::getInstance();
    size_t bytes = 0;
    for (auto _ : state) {
        files->clearCacheFiles();
        if (!initCacheFile(true)) state.SkipWithError("pack not loaded");
        state.PauseTiming();
        bytes = 0;
        for (const char* name : {"res/config", "res/gameconfig_EN"})
            bytes += files->getCacheFileData(name).size();
        state.ResumeTiming();
    }
    state.counters["pack_MB"] =
        static_cast<double>(std::filesystem::file_size(root.file("dat"), ec)) / (1 << 20);
    state.counters["entries"] = static_cast<double>(files->cacheFileCount());
    benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_LoadBuiltPack)->Unit(benchmark::kMillisecond);

void BM_LoadPack20MB(benchmark::State& state) {
    constexpr size_t kEntries = 40, kEntrySize = 512 * 1024;  // 20 MiB inflated
    std::mt19937 rng(2);
    std::vector<std::pair<std::string, std::vector<unsigned char>>> entries;
    for (size_t e = 0; e < kEntries; ++e) {
        std::vector<unsigned char> bytes(kEntrySize);
        // Runs of repeated bytes between random ones: about as compressible as pictures.
        for (size_t i = 0; i < kEntrySize; ++i)
            bytes[i] = (i % 64 < 40) ? 0x20 : rng() & 0xFF;
        entries.emplace_back("res/file" + std::to_string(e), std::move(bytes));
    }
    std::vector<unsigned char> pack = ResourcePack::buildFromEntries(entries);
    pwtest::Harness harness;
    pw::FileUtils* files = pw::FileUtils::getInstance();
    for (auto _ : state) {
        files->clearCacheFiles();
        ResourcePack::LoadResult r = ResourcePack::load(pack, *files);
        if (r.loaded != static_cast<int>(kEntries)) state.SkipWithError("pack not loaded");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kEntries * kEntrySize));
    state.counters["pack_MB"] = static_cast<double>(pack.size()) / (1 << 20);
}
BENCHMARK(BM_LoadPack20MB)->Unit(benchmark::kMillisecond);

}  // namespace
