// Sprites: showing a texture or a sprite frame, with flips and colour.
#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SpriteFrame.h"

namespace pw {

// Shows a picture by holding counted references to a texture and, where there is one, the sprite
// frame it came from. The create functions make an empty sprite and then pass the picture through
// setTexture() or setSpriteFrame(), so a failed load still returns a sprite. Both setters end in
// setTextureRect(), which also resizes the node to the picture. draw() compares the stored
// revision with the frame's, takes the picture again when they differ, and sends one quad to the
// renderer.
Sprite::Sprite() {
    anchorPoint_ = Vec2(0.5f, 0.5f);
}

Sprite::~Sprite() {
    stopAllActions();  // while the sprite is still whole: frame animations restore frames on stop
    if (texture_) texture_->release();
    if (frame_) frame_->release();
}

Sprite* Sprite::create() {
    return createAutoreleased<Sprite>();
}

Sprite* Sprite::create(const std::string& file) {
    Sprite* s = create();
    s->initWithFile(file);
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    Sprite* s = create();
    s->initWithTexture(texture);
    return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* s = create();
    s->initWithSpriteFrame(frame);
    return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    Sprite* s = create();
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        logWarn("sprite frame '%s' not found", name.c_str());
    } else {
        s->initWithSpriteFrame(frame);
    }
    return s;
}

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* tex = TextureCache::getInstance()->addImage(file);
    // A failed load leaves the current picture alone here, unlike setTexture() with a file name,
    // which passes the null on.
    return tex ? initWithTexture(tex) : false;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    setTexture(texture);
    return texture != nullptr;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    setSpriteFrame(frame);
    return frame != nullptr;
}

void Sprite::setTexture(Texture2D* texture) {
    // With the frame kept, a later change of its revision would make draw() replace this texture.
    if (frame_) {
        frame_->release();
        frame_ = nullptr;
    }
    // Retained before the old one is released, so setting the same texture again cannot free it in
    // between.
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    Rect whole =
        texture ? Rect(0, 0, float(texture->getWidth()), float(texture->getHeight())) : Rect();
    setTextureRect(whole);
}

void Sprite::setTexture(const std::string& file) {
    setTexture(TextureCache::getInstance()->addImage(file));
}

void Sprite::setTextureRect(const Rect& rect) {
    textureRect_ = rect;
    // Overwrites a content size set earlier, so a custom size has to be set after the picture.
    setContentSize(rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // Null keeps the current picture. A frame already shown needs no work even if its picture
    // changed, as draw() catches that by revision.
    if (!frame || frame == frame_) return;
    frame->retain();
    Texture2D* tex = frame->getTexture();
    // Frames of one sheet share a texture, so the new reference is taken before the old one goes.
    if (tex) tex->retain();
    if (texture_) texture_->release();
    if (frame_) frame_->release();
    texture_ = tex;
    frame_ = frame;
    frameRevision_ = frame->getRevision();
    setTextureRect(frame->getRect());
}

// Needs a non-null frame_. The sprite's own reference kept the former texture alive until this
// point, even if the frame had already let go of it.
void Sprite::takeFramePicture() {
    Texture2D* tex = frame_->getTexture();
    if (tex) tex->retain();
    if (texture_) texture_->release();
    texture_ = tex;
    frameRevision_ = frame_->getRevision();
    setTextureRect(frame_->getRect());
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        logWarn("sprite frame '%s' not found", name.c_str());
        return;
    }
    setSpriteFrame(frame);
}

void Sprite::draw(Renderer* renderer, const AffineTransform& transform) {
    // The frame was given a new picture (its sheet loaded over): show that one.
    if (frame_ && frame_->getRevision() != frameRevision_) takeFramePicture();
    if (!renderer || !texture_ || contentSize_.width <= 0 || contentSize_.height <= 0) return;
    QuadCommand q;
    q.texture = texture_;
    q.texRect = textureRect_;
    q.flipX = flipX_;
    q.flipY = flipY_;
    // The quad covers the content size while texRect stays as it was, so a 64x64 rect on a 128x64
    // node is drawn at double width.
    q.rect = Rect(0, 0, contentSize_.width, contentSize_.height);
    q.transform = transform;
    q.color = Color4B(displayedColor_, displayedOpacity_);
    q.blend = blend_;
    renderer->drawQuad(q);
}

}  // namespace pw
