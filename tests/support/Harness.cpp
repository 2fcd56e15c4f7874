// The headless harness: booting the runtime or the whole game with a fixed clock and seed, and
// stepping, tapping and reading it back.
#include "tests/support/Harness.h"

#include <functional>

#include "engine/armature/Armature.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/app/kvMainControl.h"
#include "game/bridge/qzGameHost.h"
#include "game/bridge/qzGameRecordingHost.h"
#include "game/main/GameApp.h"

namespace pwtest {

// Sets up the engine's process-wide singletons for one test and puts them back afterwards. The
// constructor clears what earlier code left, then installs a temporary folder, a fixed clock,
// seeds, a recording host and a log sink; bootGame starts the game on top of that. Tests then
// drive the Director with frames, touches and keys, and read the results from the scene, the store
// and the log. As this state is shared by the whole process, only one harness can be in use at a
// time.
Harness::Harness() : Harness(Options()) {}

// Old singletons are destroyed before new ones are configured, so no path, stored key or armature
// data carries over. The writable path is set before anything here asks for the store again.
Harness::Harness(const Options& options)
    : log_(std::make_shared<std::vector<std::string>>()),
      host_(std::make_unique<qzGameRecordingHost>()) {
    qzGameHost::setInstance(host_.get());
    pw::Director::getInstance()->reset();
    pw::ArmatureDataManager::destroyInstance();
    pw::FileUtils::destroyInstance();
    pw::UserDefault::destroyInstance();
    pw::FileUtils* files = pw::FileUtils::getInstance();
    files->setWritablePath(dir_.path());
    if (!options.resourceRoot.empty()) files->setSearchPaths({options.resourceRoot});
    pw::Clock::setFixed(options.clock);
    pw::seedGameRandom(options.seed);
    pw::setStartupSeed(options.seed);
    pw::EffectRandom::getInstance().seed(options.seed);
    pw::AudioEngine::getInstance()->setBackend(std::make_unique<pw::RecordingAudioBackend>());
    // The sink holds its own shared pointer to the lines, not `this`, so it stays valid for as
    // long as it is installed.
    auto lines = log_;
    pw::setLogSink([lines](pw::LogPriority, const std::string& tag, const std::string& text) {
        lines->push_back(tag + ": " + text);
    });
    pw::Director* director = pw::Director::getInstance();
    director->setFrameSize(options.frameWidth, options.frameHeight);
    director->setDesignResolutionSize(480, 800, pw::ResolutionPolicy::NO_BORDER);
}

// The game goes first, while its host, store and files still exist. The host is unregistered
// before the member that owns it is destroyed, and the log sink goes last, so lines written during
// shutdown are still caught. The temporary folder is removed after this body.
Harness::~Harness() {
    if (gameBooted_) GameUnit();
    pw::Director::getInstance()->reset();
    pw::ArmatureDataManager::destroyInstance();
    qzGameHost::setInstance(nullptr);
    pw::setStartupSeed(std::nullopt);
    pw::UserDefault::destroyInstance();
    pw::FileUtils::destroyInstance();
    pw::Clock::setFixed(std::nullopt);
    pw::setLogSink(nullptr);
}

void Harness::bootGame() {
    // Set before the launch, so the destructor shuts the game down even if the launch throws.
    gameBooted_ = true;
    GameApp::applicationDidFinishLaunching();
}

void Harness::step(int frames, float dt) {
    for (int i = 0; i < frames; ++i)
        pw::Director::getInstance()->mainLoop(dt);
}

void Harness::stepSeconds(float seconds) {
    // Rounds to the nearest frame: 0.5 seconds are 30 frames, and less than half a frame runs
    // none.
    int frames = static_cast<int>(seconds / kFrame + 0.5f);
    step(frames);
}

void Harness::touch(pw::TouchPhase phase, const pw::Vec2& point, int id) {
    pw::Director::getInstance()->handleTouch(phase, id, point);
}

// No frame runs between the two phases or after them; call step() for anything that needs one.
void Harness::tap(const pw::Vec2& point) {
    touch(pw::TouchPhase::Began, point);
    touch(pw::TouchPhase::Ended, point);
}

// A child is tested before its own descendants, and the first match wins when names repeat. The
// scene itself is not tested, and hidden nodes match too.
pw::Node* Harness::find(const std::string& name) const {
    std::function<pw::Node*(pw::Node*)> walk = [&](pw::Node* n) -> pw::Node* {
        for (pw::Node* child : n->getChildren()) {
            if (child->getName() == name) return child;
            if (pw::Node* hit = walk(child)) return hit;
        }
        return nullptr;
    };
    pw::Scene* scene = pw::Director::getInstance()->getRunningScene();
    return scene ? walk(scene) : nullptr;
}

bool Harness::tap(const std::string& name) {
    pw::Node* node = find(name);
    if (!node) return false;
    pw::Size size = node->getContentSize();
    // The centre is taken in the node's own space, (50, 20) for a 100 by 40 node, then converted
    // to world space. True means the node was found, not that it reacted.
    tap(node->convertToWorldSpace(pw::Vec2(size.width / 2, size.height / 2)));
    return true;
}

bool Harness::pressBack() {
    return pw::Director::getInstance()->handleKey(pw::KeyCode::KEY_BACK, false);
}

int Harness::storedInt(const char* key, int fallback) const {
    return pw::UserDefault::getInstance()->getIntegerForKey(key, fallback);
}

bool Harness::storedBool(const char* key, bool fallback) const {
    return pw::UserDefault::getInstance()->getBoolForKey(key, fallback);
}

// The cast holds only while the backend installed by the constructor is in place.
pw::RecordingAudioBackend& Harness::audio() const {
    return *static_cast<pw::RecordingAudioBackend*>(pw::AudioEngine::getInstance()->getBackend());
}

bool Harness::logged(const std::string& fragment) const {
    for (const std::string& line : *log_) {
        if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
}

}  // namespace pwtest
