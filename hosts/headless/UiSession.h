#pragma once
// One `pipwick ui` run: the booted game, the frames it is given (each 1/60 s, the fixed wall
// clock moving with them), the host's answers, and what the steps find on the screen.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hosts/headless/GameBoot.h"

namespace pw {
class Node;
namespace ui {
class Widget;
}
}  // namespace pw

namespace pipwick {

class UiSession {
public:
    static constexpr int kFramesPerSecond = 60;
    /// `until` steps and the waits inside steps give up after this many frames (30 s).
    static constexpr int kMaxWaitFrames = 30 * kFramesPerSecond;

    explicit UiSession(HeadlessGame& game) : game_(game) {}

    HeadlessGame& game() const { return game_; }
    qzGameRecordingHost& host() const { return game_.host(); }

    /// Runs `frames` frames of 1/60 s; every 60 frames move the wall clock on one second, and
    /// the host's answers due are delivered before each frame.
    void runFrames(long frames);
    /// Runs frames until `done()` holds, at most `maxFrames`; true when it held.
    bool runUntil(const std::function<bool()>& done, long maxFrames = kMaxWaitFrames);
    /// Moves the wall clock by `seconds` without frames (as while the app sleeps).
    void moveClock(int64_t seconds);

    /// Began and ended at one point in design units (a completed touch where nothing moves).
    static void touch(float x, float y);
    /// Began at the first point, moved over a few steps with a frame each, ended at the last.
    void drag(float x1, float y1, float x2, float y2);

    /// The scene the player sees: "loading", "start", "map" or "play".
    static std::string sceneName();
    /// The popups over the running scene, top-most first.
    struct Popup {
        int tag;
        std::string name;
        pw::Node* node;
    };
    static std::vector<Popup> popups();
    /// The name `pipwick ui` gives a popup tag ("stamina" for 124 ...); empty for none.
    static std::string popupName(int tag);
    /// The tag of a popup given by number or by name; -1 when it names none.
    static int popupTag(const std::string& text);

    /// The top-most widget named `path` ("NAME" or "PARENT/NAME") that would take a touch at
    /// its centre, searching the top-most popup first; null when none would.
    static pw::ui::Widget* findTouchable(const std::string& path);
    /// The names of the widgets that would take a touch now, top-most layer first, each once:
    /// what an error message lists as visible.
    static std::vector<std::string> touchableNames();

    /// Host messages recorded before the current step began.
    size_t stepStart() const { return stepStart_; }
    void beginStep();

private:
    HeadlessGame& game_;
    long framesSinceTick_ = 0;
    size_t stepStart_ = 0;
};

}  // namespace pipwick
