// Booting the game without a window, in a temporary or given state folder, frame by frame.
#include "hosts/headless/GameBoot.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/armature/Armature.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "game/app/ColourSymbols.h"
#include "game/app/kvMainControl.h"
#include "game/app/kvPopupLayer.h"
#include "game/bridge/qzGameHost.h"
#include "game/bridge/qzGameRecordingHost.h"
#include "game/data/GameConfig.h"
#include "game/data/LevelLayout.h"
#include "game/data/Replay.h"
#include "game/main/GameApp.h"

namespace pipwick {

namespace {

// Runs the game without a window by pointing its process-wide singletons (director, files,
// preferences, clock, random generators, log sink) at one run's options. The HeadlessGame
// constructor sets them and launches the app, finishLoading steps frames until the start layer
// appears, enterLevel opens a level, and the destructor undoes the setup. Because that state is
// shared, only one HeadlessGame should live at a time. Each step advances this fixed frame time
// however long it really takes, so 60 steps are one second of game time.
constexpr float kFrame = 1.0f / 60;

// stat follows symbolic links, so a link to a folder counts as one; a path that cannot be examined
// counts as no folder.
bool isFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The build leaves the resource pack in resources/ and its generated pictures, fonts and
// sounds in res-art/, both at the top of the build folder; the programs sit a level or two
// below it. `entry` is what the folder must hold ("dat", "res").
std::string buildFolderWith(const std::string& folder, const std::string& entry) {
    // On Linux this link names the running program, so the search does not depend on the current
    // folder. If it cannot be read, ec is set and the loop never runs.
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    // Looks in the program's own folder and up to three above it. For /b/hosts/headless/pipwick
    // and "resources" it tries /b/hosts/headless/resources, /b/hosts/resources, then /b/resources.
    for (int up = 0; !ec && up < 4 && !dir.empty(); ++up, dir = dir.parent_path()) {
        std::string candidate = (dir / folder).string();
        std::string inside = candidate + "/" + entry;
        if (isFolder(inside) || isFile(inside)) return candidate;
        // The parent of the root is the root itself, so going on would only repeat the same test.
        if (dir == dir.root_path()) break;
    }
    return "";
}

}  // namespace

// The order is the priority: the given or current folder, the build's pack, the generated art, the
// source tree. Folders that are not found are left out, so the list can be empty.
std::vector<std::string> resourceSearchPaths(const std::string& given) {
    std::vector<std::string> paths;
    if (!given.empty()) {
        paths.push_back(given);
    } else if (isFolder("res") || isFile("dat")) {
        paths.push_back(".");
    }
    for (const auto& [folder, entry] :
         {std::pair<const char*, const char*>{"resources", "dat"}, {"res-art", "res"}}) {
        std::string found = buildFolderWith(folder, entry);
        if (!found.empty()) paths.push_back(found);
    }
    // Skipped when a folder was given, so the source tree's files do not fill in for ones absent
    // from it.
    if (given.empty() && isFolder(std::string(PIPWICK_RES_ROOT) + "/res"))
        paths.push_back(PIPWICK_RES_ROOT);
    return paths;
}

// Accepts a folder with res/ or with a packed dat file; error is written only when the result is
// false.
bool checkResourceFolder(const std::string& dir, std::string& error) {
    if (!isFolder(dir)) {
        error = "--res " + dir + ": no such folder";
        return false;
    }
    if (!isFolder(dir + "/res") && !isFile(dir + "/dat")) {
        error = "--res " + dir + ": the folder holds no res/ (give the folder that holds res/)";
        return false;
    }
    return true;
}

bool finishLoading(int maxFrames) {
    pw::Director* director = pw::Director::getInstance();
    // Looks once more than it steps: with maxFrames 2 it looks, steps, looks, steps, looks. A
    // start layer already present costs no frame, and one that appears on the last step still
    // counts.
    for (int i = 0; i <= maxFrames; ++i) {
        if (director->getRunningSceneChildByTag(PopupTag::kStartLayer)) return true;
        if (i < maxFrames) director->mainLoop(kFrame);
    }
    return false;
}

// number counts from 1 while the configuration's index counts from 0. Every check that can refuse
// the level runs before currentLevel is changed.
bool enterLevel(int number, std::string& error, std::optional<unsigned> seed) {
    GameConfig* config = GameConfig::getInst();
    kvMainControl* control = kvMainControl::getInst();
    if (!config || !control) {
        error = "the game is not running";
        return false;
    }
    int count = static_cast<int>(config->levels.size());
    if (number < 1 || number > count) {
        error = "there is no level " + std::to_string(number) + " (the game has " +
                std::to_string(count) + ")";
        return false;
    }
    std::string problem = levelLayoutProblem(config->getLevelData(number - 1), config->col,
                                             config->getBubbleRadius());
    if (!problem.empty()) {
        error = "level " + std::to_string(number) + " cannot be laid out: " + problem;
        return false;
    }
    config->currentLevel = number - 1;
    // With a seed the level plays from it, whatever the screens before it drew.
    ReplayRecorder::setNextSeed(seed);
    bool opened = control->toGameScene() != nullptr;
    // Cleared whether or not the scene opened, so the seed cannot carry over to a level opened
    // later.
    ReplayRecorder::setNextSeed(std::nullopt);
    if (!opened) {
        error = "the game has no play screen";
        return false;
    }
    return true;
}

// Failures are left in error_ instead of being thrown. An early return happens before any
// singleton is touched and leaves launched_ false, which the destructor relies on.
HeadlessGame::HeadlessGame(const Options& options)
    : host_(std::make_unique<qzGameRecordingHost>()) {
    std::error_code ec;
    if (!options.stateDir.empty()) {
        std::filesystem::create_directories(options.stateDir, ec);
        // The result of create_directories is ignored on purpose: an existing folder is fine, and
        // this test alone decides.
        if (!isFolder(options.stateDir)) {
            error_ = "cannot use the state folder " + options.stateDir;
            return;
        }
        keepDir_ = true;
        dir_ = options.stateDir;
        if (dir_.back() != '/') dir_ += '/';
    } else {
        std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        std::string pattern = (ec ? std::string("/tmp") : base.string()) + "/pipwick-XXXXXX";
        // mkdtemp replaces the six X in place, so it needs the string's writable buffer, and the
        // finished name is read back from pattern.
        if (!::mkdtemp(pattern.data())) {
            error_ = "cannot make a temporary folder in " + pattern.substr(0, pattern.rfind('/'));
            return;
        }
        dir_ = pattern + "/";
    }

    pw::Director* director = pw::Director::getInstance();
    // Whatever an earlier game in this process left in the singletons is dropped first; the new
    // instances then get this run's folders before the app launches.
    director->reset();
    director->setRenderer(nullptr);
    pw::FileUtils::destroyInstance();
    pw::UserDefault::destroyInstance();
    pw::FileUtils* files = pw::FileUtils::getInstance();
    files->setWritablePath(dir_);
    files->setSearchPaths(options.searchPaths);
    files->setOverlayPath(options.overlay);
    pw::Clock::setFixed(options.clock);
    // One seed feeds the game's, the startup and the effects' generators, which makes a run
    // repeatable.
    pw::seedGameRandom(options.seed);
    pw::setStartupSeed(options.seed);
    pw::EffectRandom::getInstance().seed(options.seed);
    pw::AudioEngine::getInstance()->setBackend(std::make_unique<pw::RecordingAudioBackend>());
    if (options.colourSymbols) {
        ColourSymbols::overrideForThisRun(true);
    } else {
        ColourSymbols::clearOverride();
    }
    // Only a raw pointer is handed over; host_ keeps ownership, and the destructor clears the
    // pointer before the member is destroyed.
    qzGameHost::setInstance(host_.get());
    // Warnings and errors show; progress and the bridge's debug lines only with --verbose.
    savedSink_ = std::make_unique<pw::LogSink>(pw::setLogSink(
        [](pw::LogPriority priority, const std::string& tag, const std::string& text) {
            if (pw::logShown(priority)) std::fprintf(stderr, "%s: %s\n", tag.c_str(), text.c_str());
        }));
    director->setFrameSize(options.frameWidth, options.frameHeight);
    director->setCurrentLanguage(options.language);

    // Set before the launch, so GameUnit also runs for a start that got only part of the way.
    launched_ = true;
    GameApp::applicationDidFinishLaunching();
    if (!kvMainControl::getInst() || !director->getRunningScene()) {
        error_ = "the game did not start";
    }
}

HeadlessGame::~HeadlessGame() {
    pw::Director* director = pw::Director::getInstance();
    if (launched_) GameUnit();
    director->reset();
    director->setCurrentLanguage(pw::LanguageType::ENGLISH);
    // Animation data names the sprite frames the reset has just dropped: a later game in this
    // process loads both again.
    pw::ArmatureDataManager::getInstance()->clear();
    director->setRenderer(nullptr);
    qzGameHost::setInstance(nullptr);
    pw::setStartupSeed(std::nullopt);
    ColourSymbols::clearOverride();
    pw::UserDefault::destroyInstance();
    pw::FileUtils::destroyInstance();
    pw::Clock::setFixed(std::nullopt);
    // Null when the constructor returned early; the sink was then never replaced.
    if (savedSink_) pw::setLogSink(*savedSink_);
    // Only a temporary folder made here is deleted, never one the caller named. The error_code
    // form keeps a failed removal from throwing out of the destructor.
    if (!dir_.empty() && !keepDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
}

void HeadlessGame::step(int frames) {
    for (int i = 0; i < frames; ++i)
        pw::Director::getInstance()->mainLoop(kFrame);
}

}  // namespace pipwick
