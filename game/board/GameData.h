#pragma once
// The running totals of the level being played (shots, score, target progress, the combo
// streak, the bubbles taken off the field), one instance for the process, and the scoring
// rules that turn them into points, praise and stars.

#include <string>

class GameData {
public:
    static GameData* getInstance();
    /// Back to the values of a level start.
    void resetData();

    int getShootNumber() const { return shootNumber; }
    void addShootNumber(int n) { shootNumber += n; }
    int getScore() const { return score; }
    void addScore(int n) { score += n; }
    void setScore(int n) { score = n; }
    void addGameTime(float t) { gameTime += t; }
    float getGameTime() const { return gameTime; }

    /// When `type` is the target type: adds `n` and returns the new value; else -1.
    int addTargetNumber(int type, int n);
    /// When `type` is the target type: sets the value to `n` and returns it; else -1.
    int setTargetNumber(int type, int n);
    int getTargetNumber() const { return targetNumber; }
    void setTargetType(int type) { targetType = type; }
    int getTargetType() const { return targetType; }

    int getCombos() const { return combos; }
    void addCombos() { ++combos; }
    void resetCombos() { combos = 0; }
    /// The score of one popped or dropped bubble at the current streak: 10 for the first
    /// successful shot, 5 more for each further one, 5 before any success.
    int getEraseScore() const { return eraseBase + 5 * combos - 5; }

    void addEraseNum(int n) { eraseNum += n; }
    int getEraseNum() const { return eraseNum; }
    void setEraseNum(int n) { eraseNum = n; }

    // ---- scoring rules ---------------------------------------------------------------------
    /// The combo badge's bonus for a streak of `combos` shots: 25, 50, 100, 200, then 250;
    /// 0 below a streak of 2 (no badge).
    static int comboBonus(int combos);
    /// The praise for a shot that took `count` bubbles off the field: 0 none (up to 7),
    /// 1 "nice" / "great" / "perfect" (8 to 15), 2 "excellent" (16 to 18), 3 "unbelievable".
    static int praiseLevel(int count);
    /// The movement name and sound of a praise level; `pick` (0..2) chooses among the level-1
    /// words. Empty for level 0.
    static std::string praiseWord(int level, int pick);
    static std::string praiseSound(int level, int pick);
    /// Stars reached on the bar: each threshold must be passed, not just met.
    static int starsReached(int score, int star1, int star2, int star3);
    /// The star bar's fill in percent (0..100): 45 at the first threshold, 94 at the third.
    static int starBarPercent(int score, int star1, int star2, int star3);
    /// The stars a finished level earns. With thresholds 0 < star1 < star2 < star3: 1 below
    /// star2, 2 from star2, 3 from star3. Otherwise the score against 15 points for every
    /// bubble laid out and every shot of the level's budget, 0..3.
    static int finalStar(int score, int star1, int star2, int star3, int initialBubbles, int shots);

private:
    int shootNumber = 0;
    int score = 0;
    float gameTime = 0;
    int targetNumber = 0;
    int targetType = 0;
    int eraseBase = 10;
    int combos = 0;
    int eraseNum = 0;
};
