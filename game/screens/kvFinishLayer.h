#pragma once
// The finish popup: opened over the play screen when a level ends. It stores the result of
// a won level, counts the score up, flashes the stars, offers five coins for a video, may ask
// the player to rate the game, tells the host when a full-screen ad may show, and leads on:
// the next level, a retry or the level map.

#include "game/screens/kvPopupLayer.h"

namespace pw {
class Node;
}

class kvFinishLayer : public kvPopupLayer {
public:
    static kvFinishLayer* create();
    bool init() override;
    void display(float delay) override { display(); }
    virtual void display();
    virtual void setData(bool win, int level, int score, int stars, bool revivedByVideo);
    virtual void menuCallback();
    virtual void restartCallback();
    virtual void nextCallback();
    virtual void setSign(int) {}
    virtual void refreshPlayerIcon(int, const char*) {}
    void vedioCallBack();
    void rateCallBack();
    void closeRateCallBack();
    void closeRewardGold();
    void update(float dt) override;
    /// Leaves upwards and removes itself (the play screen's restart).
    void dismiss() override;

    /// Score added to the shown value per frame while it counts up to `score`.
    static int scoreStepFor(int score);

    bool isWin() const { return win_; }
    int getLevel() const { return level_; }
    int getScore() const { return score_; }
    int getStars() const { return stars_; }
    bool isRevivedByVideo() const { return revivedByVideo_; }
    bool hasData() const { return hasData_; }
    bool isNewLevelUnlocked() const { return newLevelUnlocked; }
    int getScoreShown() const { return scoreShown; }
    bool areButtonsShown() const { return buttonsShown; }
    /// The best score of the level as the popup shows it.
    int getBestScore() const { return bestScore_; }

private:
    void playFlashStarAction(pw::Node* star, float delay, int stars, int index);
    void checkRateShow();
    void rewardGold();
    void leaveRatePanel();
    void showButtons();
    /// The stamina check of a level start: false when the map opened with the stamina popup.
    bool canStartLevel();

    pw::Node* root = nullptr;
    pw::Node* board = nullptr;
    pw::Node* successPanel = nullptr;
    pw::Node* failPanel = nullptr;
    pw::Node* rewardOverlay = nullptr;
    float visibleHeight = 800;
    int scoreTarget = 0;
    int scoreStep = 37;
    int scoreShown = 0;
    float elapsed = 0;
    bool buttonsShown = false;
    bool freeCoinVideoAsked = false;
    bool adPrepared = false;
    bool newLevelUnlocked = false;
    bool leaving = false;

    bool hasData_ = false;
    bool win_ = false;
    int level_ = 0;
    int score_ = 0;
    int stars_ = 0;
    int bestScore_ = 0;
    bool revivedByVideo_ = false;
};

/// This game's finish popup.
class GameFinishLayer : public kvFinishLayer {
public:
    static GameFinishLayer* create();
    /// The last value is the revived-by-video flag as a number (non-zero: true).
    void setData(bool win, int level, int score, int stars, int revivedByVideo) {
        kvFinishLayer::setData(win, level, score, stars, revivedByVideo != 0);
    }
    using kvFinishLayer::setData;
};
