/*
 * Plays the part of the player and of passing time for a headless game. Frames, touches and clock
 * steps go in through the director and the clock, and the scene tree is searched to tell which
 * screen and popups are up and which widgets can be touched. Searches go from the top-most layer
 * down, so that a name used twice leads to the one a player would reach first. The frame count
 * towards the next clock second and the message mark of the current step are kept between calls.
 */
#include "hosts/headless/UiSession.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "engine/base/Clock.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "game/app/kvMainControl.h"
#include "game/board/kvGameLayer.h"
#include "game/bridge/qzGameRecordingHost.h"
#include "game/screens/kvPopupLayer.h"

namespace pipwick {

namespace {

constexpr float kFrame = 1.0f / UiSession::kFramesPerSecond;
constexpr int kDragSteps = 8;

// The table serves both ways: popupName turns a tag into its printed name and popupTag turns a
// typed name back into the tag.
struct PopupKind {
    int tag;
    const char* name;
};

// Every popup tag with the name the command prints for it.
constexpr PopupKind kPopupKinds[] = {
    {PopupTag::kPause, "pause"},
    {PopupTag::kFinish, "finish"},
    {PopupTag::kStartGame, "levelStart"},
    {PopupTag::kShop, "shop"},
    {PopupTag::kBuyProp, "buyProp"},
    {PopupTag::kDailyReward, "daily"},
    {PopupTag::kTutorial, "tutorial"},
    {PopupTag::kBuyTili, "stamina"},
    {PopupTag::kGift, "gift"},
    {PopupTag::kLuckyWheel, "wheel"},
};

pw::Scene* runningScene() {
    return pw::Director::getInstance()->getRunningScene();
}

// The layers a touch meets first: the running scene's children, top-most first.
std::vector<pw::Node*> layersTopFirst() {
    std::vector<pw::Node*> layers;
    if (pw::Scene* scene = runningScene()) {
        const auto& children = scene->getChildren();
        // Children are held in drawing order, so reading them backwards puts the last drawn,
        // top-most layer first. No running scene gives an empty list, and callers then simply find
        // nothing.
        layers.assign(children.rbegin(), children.rend());
    }
    return layers;
}

pw::Vec2 centreOf(const pw::Node* node) {
    pw::Size size = node->getContentSize();
    return node->convertToWorldSpace(pw::Vec2(size.width / 2, size.height / 2));
}

// One point decides for the whole widget: a widget that refuses a touch at its centre counts as
// not touchable, even if an edge would take one.
bool takesTouch(const pw::ui::Widget* widget) {
    return widget->acceptsTouchAt(centreOf(widget));
}

// Every node named `name` below `root` in drawing order (`root` included).
void collectNamed(pw::Node* root, const std::string& name, std::vector<pw::Node*>& out) {
    if (root->getName() == name) out.push_back(root);
    for (pw::Node* child : root->getChildren())
        collectNamed(child, name, out);
}

// The top-most widget named `name` below `root` that takes a touch at its centre.
pw::ui::Widget* topTouchable(pw::Node* root, const std::string& name) {
    std::vector<pw::Node*> found;
    collectNamed(root, name, found);
    // The search goes on past nodes that share the name but are no widgets or refuse the touch, so
    // a disabled button does not hide a working one beneath it.
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        auto* widget = dynamic_cast<pw::ui::Widget*>(*it);
        if (widget && takesTouch(widget)) return widget;
    }
    return nullptr;
}

void collectTouchable(pw::Node* root, std::vector<std::string>& out) {
    if (auto* widget = dynamic_cast<pw::ui::Widget*>(root)) {
        if (!widget->getName().empty() && takesTouch(widget)) out.push_back(widget->getName());
    }
    for (pw::Node* child : root->getChildren())
        collectTouchable(child, out);
}

}  // namespace

void UiSession::runFrames(long frames) {
    pw::Director* director = pw::Director::getInstance();
    for (long i = 0; i < frames; ++i) {
        // Answers due from the host are delivered before the frame, so the game can act on them
        // within that same frame.
        host().deliverAnswers();
        director->mainLoop(kFrame);
        // Game time moves one second per full second of frames. The count carries over between
        // calls, so two calls of half a second each still give one tick.
        if (++framesSinceTick_ >= kFramesPerSecond) {
            framesSinceTick_ = 0;
            pw::Clock::advance(1);
        }
    }
}

