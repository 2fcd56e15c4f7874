#pragma once
// A node that shows a picture: a whole texture or a sprite frame. A missing picture gives an
// empty sprite (and a log line), never a null pointer.

#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace pw {

class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    Sprite();
    static Sprite* create();
    /// A picture file, loaded through the texture cache.
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /// A frame of a loaded sprite sheet.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    ~Sprite() override;

    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture2D* texture);
    bool initWithSpriteFrame(SpriteFrame* frame);

    void setTexture(Texture2D* texture);
    /// Shows a picture file (replacing frame and texture); a missing file empties the sprite.
    void setTexture(const std::string& file);
    Texture2D* getTexture() const { return texture_; }
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return textureRect_; }
    void setSpriteFrame(SpriteFrame* frame);
    /// Shows a frame by name; a missing name keeps the current picture and logs.
    void setSpriteFrame(const std::string& name);
    SpriteFrame* getSpriteFrame() const { return frame_; }
    bool isFrameDisplayed(SpriteFrame* frame) const { return frame_ == frame; }

    void setFlippedX(bool flipped) { flipX_ = flipped; }
    void setFlippedY(bool flipped) { flipY_ = flipped; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    BlendFunc getBlendFunc() const { return blend_; }

    void draw(Renderer* renderer, const AffineTransform& transform) override;

protected:
    void takeFramePicture();

    Texture2D* texture_ = nullptr;
    SpriteFrame* frame_ = nullptr;
    unsigned frameRevision_ = 0;  // the frame's picture this sprite took
    Rect textureRect_;
    bool flipX_ = false;
    bool flipY_ = false;
    BlendFunc blend_ = BlendFunc::ALPHA;
};

}  // namespace pw
