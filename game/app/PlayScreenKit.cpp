// The shared widget, animation and particle helpers of the play screen and the popups.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/armature/Armature.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "game/app/PlayScreenKit.h"
#include "game/data/GameConfig.h"

using namespace pw;

namespace playscreen {

// A node is tested before its children, so when names repeat, a match higher up hides those inside
// its own subtree.
Node* findNode(Node* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (Node* child : root->getChildren())
        if (Node* found = findNode(child, name)) return found;
    return nullptr;
}

// dynamic_cast of a null pointer gives null, so the helpers built on it need no null test of their
// own. A node of another kind is left unchanged.
void setText(Node* node, const std::string& text) {
    if (auto* t = dynamic_cast<ui::TextBase*>(node))
        t->setString(text);
    else if (auto* l = dynamic_cast<Label*>(node))
        l->setString(text);
}

std::string getText(Node* node) {
    if (auto* t = dynamic_cast<ui::TextBase*>(node)) return t->getString();
    if (auto* l = dynamic_cast<Label*>(node)) return l->getString();
    return std::string();
}

void setFont(Node* node, const std::string& fntFile) {
    if (auto* t = dynamic_cast<ui::TextBMFont*>(node)) t->setFntFile(fntFile);
}

void setPercent(Node* node, float percent) {
    if (auto* bar = dynamic_cast<ui::LoadingBar*>(node)) bar->setPercent(percent);
}

// Returns 0 for an empty bar and also for a node that is no loading bar, so the caller cannot tell
// the two apart.
float getPercent(Node* node) {
    auto* bar = dynamic_cast<ui::LoadingBar*>(node);
    return bar ? bar->getPercent() : 0;
}

// `frame` names a frame in the sprite sheets, not a picture file. On a button only the normal
// picture changes.
void loadFrame(Node* node, const std::string& frame) {
    if (auto* image = dynamic_cast<ui::ImageView*>(node))
        image->loadTexture(frame, ui::TextureResType::PLIST);
    else if (auto* button = dynamic_cast<ui::Button*>(node))
        button->loadTextureNormal(frame, ui::TextureResType::PLIST);
    else if (auto* sprite = dynamic_cast<Sprite*>(node))
        sprite->setSpriteFrame(frame);
}

// Nodes that are no widgets are passed through, so widgets below them are still reached.
void setTouchable(Node* root, bool touchable) {
    if (!root) return;
    if (auto* w = dynamic_cast<ui::Widget*>(root)) w->setTouchEnabled(touchable);
    for (Node* child : root->getChildren())
        setTouchable(child, touchable);
}

Node* cloneWidget(Node* node) {
    auto* w = dynamic_cast<ui::Widget*>(node);
    return w ? w->clone() : nullptr;
}

Node* loadLayout(const std::string& file) {
    return ui::LayoutReader::widgetFromJsonFile(file);
}

// Language 1 is French; another value, or no configuration yet, falls back to English.
std::string languageSuffix() {
    const GameConfig* config = GameConfig::getInst();
    return config && config->language == 1 ? "_FR" : "_EN";
}

// The buffer keeps at most 63 characters and snprintf cuts the rest. The pattern must ask for
// exactly one int.
std::string format(const char* pattern, int value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, value);
    return buf;
}

// "%d/%d" with 3 and 20 gives "3/20".
std::string format(const char* pattern, int a, int b) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, a, b);
    return buf;
}

// The AR conversion counts from the anchor point, so the zero vector is the anchor itself. A null
// node gives (0, 0).
Vec2 worldPosition(Node* node) {
    return node ? node->convertToWorldSpaceAR(Vec2()) : Vec2();
}

// The data file is read only while the name is unknown to the cache. The second lookup catches a
// file that failed to load or does not hold that animation.
Armature* createAnimation(const std::string& dataFile, const std::string& name) {
    ArmatureDataManager* cache = ArmatureDataManager::getInstance();
    if (!cache->getArmatureData(name)) cache->addArmatureFileInfo(dataFile);
    if (!cache->getArmatureData(name)) return nullptr;
    return Armature::create(name);
}

void playMovement(Node* animation, const std::string& movement, int loop) {
    auto* a = dynamic_cast<Armature*>(animation);
    if (!a) return;
    if (movement.empty())
        a->getAnimation()->playWithIndex(0, -1, loop);
    else
        a->getAnimation()->play(movement, -1, loop);
}

// The callback is set before the movement starts, so its end cannot be missed. Loop 0 overrides
// the movement's own setting, since a looping one would not come to an end.
void playOnceAndRemove(Node* animation, const std::string& movement) {
    auto* a = dynamic_cast<Armature*>(animation);
    if (!a) return;
    a->getAnimation()->setMovementEventCallFunc(
        [](Armature* arm, MovementEventType type, const std::string&) {
            if (type == MovementEventType::COMPLETE) arm->removeFromParent();
        });
    playMovement(a, movement, 0);
}

// When the bone is not found, `display` stays unattached and the caller gets no sign of it.
void attachToBone(Node* animation, const std::string& bone, Node* display, float boneRotation) {
    auto* a = dynamic_cast<Armature*>(animation);
    Bone* b = a ? a->getBone(bone) : nullptr;
    if (!b || !display) return;
    b->addDisplay(display, 0);
    b->changeDisplayWithIndex(0, true);
    b->setRotation(boneRotation);
}

// Null when there is no parent or the effect could not be made, so callers that keep the node must
// test it.
Node* addParticle(Node* parent, const std::string& file, const Vec2& position, int zOrder,
                  bool autoRemove) {
    if (!parent) return nullptr;
    ParticleSystem* p = ParticleSystem::create(file);
    if (!p) return nullptr;
    p->setAutoRemoveOnFinish(autoRemove);
    p->setPosition(position);
    parent->addChild(p, zOrder);
    return p;
}

Node* makeDarkOverlay(const Vec2& centre, float radius, bool round) {
    const Size win = Director::getInstance()->getWinSize();
    // Rounded to whole pixels and held to at least 1, so a window without a size still asks for a
    // valid texture.
    RenderTexture* rt = RenderTexture::create(std::max(1, int(std::lround(win.width))),
                                              std::max(1, int(std::lround(win.height))));
    if (!rt) return nullptr;
    rt->setPosition(Vec2(win.width / 2, win.height / 2));
    rt->beginWithClear(0, 0, 0, 0.65f);
    // A radius of 0 or less leaves the overlay dark all over.
    if (radius > 0) {
        Sprite* hole = nullptr;
        if (round) {
            hole = Sprite::create("res/blackcircle.png");
            hole->setOpacity(165);
        } else {
            hole = Sprite::createWithTexture(Texture2D::create(1, 1, Color4B(255, 255, 255, 255)));
        }
        const Size size = hole->getContentSize();
        // Scales the shape to 2 * radius across: for radius 60, the 1 x 1 texture is scaled by 120
        // and a picture 200 wide by 0.6. The test avoids dividing by zero when the picture has no
        // size.
        if (size.width > 0 && size.height > 0)
            hole->setScale(2 * radius / size.width, 2 * radius / size.height);
        hole->setBlendFunc(BlendFunc::ERASE);
        hole->setPosition(centre);
        // The hole is drawn once into the texture and never becomes a child. It has to come after
        // the clear, which lays down the black it erases, and before end().
        rt->visitNode(hole);
    }
    rt->end();
    return rt;
}

}  // namespace playscreen