// The condition is tested before each frame and once more after the last, so nothing runs if it
// already holds, and a limit of 0 still tests it once.
bool UiSession::runUntil(const std::function<bool()>& done, long maxFrames) {
    for (long i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        runFrames(1);
    }
    return done();
}

void UiSession::moveClock(int64_t seconds) {
    pw::Clock::advance(seconds);
}

// Both phases are sent at the same point with no frame between them; the caller runs the frames
// that follow.
void UiSession::touch(float x, float y) {
    pw::Director* director = pw::Director::getInstance();
    director->handleTouch(pw::TouchPhase::Began, 0, pw::Vec2(x, y));
    director->handleTouch(pw::TouchPhase::Ended, 0, pw::Vec2(x, y));
}

void UiSession::drag(float x1, float y1, float x2, float y2) {
    pw::Director* director = pw::Director::getInstance();
    director->handleTouch(pw::TouchPhase::Began, 0, pw::Vec2(x1, y1));
    // A frame runs before each move, so the game sees the finger travel over time. From x 100 to
    // 180 the moves land on 110, 120 and so on up to 180, where the touch then ends.
    for (int i = 1; i <= kDragSteps; ++i) {
        runFrames(1);
        float t = static_cast<float>(i) / kDragSteps;
        director->handleTouch(pw::TouchPhase::Moved, 0,
                              pw::Vec2(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t));
    }
    director->handleTouch(pw::TouchPhase::Ended, 0, pw::Vec2(x2, y2));
}

std::string UiSession::sceneName() {
    pw::Scene* scene = runningScene();
    if (!scene) return "loading";
    if (scene->getChildByTag(PopupTag::kStartLayer)) return "start";
    if (scene->getChildByTag(PopupTag::kLevelMap)) return "map";
    kvMainControl* control = kvMainControl::getInst();
    kvGameLayer* play = control ? control->getGameLayer() : nullptr;
    // Having a play layer is not enough: it must hang directly in the running scene to count as
    // the current screen.
    if (play && play->getParent() == scene) return "play";
    return "loading";
}

std::vector<UiSession::Popup> UiSession::popups() {
    std::vector<Popup> out;
    for (pw::Node* layer : layersTopFirst()) {
        std::string name = popupName(layer->getTag());
        // Layers whose tag is not in the table, such as the screens themselves, have no name and
        // are left out.
        if (!name.empty()) out.push_back({layer->getTag(), name, layer});
    }
    return out;
}

std::string UiSession::popupName(int tag) {
    for (const PopupKind& k : kPopupKinds)
        if (k.tag == tag) return k.name;
    return "";
}

int UiSession::popupTag(const std::string& text) {
    for (const PopupKind& k : kPopupKinds) {
        // A tag is compared as text, so only its plain decimal form matches; anything unknown
        // gives -1.
        if (text == k.name || text == std::to_string(k.tag)) return k.tag;
    }
    return -1;
}

pw::ui::Widget* UiSession::findTouchable(const std::string& path) {
    // Only the first slash divides: "a/b/c" looks for "b/c" below "a", and "/ok" has an empty
    // parent and is searched like "ok".
    size_t slash = path.find('/');
    std::string parent = slash == std::string::npos ? "" : path.substr(0, slash);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    for (pw::Node* layer : layersTopFirst()) {
        if (parent.empty()) {
            if (pw::ui::Widget* w = topTouchable(layer, name)) return w;
            continue;
        }
        std::vector<pw::Node*> parents;
        collectNamed(layer, parent, parents);
        for (auto it = parents.rbegin(); it != parents.rend(); ++it) {
            if (pw::ui::Widget* w = topTouchable(*it, name)) return w;
        }
    }
    return nullptr;
}

std::vector<std::string> UiSession::touchableNames() {
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (pw::Node* layer : layersTopFirst()) {
        std::vector<std::string> found;
        collectTouchable(layer, found);
        for (auto it = found.rbegin(); it != found.rend(); ++it) {
            // A repeated name is listed once, at its top-most place, which is the widget
            // findTouchable would return for it.
            if (seen.insert(*it).second) names.push_back(*it);
        }
    }
    return names;
}

void UiSession::beginStep() {
    // Must run before the step acts, or the step's own first messages would be missing from its
    // report.
    stepStart_ = host().messages().size();
}

}  // namespace pipwick
