#pragma once
// Frame animation: a sprite shows a list of sprite frames in turn.

#include <vector>

#include "engine/scene/Action.h"

namespace pw {

class Sprite;
class SpriteFrame;

/// The frames (retained), the time each one shows, and how many times the list plays.
class Animation : public Ref {
public:
    static Animation* create();
    /// Null frames are left out; `loops` of 0 counts as 1.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit = 0, unsigned loops = 1);
    bool init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops);
    ~Animation() override;

    void addSpriteFrame(SpriteFrame* frame);
    const std::vector<SpriteFrame*>& getFrames() const { return frames_; }
    void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds > 0 ? seconds : 0; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    void setLoops(unsigned loops) { loops_ = loops ? loops : 1; }
    unsigned getLoops() const { return loops_; }
    /// When set, the sprite shows the frame it had before once the animation ends or stops.
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    /// Length of one pass through the frames.
    float getDuration() const { return delayPerUnit_ * frames_.size(); }
    Animation* clone() const;

private:
    std::vector<SpriteFrame*> frames_;
    float delayPerUnit_ = 0;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

/// Plays an animation on a sprite (on any other node it does nothing). Frame k of a pass
/// shows from k * delay until (k + 1) * delay; the last frame shows when the action ends.
/// The duration is fixed when the action is created.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    bool init(Animation* animation);
    ~Animate() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void seek(double time) override;
    void update(float t) override { seek(t * duration_); }
    Animate* clone() const override;
    Animation* getAnimation() const { return animation_; }

private:
    Animation* animation_ = nullptr;  // retained
    Sprite* sprite_ = nullptr;
    SpriteFrame* original_ = nullptr;  // retained while running
    long shown_ = -1;
};

}  // namespace pw
