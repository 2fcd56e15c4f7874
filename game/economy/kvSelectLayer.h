#pragma once
// The level map: a tall page of level buttons over the background tiles, scrolled by drag
// and glide, with the next-level marker, gift boxes that open on reaching certain levels,
// clouds and living details, the top bar (gold, stamina, stars, shop, wheel, gift pack,
// free-gold video) and the gold reward overlay. Its code is split by concern:
// kvSelectLayer.cpp (building, top bar, buttons), kvSelectLayer_levels.cpp (level buttons,
// tiles, animations, clouds), kvSelectLayer_scroll.cpp (drag, glide, choosing a level) and
// kvSelectLayer_rewards.cpp (start sequence, gift boxes, gold overlay, video).

#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "game/economy/LevelMapRules.h"
#include "game/economy/kvLevelMapView.h"

namespace pw {
class EventListenerKeyboard;
class Event;
enum class KeyCode;
}  // namespace pw

class kvSelectLayer : public pw::Layer, public kvLevelMapView {
public:
    static kvSelectLayer* create();
    bool init() override;
    void onEnter() override;
    void update(float dt) override;

    // --- touch handlers -------------------------------------------------------------------
    virtual void shopBtnClick(pw::Ref* sender, pw::ui::TouchEventType type);
    virtual void pageViewClick(pw::Ref* sender, pw::ui::TouchEventType type);
    virtual void backBtnClick(pw::Ref* sender, pw::ui::TouchEventType type);
    virtual void chooseCallback(pw::Ref* sender, pw::ui::TouchEventType type);
    virtual void arcViewCallBack(pw::Ref* sender, pw::ui::TouchEventType type);
    void addTiliCallBack(pw::Ref* sender, pw::ui::TouchEventType type);
    void luckBtnCallBack(pw::Ref* sender, pw::ui::TouchEventType type);
    void giftBtnCallBack(pw::Ref* sender, pw::ui::TouchEventType type);
    void vedioBtnCallBack(pw::Ref* sender, pw::ui::TouchEventType type);
    void vedioRewardCallBack(pw::Ref* sender, pw::ui::TouchEventType type);
    void closeVedioCallBack(pw::Ref* sender, pw::ui::TouchEventType type);
    void closeRewardGold(pw::Ref* sender, pw::ui::TouchEventType type);
    void onKeyReleased(pw::KeyCode key, pw::Event* event);

    // --- kvLevelMapView ---------------------------------------------------------------------
    void updateGold() override;
    void refreshTiliNum() override;
    void addGoldEffect() override;
    void addTiliEffect() override;
    pw::ui::Widget* getLevelButton(int levelIndex) override;

    /// The daily reward popup was opened over the new map: the start sequence waits for it.
    void setWaitingForDailyReward(bool waiting) { waitingForDailyReward = waiting; }

    /// The gold reward overlay: grants `amount` at once and flies coins to the gold icon.
    /// `kind` is 1 for the video and 2 for a gift box.
    void goldReward(int kind, int amount);

    // --- read by tests and tools -----------------------------------------------------------
    pw::ui::Widget* getRoot() const { return root; }
    pw::ui::Widget* getPage() const { return page; }
    const LevelMap::Scroller& getScroller() const { return scroller; }
    bool isMarkerMoving() const { return markerMoving; }
    bool isGiftBoxPending() const { return giftBoxPending; }
    int getGiftBoxIndex() const { return giftBoxIndex; }
    float getVisibleHeight() const { return visibleHeight; }

protected:
    kvSelectLayer() = default;

    // Building (kvSelectLayer.cpp).
    /// The visible height of the design area, from the screen fit.
    float fitVisibleHeight() const;
    /// Follows a change of the window's shape.
    void fitToWindow();
    void setUpMapTop();
    void setUpTopBar();
    /// Scrolls the page (and the clouds) so that the level's button is in view.
    void placePageAtLevel(int level);
    /// Puts the bobbing marker on top of the level's button; the marker then starts that level.
    pw::Node* placeMarker(int level);
    /// The picture `stem` with the language suffix: "stem_EN.png" or "stem_FR.png".
    std::string languagePicture(const std::string& stem) const;
    /// A child widget of `parent` found by name at any depth, or nullptr.
    pw::ui::Widget* widget(pw::Node* parent, const std::string& name) const;
    /// Attaches `handler` (called on a completed touch) to the named button, when it exists.
    void connect(pw::ui::Widget* button, void (kvSelectLayer::*handler)(pw::Ref*, pw::ui::TouchEventType));
    void showStarTotals();

    // Level buttons, background, animations and clouds (kvSelectLayer_levels.cpp).
    void buildLevelButtons();
    void styleLevelButton(pw::ui::Widget* button, int index);
    void buildBackground();
    void buildMapAnimations();
    void loadCloudLayer();

    // Scrolling (kvSelectLayer_scroll.cpp).
    void dragTouch(pw::ui::Widget* sender, pw::ui::TouchEventType type);
    void stepScroll(float dt);
    /// The level choice: the stamina gate, then the play scene.
    void chooseLevel(int level);

    // Start sequence, gift boxes, the gold overlay and the video (kvSelectLayer_rewards.cpp).
    void playStartAction();
    void gotoNextLevelBtn();
    void checkOpenGift();
    void openStartGame();
    void checkGiftBox();
    void buildGiftBoxes();
    void openGiftBox();
    /// Sends the overlay's coins to the gold icon, once per overlay.
    void flyCoins(pw::Node* overlay);
    void removeRewardGold();
    void checkVideoReward();
    void openVedioLayer();
    void closeVedioLayer();
    void playIconEffect(pw::Node* icon, const char* sound);

    pw::ui::Widget* root = nullptr;
    pw::ui::Widget* page = nullptr;
    pw::ui::Widget* cloudLayer = nullptr;
    pw::ui::Widget* arcView = nullptr;
    pw::ui::Widget* topBar = nullptr;
    pw::ui::Widget* mapTop = nullptr;
    std::vector<pw::ui::Widget*> levelButtons;
    pw::EventListenerKeyboard* keyListener = nullptr;

    float visibleHeight = 800;
    pw::Size windowSize;
    LevelMap::Scroller scroller;
    bool markerMoving = false;
    int chosenLevel = 0;  // the level the marker stands on, which a tap on it starts
    bool openStartPending = false;
    bool gotoNextPending = false;
    bool waitingForDailyReward = false;
    bool giftBoxPending = false;
    int giftBoxIndex = 0;
    int rewardPlace = 0;
    float fiveSecondTimer = 0;
    float oneSecondTimer = 0;
    std::vector<int> cloudRows;
    bool startSequenceRun = false;
};
