#pragma once
// An off-screen picture that nodes are drawn into between begin() and end(), shown through
// its sprite. Drawing happens at once, on the CPU, so the picture holds what was drawn as soon
// as end() returns (any back end then shows it like any other texture).
//
//   RenderTexture* rt = RenderTexture::create(480, 800);
//   rt->beginWithClear(0, 0, 0, 0.65f);
//   rt->visitNode(hole);      // drawn with its transform in the picture's space
//   rt->end();
//   layer->addChild(rt);      // the picture is drawn centred on the node

#include <memory>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace pw {

class Sprite;
class SoftwareRenderer;
class Texture2D;

class RenderTexture : public Node {
public:
    /// A picture of w x h pixels (design units 1:1), transparent; nullptr for a size out of
    /// 1..4096.
    static RenderTexture* create(int width, int height);
    ~RenderTexture() override;

    /// Starts drawing into the picture; calls nest (the innermost picture is drawn into).
    void begin();
    /// begin() then clear(r, g, b, a) with components 0..1.
    void beginWithClear(float r, float g, float b, float a);
    /// Fills the picture (inside begin/end, or on its own).
    void clear(float r, float g, float b, float a);
    /// Draws `node` and its children into the picture (between begin and end), the node's
    /// own transform taken as relative to the picture's bottom-left corner.
    void visitNode(Node* node);
    void end();
    bool isDrawing() const { return drawing_; }

    /// The sprite that shows the picture (a child of this node, centred on it).
    Sprite* getSprite() const { return sprite_; }
    Texture2D* getTexture() const { return texture_; }

private:
    bool initWithSize(int width, int height);
    Texture2D* texture_ = nullptr;  // retained
    Sprite* sprite_ = nullptr;      // child
    std::unique_ptr<SoftwareRenderer> renderer_;
    bool drawing_ = false;
};

}  // namespace pw
