// Frame animation: stepping a sprite through its frames in time (declared in ActionAnimate.h).
#include "engine/actions/ActionAnimate.h"

#include <cmath>

#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace pw {

// Animation keeps the frames and their timing, and Animate plays them by turning elapsed time into
// a frame index. Animate keeps no count of passes: each seek works out the frame from the time
// alone, so skipped time needs no catching up. startWithTarget has to come before seek, because it
// finds the sprite and clears what the last run showed. Frames are retained by each Animation that
// lists them, and the animation by its Animate.
Animation* Animation::create() {
    return createWithSpriteFrames({});
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, unsigned loops) {
    return createAutoreleased<Animation>(frames, delayPerUnit, loops);
}

bool Animation::init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops) {
    for (SpriteFrame* f : frames)
        addSpriteFrame(f);
    setDelayPerUnit(delayPerUnit);
    setLoops(loops);
    return true;
}

Animation::~Animation() {
    for (SpriteFrame* f : frames_)
        f->release();
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame->retain();
    frames_.push_back(frame);
}

Animation* Animation::clone() const {
    Animation* copy = createWithSpriteFrames(frames_, delayPerUnit_, loops_);
    copy->setRestoreOriginalFrame(restoreOriginalFrame_);
    return copy;
}

Animate* Animate::create(Animation* animation) {
    return createAutoreleased<Animate>(animation);
}

bool Animate::init(Animation* animation) {
    if (!animation) return false;
    animation_ = animation;
    animation_->retain();
    // Four frames of 0.1 s played twice give 0.8 s.
    setDuration(static_cast<double>(animation_->getDuration()) * animation_->getLoops());
    return true;
}

Animate::~Animate() {
    if (original_) original_->release();
    if (animation_) animation_->release();
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    // No frame has index -1, so the first seek of a run sets a frame even when that is frame 0.
    shown_ = -1;
    // An action started again without a stop still holds the frame from its earlier run.
    if (original_) original_->release();
    original_ = nullptr;
    if (sprite_ && animation_->getRestoreOriginalFrame()) {
        original_ = sprite_->getSpriteFrame();
        if (original_) original_->retain();
    }
}

void Animate::stop() {
    // A sprite being destroyed (no references left) also stops its actions: leave it alone.
    if (sprite_ && original_ && sprite_->getReferenceCount() > 0) {
        sprite_->setSpriteFrame(original_);
    }
    if (original_) original_->release();
    original_ = nullptr;
    sprite_ = nullptr;
    ActionInterval::stop();
}

void Animate::seek(double time) {
    const std::vector<SpriteFrame*>& frames = animation_->getFrames();
    if (!sprite_ || frames.empty()) return;
    // Units number the frames across all passes: with 4 frames and 2 loops they run from 0 to 7.
    // At 0.1 s each, time 0.5 gives unit 5, which is frame 1 of the second pass.
    const long units = static_cast<long>(frames.size() * animation_->getLoops());
    long unit = units - 1;
    if (!reaches(time)) {
        double delay = animation_->getDelayPerUnit();
        // The slack keeps a frame boundary that the time reaches up to round-off on time.
        unit = time <= 0 ? 0 : static_cast<long>(std::floor((time + kTimeEpsilon) / delay));
        // Without this limit, a time just short of the end could round up to unit 8, and the
        // remainder below would turn that into frame 0.
        if (unit > units - 1) unit = units - 1;
    }
    long frame = unit % static_cast<long>(frames.size());
    if (frame == shown_) return;
    shown_ = frame;
    sprite_->setSpriteFrame(frames[frame]);
}

Animate* Animate::clone() const {
    return create(animation_->clone());
}

}  // namespace pw
