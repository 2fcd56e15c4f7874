#pragma once
// The headless harness: boots the runtime (and, with bootGame, the whole game) in a temporary
// writable directory with a fixed clock, a seeded random generator and the recording audio
// backend; steps frames at a fixed dt; touches points or named nodes; presses the back key;
// and reads back the key-value store, the log and the sounds played.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/input/Touch.h"
#include "tests/support/TempDir.h"

namespace pw {
class Node;
class RecordingAudioBackend;
}  // namespace pw

class qzGameRecordingHost;

namespace pwtest {

class Harness {
public:
    struct Options {
        unsigned seed = 1;
        int64_t clock = 1767225600;  // 2026-01-01 00:00:00 UTC
        /// Folder holding res/ (searched for resources); empty: none.
        std::string resourceRoot;
        float frameWidth = 480;
        float frameHeight = 800;
    };

    Harness();
    explicit Harness(const Options& options);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    /// Launches the whole game as a phone would (resource pack, main control, loading
    /// screen), with the recording host installed. The game is shut down with the harness.
    void bootGame();
    qzGameRecordingHost& host() const { return *host_; }

    const std::string& writableDir() const { return dir_.path(); }
    const TempDir& dir() const { return dir_; }

    static constexpr float kFrame = 1.0f / 60;
    /// Runs n frames of dt seconds each.
    void step(int frames = 1, float dt = kFrame);
    /// Runs frames of kFrame until `seconds` have passed.
    void stepSeconds(float seconds);
    /// Runs frames until `done()` holds or `maxFrames` ran; true when it held.
    template <typename Pred>
    bool stepUntil(Pred done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }

    /// One touch phase at a point in design units.
    void touch(pw::TouchPhase phase, const pw::Vec2& point, int id = 0);
    /// Began then ended at the same point.
    void tap(const pw::Vec2& point);
    /// The first node with this name below the running scene (depth first, drawing order).
    pw::Node* find(const std::string& name) const;
    /// Taps the centre of the named node; false when there is no such node.
    bool tap(const std::string& name);
    /// Releases the back key; true when a listener handled it.
    bool pressBack();

    int storedInt(const char* key, int fallback = 0) const;
    bool storedBool(const char* key, bool fallback = false) const;

    pw::RecordingAudioBackend& audio() const;
    /// Every log line written since the harness started ("tag: text").
    const std::vector<std::string>& logLines() const { return *log_; }
    bool logged(const std::string& fragment) const;

private:
    TempDir dir_;
    std::shared_ptr<std::vector<std::string>> log_;
    std::unique_ptr<qzGameRecordingHost> host_;
    bool gameBooted_ = false;
};

}  // namespace pwtest
