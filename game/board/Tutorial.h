#pragma once
// The tutorial overlay: a transparent layer over the running scene that darkens everything
// but a window around the thing to touch, shows a short text on a panel, points a finger at
// the window and lets only the expected touches through to the screen below.

#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "game/screens/kvPopupLayer.h"

namespace pw {
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Node;
class Sprite;
}  // namespace pw
class GameLayer;
struct TutorialData;

/// Which screen a step covers, by its record's trigger.
enum class TutorialScreen { Play, StartPopup, StaminaPopup };

class Tutorial : public kvPopupLayer {
public:
    /// The overlay for step `id` over `layer`; null when it cannot be built.
    static Tutorial* creatWithType(pw::Node* layer, int id, bool flag);
    bool init(pw::Node* layer, int id, bool flag);
    ~Tutorial() override;

    static TutorialScreen screenOfTrigger(int trigger);

    /// Darkens the window except a window around `p`: a square of side 2r, or a round one.
    /// With `restrictTouches` only touches inside it are accepted; without `darken` nothing
    /// stays darkened.
    void heightLightRound(const pw::Vec2& p, float radius, bool restrictTouches, bool roundWindow,
                          bool darken);
    /// Points the finger at `p` and accepts touches within `radius` of it.
    void setTouchRect(const pw::Vec2& p, float radius);
    void removeLightRound();
    /// Hands an accepted touch of `phase` (0 began, 1 moved, 2 ended) to the screen below.
    void sentEventToGame(int phase, const pw::Vec2& point);
    /// Closes the overlay: the step is done, the panel fades, play resumes.
    void playRemoveAnim();
    void dismiss() override { playRemoveAnim(); }

    int getId() const { return id; }
    int getCurrentStep() const { return currentStep; }
    int getStepCount() const { return stepCount; }
    const pw::Rect& getTouchArea() const { return touchArea; }
    const pw::Vec2& getTutorialPoint() const { return tutorialPoint; }
    bool isClosing() const { return closing; }
    pw::Node* getPanel() const { return panel; }
    pw::Node* getDarkOverlay() const { return darkOverlay; }
    pw::Node* getFinger() const { return finger; }

protected:
    uint8_t backgroundOpacity() const override { return 0; }

private:
    void onEnter() override;
    void onExit() override;
    bool touchBegan(const pw::Vec2& point);
    void touchMoved(const pw::Vec2& point);
    void touchEnded(const pw::Vec2& point);
    bool inside(const pw::Vec2& point) const;
    void setUpStep(const TutorialData& record);
    void setUpPopupStep();
    void showPanelAfter(float delay, const pw::Vec2& light, float radius, bool restrict, bool round,
                        bool darken);
    /// Shows text `index` in the panel of `panelStyle` (the step's own style by default).
    void setPanelText(int index, int panelStyle = -1);
    float panelHeight() const;
    void startSwipe();
    GameLayer* game() const;
    /// A shot at `point`: a began then an ended touch handed to the play screen.
    void shootAt(const pw::Vec2& point);

    pw::Node* target = nullptr;  // the covered screen (not retained; it outlives the overlay)
    TutorialScreen screen = TutorialScreen::Play;
    int id = -1;
    int stepCount = 0;
    int currentStep = 0;
    int style = 0;
    std::string image;
    std::vector<std::string> texts;
    float visibleHeight = 800;
    pw::Node* root = nullptr;
    pw::Node* panelLayer = nullptr;
    pw::Node* panel = nullptr;
    pw::Vec2 panelPosition;
    pw::Rect touchArea;
    pw::Vec2 tutorialPoint;
    pw::Node* darkOverlay = nullptr;
    pw::Node* finger = nullptr;
    pw::Sprite* swipe = nullptr;
    bool touchIgnored = false;  // the touch in progress began where it must be ignored
    bool closing = false;
    pw::EventListenerTouchOneByOne* touchListener = nullptr;
    pw::EventListenerKeyboard* keyListener = nullptr;
};
