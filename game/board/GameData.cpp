// The level's running totals and the scoring rules that add to them.
#include "game/board/GameData.h"

#include <algorithm>
#include <cstdint>

// Keeps one process-wide set of level totals and holds the stateless rules that turn streaks,
// bubble counts and scores into bonuses, praise and stars. The totals change through the shared
// instance, while the rules work only on their arguments. The bar fill builds on the star count,
// but the final stars are worked out separately.
GameData* GameData::getInstance() {
    static GameData instance;
    return &instance;
}

// Assigning a fresh object restores each field's default initialiser, and pointers from
// getInstance stay valid. The target type returns to 0 too, so set it again before counting
// targets.
void GameData::resetData() {
    *this = GameData();
}

int GameData::addTargetNumber(int type, int n) {
    if (type != targetType) return -1;
    targetNumber += n;
    return targetNumber;
}

int GameData::setTargetNumber(int type, int n) {
    if (type != targetType) return -1;
    targetNumber = n;
    return targetNumber;
}

int GameData::comboBonus(int combos) {
    if (combos < 2) return 0;
    if (combos > 5) return 250;
    // A streak of 4 gives 8 * 125 / 10 = 100; multiplying first keeps the 12.5 step exact in
    // integers.
    return ((1 << (combos - 1)) * 125) / 10;
}

int GameData::praiseLevel(int count) {
    if (count >= 19) return 3;
    if (count >= 16) return 2;
    if (count >= 8) return 1;
    return 0;
}

std::string GameData::praiseWord(int level, int pick) {
    static const char* const kGood[3] = {"nice", "great", "perfect"};
    switch (level) {
        case 1:
            // The double modulo keeps a negative pick inside the array: -1 becomes 2, "perfect".
            return kGood[((pick % 3) + 3) % 3];
        case 2:
            return "excellent";
        case 3:
            return "unbelievable";
        default:
            return std::string();
    }
}

std::string GameData::praiseSound(int level, int pick) {
    static const char* const kGood[3] = {"res/music/nice.mp3", "res/music/great.mp3",
                                         "res/music/perfect.mp3"};
    switch (level) {
        case 1:
            return kGood[((pick % 3) + 3) % 3];
        case 2:
            return "res/music/excellect.mp3";
        case 3:
            return "res/music/unbelievable.mp3";
        default:
            return std::string();
    }
}

int GameData::starsReached(int score, int star1, int star2, int star3) {
    if (score > star3) return 3;
    if (score > star2) return 2;
    if (score > star1) return 1;
    return 0;
}

int GameData::starBarPercent(int score, int star1, int star2, int star3) {
    // Thresholds from a level file may be zero or out of order: a bar without a span to fill
    // shows as full once its threshold is passed, and the fill never leaves 0..100.
    const int64_t s = score;
    int64_t p;
    if (starsReached(score, star1, star2, star3) == 0) {
        p = star1 > 0 ? s * 45 / star1 : 0;
    } else {
        const int64_t span = int64_t(star3) - star1;
        // With thresholds 1000 and 3000, a score of 2000 gives 45 + 1000 * 49 / 2000 = 69.
        p = span > 0 ? 45 + (s - star1) * 49 / span : 100;
    }
    return int(std::clamp<int64_t>(p, 0, 100));
}

int GameData::finalStar(int score, int star1, int star2, int star3, int initialBubbles, int shots) {
    if (0 < star1 && star1 < star2 && star2 < star3) {
        if (score < star2) return 1;
        return score >= star3 ? 3 : 2;
    }
    if (score <= 0) return 0;
    // 40 bubbles and 30 shots make 1050 points per star, so 2500 earns 2.
    const int64_t per = (int64_t(std::max(initialBubbles, 0)) + std::max(shots, 0)) * 15;
    if (per <= 0) return 3;
    return int(std::clamp<int64_t>(score / per, 0, 3));
}
