#pragma once
// The main control: one object for the whole process that owns the configuration, the
// screen fit and the current play screen, builds and switches the scenes, and opens the
// popups under their tags. Concrete games supply their screens through the virtual
// factories (MainControl, GameMainControl).

#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "game/app/AutoFit.h"
#include "game/bridge/kvGameJaveCallbackInterface.h"

namespace pw {
class Node;
class Scene;
}  // namespace pw
class GameConfig;
class kvGameLayer;
class kvLevelMapView;
class kvPopupLayer;

/// One entry of the leaderboard around the player, as the host reports it.
struct kvLeaderBoardPlayer {
    std::string name;
    std::string rank;
    std::string score;
    std::string id;
};

class kvMainControl : public kvGameJaveCallbackInterface {
public:
    kvMainControl();
    ~kvMainControl() override;

    static kvMainControl* getInst();
    static void setInst(kvMainControl* p);

    // --- host call-backs ------------------------------------------------------------------
    void onJavaCall(int kind, int value, int extra) override;
    int onJavaCallLeaderBoard(const char* name, const char* rank, const char* score, const char* id,
                              int value) override;

    // --- start-up -------------------------------------------------------------------------
    virtual bool init();
    virtual void initResourse();
    virtual void start();
    virtual GameConfig* createConfig() = 0;
    virtual pw::Scene* createStartScene() = 0;
    virtual pw::Scene* createGameScene() = 0;
    virtual pw::Scene* creatGameEditorScene() = 0;
    virtual pw::Scene* createChooseScene() = 0;

    // --- popup factories (nullptr where the game has no such popup) ------------------------
    virtual kvPopupLayer* createPauseLayer() { return nullptr; }
    virtual kvPopupLayer* createFinishLayer() { return nullptr; }
    virtual kvPopupLayer* createStartGameLayer() { return nullptr; }
    virtual kvPopupLayer* createShopLayer(int tab) { return nullptr; }
    virtual kvPopupLayer* createPropUI(int item) { return nullptr; }
    virtual kvPopupLayer* createTiliUI() { return nullptr; }
    virtual kvPopupLayer* createTutorialUI(pw::Node* layer, int type, bool flag) { return nullptr; }
    virtual kvPopupLayer* createDailyRewardUI() { return nullptr; }
    virtual kvPopupLayer* createGiftLayer(int pack, int after, int propIndex) { return nullptr; }
    virtual kvPopupLayer* createLuckyWheel() { return nullptr; }
    /// Back key outside the start screen: back to the start scene (true); on it, false.
    virtual bool wpKeyBackClick();

    // --- stamina (seconds of recovery time) ---------------------------------------------
    /// The stamina now, after the recovery since the last stamina time.
    int getCurTiliNum();
    /// Spends `amount` seconds (a negative amount adds); false when there is too little.
    bool useTili(int amount);
    /// The seconds left of an unlimited-stamina period; 0 or less when none runs.
    int getCurTiliRewardTime();
    /// Starts a period of `seconds` of unlimited stamina from now, in place of a running one;
    /// false (nothing changes) when the running period has more left than that.
    bool grantUnlimitedTili(int seconds);
    /// What a level start spends: five points, or nothing while unlimited stamina runs.
    int levelStartTiliCost();

    // --- economy: the daily reward and pack grants (kvMainControl_packs.cpp) --------------
    /// 0 when no daily reward is due today; 1 to 5 when one is (see GameConfig::getDayReward).
    int getDayReward();
    enum class PackKind { Gold, Gift };
    /// Grants gold pack or gift pack `pack` at once: the one routine every screen that grants
    /// a pack uses. False when there is no such pack, or the starter gift (gift pack 0) was
    /// already granted.
    bool getPurchesAndAddGold(PackKind kind, int pack);
    /// Adds the gold of gold pack `pack` when it is above 0.
    void addOrderGold(int pack);
    /// Asks the play screen to refresh its prop buttons and the stamina popup its bottles.
    void refreshPropNumber();
    /// Removes ads for good: the host is told, the flag is saved and the banner hidden.
    void removeAdsForGood();

