#pragma once
// The finish popup: opened over the play screen when a level ends, it receives the level's
// result. Its panels, score count-up and buttons come with the finish screen itself; until
// then the popup holds the result it was given and shows the dimmed background.

#include "game/app/kvPopupLayer.h"

class kvFinishLayer : public kvPopupLayer {
public:
    static kvFinishLayer* create();

    virtual void setData(bool win, int level, int score, int stars, bool revivedByVideo);

    bool isWin() const { return win_; }
    int getLevel() const { return level_; }
    int getScore() const { return score_; }
    int getStars() const { return stars_; }
    bool isRevivedByVideo() const { return revivedByVideo_; }
    bool hasData() const { return hasData_; }

private:
    bool hasData_ = false;
    bool win_ = false;
    int level_ = 0;
    int score_ = 0;
    int stars_ = 0;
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
