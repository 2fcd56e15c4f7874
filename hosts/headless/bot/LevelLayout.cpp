// The layout check of solve and rate.

#include "hosts/headless/bot/LevelLayout.h"

#include "game/board/GameLayer.h"
#include "game/data/GameConfig.h"
#include "hosts/headless/bot/Branch.h"

namespace pipwick::bot {

namespace {
// Checks the level number here, then tries the layout in a single forked branch, where building a
// play screen cannot disturb this process. The branch answers with an empty text for success or
// with the reason for failure, and levelLaysOut turns that into its result and message.
constexpr float kBoardTopY = 800;  // the reference screen, as `pipwick board` uses
}

bool levelLaysOut(int level, std::string& error) {
    GameConfig* config = GameConfig::getInst();
    int count = config ? static_cast<int>(config->levels.size()) : 0;
    if (level < 1 || level > count) {
        error = "there is no level " + std::to_string(level) + " (the game has " +
                std::to_string(count) + ")";
        return false;
    }
    std::vector<std::optional<std::string>> answers = forkEach(1, 1, [&](int) -> std::string {
        // Levels count from 1 for the caller but from 0 in the configuration.
        LevelData* data = config->getLevelData(level - 1);
        float radius = config->getBubbleRadius();
        if (!data || config->col <= 0 || radius <= 0) return "the configuration has no board";
        GameLayer* board = GameLayer::create();
        if (!board) return "the play screen could not be made";
        board->setLevelData(data);
        board->setPlayMode(data->gameType == 1 ? 1 : 0);
        board->setBoardTopY(kBoardTopY);
        // The field spans y 200 to 800; the cell size passed is the bubble's diameter.
        if (!board->initializeBubbleMap(pw::Rect(0, 200, 480, kBoardTopY - 200), 2 * radius))
            return "no rows or columns, or more cells than a board holds";
        return "";
    });
    // No answer at all means the branch died, which counts as a failure too.
    if (!answers[0] || !answers[0]->empty()) {
        error = "level " + std::to_string(level) + " cannot be laid out (" +
                (answers[0] ? *answers[0] : std::string("the check stopped")) + ")";
        return false;
    }
    return true;
}

}  // namespace pipwick::bot