    // --- scene switches -------------------------------------------------------------------
    pw::Scene* toStartScene();
    pw::Scene* toGameScene();
    pw::Scene* toChooseScene(bool first, bool second);
    bool getChooseFlagFirst() const { return chooseFirst_; }
    bool getChooseFlagSecond() const { return chooseSecond_; }

    // --- popups: open over the running scene (or `scene`) under their tags -----------------
    kvPopupLayer* addPauseLayer();
    bool removePauseLayer();
    kvPopupLayer* addFinishLayer();
    bool removeFinishLayer();
    kvPopupLayer* addStartGameLayer(pw::Scene* scene, float delay);
    bool removeStartGameLayer();
    kvPopupLayer* addShopLayer(int tab);
    void removeShopLayer();
    kvPopupLayer* addBuyPropUI(int item);
    void removeBuyPropUI();
    kvPopupLayer* addBuyTiliUI(pw::Scene* scene, float delay);
    void removeBuyTiliUI();
    kvPopupLayer* addTutorialUI(pw::Node* layer, int type, bool flag);
    bool removeTutorialUI();
    kvPopupLayer* addDailyRewardUI(pw::Scene* scene, float delay);
    void removeDailyRewardUI();
    kvPopupLayer* addGiftLayer(int pack, int after, int propIndex);
    kvPopupLayer* addLuckyWheelUI();

    // --- the level map, while it is the running scene's base layer ----------------------
    /// The level map of the running scene, or nullptr when another scene runs.
    static kvLevelMapView* getLevelMap();
    /// Shows the new gold on the level map and on the play screen's revive price.
    void refreshLevelMapGoldText();
    /// Shows the new stamina on the level map.
    void refreshLevelMapTiliNum();

    // --- accessors ------------------------------------------------------------------------
    GameConfig* getConfig() const { return config_; }
    AutoFit* getAutoFit() const { return autoFit_; }
    kvGameLayer* getGameLayer() const { return gameLayer_; }
    void setGameLayer(kvGameLayer* layer) { gameLayer_ = layer; }
    void addFaildTime() { ++failCount_; }
    int getFaildTime() const { return failCount_; }
    void setAdsRewardProp(int prop) { adsRewardProp_ = prop; }
    int getAdsReawardProp() const { return adsRewardProp_; }
    const std::vector<kvLeaderBoardPlayer*>& getAroundPlayers() const { return aroundPlayers_; }
    void clearAroundPlayers();

    /// Recomputes the screen fit from the view's frame and the configured design size, and
    /// sets the design resolution from it.
    void computeScreenFit();
    /// The configuration's design size; 480 x 800 where it is not a positive size (a
    /// configuration without "defaultWidth" or "defaultHeight" still gets a screen).
    pw::Size designSize() const;

protected:
    /// Places `popup` on `parent` with its z-order and tag and starts its entrance.
    kvPopupLayer* openPopup(pw::Node* parent, kvPopupLayer* popup, int tag, int z, float delay);
    /// The child of `parent` (default: the running scene) under `tag`, as a popup.
    static kvPopupLayer* findPopup(int tag, pw::Node* parent = nullptr);

    kvGameLayer* gameLayer_ = nullptr;
    GameConfig* config_ = nullptr;
    AutoFit* autoFit_ = nullptr;
    int unused_ = 0;
    std::vector<kvLeaderBoardPlayer*> aroundPlayers_;
    int failCount_ = 0;
    int adsRewardProp_ = -1;
    bool chooseFirst_ = false;
    bool chooseSecond_ = false;
};

/// Creates the game's main control, makes it the single instance and initialises it.
void GameInit();
/// Deletes the single main control, if there is one.
void GameUnit();
