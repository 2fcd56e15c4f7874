#pragma once
// Runs one scene at a time and steps the frame: queued calls, the scheduler, the actions,
// drawing, then the autorelease pool. Also holds the view: the frame size in pixels, the
// design resolution and how the one maps onto the other.

#include <memory>
#include <string>

#include "engine/base/Types.h"
#include "engine/input/Touch.h"

namespace pw {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;
struct FrameInfo;

enum class ResolutionPolicy {
    NO_BORDER,  // fill the frame, keep the aspect ratio, crop what overflows
    SHOW_ALL,   // fit the whole design area inside the frame (borders where needed)
    EXACT_FIT,  // stretch to the frame
};

enum class LanguageType { ENGLISH, FRENCH, GERMAN, SPANISH, ITALIAN, OTHER };

class Director {
public:
    static Director* getInstance();

    // --- scenes ---------------------------------------------------------------------------
    /// Runs `scene` as the first scene, at once.
    void runWithScene(Scene* scene);
    /// Replaces the running scene at the start of the next frame (or at once when none runs).
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_; }
    /// The scene waiting to replace the running one, if any.
    Scene* getNextScene() const { return nextScene_; }
    /// A direct child of the running scene with this tag, or nullptr.
    class Node* getRunningSceneChildByTag(int tag) const;

    // --- frames ---------------------------------------------------------------------------
    /// One frame of dt seconds.
    void mainLoop(float dt);
    /// Stops and restarts updates (scheduler and actions); drawing goes on.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    unsigned getTotalFrames() const { return totalFrames_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }

    // --- view -----------------------------------------------------------------------------
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    /// The design resolution.
    Size getWinSize() const { return designSize_; }
    /// The part of the design area that shows on the frame.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    /// Pixels per design unit on each axis.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    /// A point in frame pixels (origin top-left, y down) in design units (y up).
    Vec2 convertToGL(const Vec2& pixelPoint) const;
    FrameInfo getFrameInfo() const;
    void setCurrentLanguage(LanguageType language) { language_ = language; }
    LanguageType getCurrentLanguage() const { return language_; }

    // --- input ----------------------------------------------------------------------------
    /// A touch given in frame pixels (top-left origin), as a window reports it.
    void handleTouchInPixels(TouchPhase phase, int id, const Vec2& pixelPoint);
    /// A touch given in design units.
    void handleTouch(TouchPhase phase, int id, const Vec2& designPoint);
    /// A key release (press = false) or press; true when a listener handled it.
    bool handleKey(KeyCode key, bool pressed);

    // --- services -------------------------------------------------------------------------
    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }
    /// The renderer frames are drawn into (owned); nullptr draws nothing.
    void setRenderer(std::unique_ptr<Renderer> renderer);
    Renderer* getRenderer() const { return renderer_.get(); }
    /// Draws the running scene into the renderer now.
    void drawScene();

    /// The game asks to close the application; the host ends its loop when it sees it.
    void end() { endRequested_ = true; }
    bool isEndRequested() const { return endRequested_; }

    /// Ends the running scene and clears every scheduled call, action, listener, cached
    /// texture and sprite frame, and the autorelease pool: a fresh runtime (tests, restarts).
    void reset();

private:
    Director();
    void swapScene();
    void updateViewScale();

    Scene* runningScene_ = nullptr;
    Scene* nextScene_ = nullptr;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    std::unique_ptr<Renderer> renderer_;
    bool paused_ = false;
    bool endRequested_ = false;
    bool displayStats_ = false;
    double animationInterval_ = 1.0 / 60;
    unsigned totalFrames_ = 0;

    Size frameSize_{480, 800};
    Size designSize_{480, 800};
    ResolutionPolicy policy_ = ResolutionPolicy::NO_BORDER;
    float scaleX_ = 1, scaleY_ = 1;
    LanguageType language_ = LanguageType::ENGLISH;
};

}  // namespace pw
