/*
 * Drives the frame loop, owns the services it steps, and maps window pixels to design units.
 * mainLoop() first swaps in a scene queued by replaceScene(), then updates the scheduler and the
 * actions, draws, and drains the autorelease pool. The running and the queued scene are each held
 * by one retain, which passes from the queue to the running slot in the swap. The view setters
 * recompute the scales that drawing and touch conversion share, so both agree on where a point
 * lies.
 */
#include "engine/scene/Director.h"

#include <algorithm>

#include "engine/actions/ActionManager.h"
#include "engine/base/CacheRegistry.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/BMFont.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/SpriteFrame.h"

namespace pw {

Director* Director::getInstance() {
    // Lives for the whole process: nodes released during static destruction still reach it.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()) {}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (runningScene_) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    runningScene_ = scene;
    runningScene_->onEnter();
}

void Director::replaceScene(Scene* scene) {
    // Asking again for the scene already queued must not retain it twice.
    if (!scene || scene == nextScene_) return;
    if (!runningScene_) {
        runWithScene(scene);
        return;
    }
    scene->retain();
    // A later request displaces a queued scene that never ran, so that scene's retain is given
    // back.
    if (nextScene_) nextScene_->release();
    nextScene_ = scene;
}

// Needs a queued scene, which mainLoop() checks. The queue is emptied first, so a replaceScene()
// from the new scene's onEnter() waits for the next frame. The old scene leaves fully before the
// new one enters, and getRunningScene() returns nullptr while it does.
void Director::swapScene() {
    Scene* incoming = nextScene_;
    nextScene_ = nullptr;
    if (runningScene_) {
        Scene* old = runningScene_;
        runningScene_ = nullptr;
        old->onExit();
        old->cleanup();
        old->release();
    }
    // No retain here: the one taken by replaceScene() carries over.
    runningScene_ = incoming;
    runningScene_->onEnter();
}

Node* Director::getRunningSceneChildByTag(int tag) const {
    return runningScene_ ? runningScene_->getChildByTag(tag) : nullptr;
}

void Director::mainLoop(float dt) {
    // Outside the pause check, so scenes can change while updates are paused.
    if (nextScene_) swapScene();
    if (!paused_) {
        scheduler_->update(dt);
        // Runs after the scheduler, so an action added by a scheduled call takes its first step in
        // the same frame. The time scale is applied here because ActionManager knows nothing of
        // it.
        actionManager_->update(dt * scheduler_->getTimeScale());
    }
    if (renderer_) drawScene();
    // Last in the frame, so objects autoreleased during the updates are still there for drawing.
    AutoreleasePool::getInstance().drain();
    ++totalFrames_;
}

void Director::pause() {
    paused_ = true;
}
void Director::resume() {
    paused_ = false;
}

void Director::setFrameSize(float width, float height) {
    // Sizes are at least 1, so the scale divisions never meet a zero; NaN also becomes 1.
    frameSize_ = Size(std::max(1.0f, width), std::max(1.0f, height));
    updateViewScale();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    designSize_ = Size(std::max(1.0f, width), std::max(1.0f, height));
    policy_ = policy;
    updateViewScale();
}

void Director::updateViewScale() {
    float sx = frameSize_.width / designSize_.width;
    float sy = frameSize_.height / designSize_.height;
    switch (policy_) {
        case ResolutionPolicy::NO_BORDER:
            scaleX_ = scaleY_ = std::max(sx, sy);
            break;
        case ResolutionPolicy::SHOW_ALL:
            scaleX_ = scaleY_ = std::min(sx, sy);
            break;
        case ResolutionPolicy::EXACT_FIT:
            scaleX_ = sx;
            scaleY_ = sy;
            break;
    }
}

// Only NO_BORDER crops. In the 480x800 over 320x480 case 288x480 units show, and
// getVisibleOrigin() gives (16, 0).
Size Director::getVisibleSize() const {
    if (policy_ != ResolutionPolicy::NO_BORDER) return designSize_;
    return Size(frameSize_.width / scaleX_, frameSize_.height / scaleY_);
}

Vec2 Director::getVisibleOrigin() const {
    Size visible = getVisibleSize();
    return Vec2((designSize_.width - visible.width) / 2, (designSize_.height - visible.height) / 2);
}

FrameInfo Director::getFrameInfo() const {
    FrameInfo info;
    info.frameSize = frameSize_;
    info.designSize = designSize_;
    info.scaleX = scaleX_;
    info.scaleY = scaleY_;
    // Centres the design area in the frame. It is negative where the design is cropped, about
    // -26.7 for x in that case, and positive where SHOW_ALL leaves a border.
    info.designOriginInPixels = Vec2((frameSize_.width - designSize_.width * scaleX_) / 2,
                                     (frameSize_.height - designSize_.height * scaleY_) / 2);
    return info;
}

Vec2 Director::convertToGL(const Vec2& pixelPoint) const {
    FrameInfo info = getFrameInfo();
    // Flipped before the origin is subtracted, as the origin is measured with y up. With NO_BORDER
    // in that case, pixel (0, 0) becomes (16, 480), the top left of the visible area.
    float yUp = frameSize_.height - pixelPoint.y;
    return Vec2((pixelPoint.x - info.designOriginInPixels.x) / scaleX_,
                (yUp - info.designOriginInPixels.y) / scaleY_);
}

void Director::handleTouchInPixels(TouchPhase phase, int id, const Vec2& pixelPoint) {
    handleTouch(phase, id, convertToGL(pixelPoint));
}

void Director::handleTouch(TouchPhase phase, int id, const Vec2& designPoint) {
    eventDispatcher_->dispatchTouch(phase, id, designPoint);
}

bool Director::handleKey(KeyCode key, bool pressed) {
    return eventDispatcher_->dispatchKey(key, pressed);
}

void Director::setRenderer(std::unique_ptr<Renderer> renderer) {
    renderer_ = std::move(renderer);
}

void Director::drawScene() {
    if (!renderer_) return;
    renderer_->beginFrame(getFrameInfo());
    // Without a running scene the frame is still begun and ended, just with nothing visited.
    if (runningScene_) runningScene_->visit(renderer_.get(), AffineTransform::identity(), 255);
    renderer_->endFrame();
}

// Scenes go first, while the services their exit code may call still hold their state. Frame size,
// design resolution, language and renderer are kept.
void Director::reset() {
    endRequested_ = false;
    if (nextScene_) {
        nextScene_->release();
        nextScene_ = nullptr;
    }
    if (runningScene_) {
        Scene* old = runningScene_;
        runningScene_ = nullptr;
        old->onExit();
        old->cleanup();
        old->release();
    }
    AutoreleasePool::getInstance().drain();
    scheduler_->unscheduleAll();
    actionManager_->removeAllActions();
    eventDispatcher_->removeAllEventListeners();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    // Fonts retain their page textures, so they are dropped before the texture cache is emptied.
    BMFontCache::clear();
    clearRegisteredCaches();
    TextureCache::getInstance()->removeAllTextures();
    // A second drain, for objects autoreleased while the services and caches were being cleared.
    AutoreleasePool::getInstance().drain();
    paused_ = false;
    totalFrames_ = 0;
}

}  // namespace pw
